/*
 * Implements the form lifecycle behind the properties. Every property read or write goes through
 * Touch, which loads the form on first use: EnsureLoaded runs Design once, snapshots the
 * properties, the tab order and each control's designed state, then lists the form as loaded and
 * runs Form_Load. UnloadWith runs the query and unload events and puts that snapshot back, so the
 * next use loads afresh. ShowModal pumps events and lets the current operator act until the form
 * is hidden or unloaded. Controls register into a declaration list and a tab-order list, which
 * FindControl and the focus methods walk.
 */
#include "platform/forms/Form.h"

#include <algorithm>

#include "platform/core/RuntimeError.h"
#include "platform/core/Text.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Operator.h"
#include "platform/forms/Pump.h"
#include "platform/forms/Timer.h"

namespace platform::forms {
namespace {

// Loaded forms in load order: EnsureLoaded appends, and UnloadWith and the destructor remove.
std::vector<Form*>& Loaded() {
  static auto* forms = new std::vector<Form*>;  // never destroyed: forms may go at exit after it
  return *forms;
}

// Runs `f` when the scope ends, also when it ends by an exception.
template <class F>
struct AtExit {
  F f;
  ~AtExit() { f(); }
};
template <class F>
AtExit(F) -> AtExit<F>;

}  // namespace

// Returns a copy, so a caller can walk it while forms load or unload.
std::vector<Form*> LoadedForms() { return Loaded(); }

std::string WithoutAccessKeys(std::string_view caption) {
  std::string out;
  for (char c : caption)
    if (c != '&') out += c;
  return out;
}

Form::Form(std::string name, std::string caption) : name_(std::move(name)) { props_.caption = std::move(caption); }

// Removes the form even when it was never unloaded, so LoadedForms never holds a destroyed form.
Form::~Form() { pump::Remove(Loaded(), this); }

void Form::Register(Control* control) {
  controls_.push_back(control);
  tabOrder_.push_back(control);
}

// Also drops the control from the design tab order, so restoring it on unload cannot bring the
// control back.
void Form::Unregister(Control* control) {
  pump::Remove(controls_, control);
  pump::Remove(tabOrder_, control);
  pump::Remove(designTabOrder_, control);
  if (focused_ == control) focused_ = nullptr;
}

// A control not in the tab order gives tabOrder_.size().
int Form::TabPosition(const Control* control) const {
  auto it = std::find(tabOrder_.begin(), tabOrder_.end(), control);
  return static_cast<int>(it - tabOrder_.begin());
}

// Clamps after removal: with three controls, moving one to position 7 places it last, at index 2.
void Form::MoveInTabOrder(Control* control, int position) {
  pump::Remove(tabOrder_, control);
  position = std::min(position, static_cast<int>(tabOrder_.size()));
  tabOrder_.insert(tabOrder_.begin() + position, control);
}

// Designing and Loading are left alone, so property access inside Design or Form_Load does not
// start another load.
void Form::Touch() const {
  if (state_ == State::Fresh || state_ == State::Unloaded) const_cast<Form*>(this)->EnsureLoaded();
}

// Fresh to Designing to Unloaded happens once; every later load starts from Unloaded.
void Form::EnsureLoaded() {
  if (state_ == State::Fresh) {
    state_ = State::Designing;
    Design();
    design_ = props_;
    designTabOrder_ = tabOrder_;
    for (Control* c : controls_) c->SaveDesign();
    state_ = State::Unloaded;
  }
  if (state_ != State::Unloaded) return;
  state_ = State::Loading;
  Loaded().push_back(this);
  for (Control* c : controls_) c->FormLoaded();
  // Marks the form Loaded after Form_Load, even when it throws; Unload called inside Form_Load
  // does nothing, because the state is still Loading.
  AtExit done{[this] {
    if (state_ == State::Loading) state_ = State::Loaded;
  }};
  Form_Load();
}

const std::string& Form::Caption() const { Touch(); return props_.caption; }
void Form::SetCaption(std::string_view caption) { Touch(); props_.caption = caption; }
float Form::Left() const { Touch(); return props_.left; }
float Form::Top() const { Touch(); return props_.top; }
float Form::Width() const { Touch(); return props_.width; }
float Form::Height() const { Touch(); return props_.height; }
void Form::SetLeft(float v) { Touch(); props_.left = v; }
void Form::SetTop(float v) { Touch(); props_.top = v; }
void Form::SetWidth(float v) { Touch(); props_.width = v; }
void Form::SetHeight(float v) { Touch(); props_.height = v; }
void Form::Move(float left, float top, float width, float height) {
  Touch();
  props_.left = left;
  props_.top = top;
  props_.width = width;
  props_.height = height;
}
const std::string& Form::Picture() const { Touch(); return props_.picture; }
void Form::SetPicture(std::string_view path) { Touch(); props_.picture = path; }
int Form::MousePointer() const { Touch(); return props_.mousePointer; }
void Form::SetMousePointer(int v) { Touch(); props_.mousePointer = v; }
bool Form::KeyPreview() const { Touch(); return props_.keyPreview; }
void Form::SetKeyPreview(bool v) { Touch(); props_.keyPreview = v; }

void Form::Load() { EnsureLoaded(); }

// A modeless show of a form already visible returns early, so the operator hears of it once.
void Form::Show(ShowMode mode) {
  EnsureLoaded();
  if (mode == ShowMode::Modal) {
    ShowModal();
    return;
  }
  if (visible_) return;
  visible_ = true;
  FocusFirstControl();
  // Checked again because GotFocus handlers run by FocusFirstControl may hide or unload the form.
  if (Operator* op = CurrentOperator(); op && IsLoaded() && visible_) op->Shown(*this, false);
}

// Raises error 400 when the form is already visible, for instance after a modeless Show.
void Form::ShowModal() {
  if (visible_) platform::Raise(err::FormAlreadyDisplayed, "Form already displayed; can't show modally");
  if (!CurrentOperator()) throw OperatorError("No operator is installed to act on the modal form " + name_);
  visible_ = true;
  modal_ = true;
  AtExit done{[this] { modal_ = false; }};
  FocusFirstControl();
  if (IsLoaded() && visible_) CurrentOperator()->Shown(*this, true);
  // The operator is looked up on each pass because it may change, and DoEvents may close the form
  // before the operator gets to act.
  while (IsLoaded() && visible_) {
    DoEvents();
    if (!IsLoaded() || !visible_) break;
    Operator* op = CurrentOperator();
    if (!op) throw OperatorError("No operator is installed to act on the modal form " + name_);
    op->Act(*this);
  }
}

// Touch loads a form that is not loaded, so hiding a fresh form runs Form_Load and leaves it
// invisible.
void Form::Hide() {
  Touch();
  if (!visible_) return;
  visible_ = false;
  if (Operator* op = CurrentOperator()) op->Closed(*this);
}

void Form::Unload() { UnloadWith(kFormCode); }

void Form::CloseBox() { UnloadWith(kFormControlMenu); }

// False when the form is not loaded, when an unload is already running (Unload from an unload
// handler), or when either handler cancels.
bool Form::UnloadWith(int unloadMode) {
  if (state_ != State::Loaded || unloading_) return false;
  unloading_ = true;
  AtExit done{[this] { unloading_ = false; }};
  bool cancel = false;
  Form_QueryUnload(cancel, unloadMode);
  if (cancel) return false;
  Form_Unload(cancel);
  if (cancel) return false;

  if (visible_) {
    visible_ = false;
    // Told while the form still holds what it showed; reading it now does not load it again.
    if (Operator* op = CurrentOperator()) op->Closed(*this);
  }
  // The focus is cleared and the design-time state restored only after the operator has been told
  // of the close.
  focused_ = nullptr;
  state_ = State::Unloaded;
  props_ = design_;
  tabOrder_ = designTabOrder_;
  for (Control* c : controls_) c->RestoreDesign();
  pump::Remove(Loaded(), this);
  return true;
}

// A name match in declaration order wins over any caption. Among caption matches, the first
// reachable one in tab order wins: with two "&OK" buttons where the first is hidden, the second is
// returned; when neither is reachable, the first.
Control* Form::FindControl(std::string_view nameOrCaption) const {
  for (Control* c : controls_)
    if (text::EqualsText(c->Name(), nameOrCaption)) return c;
  std::string wanted = WithoutAccessKeys(nameOrCaption);
  Control* found = nullptr;
  for (Control* c : TabOrder()) {
    auto* captioned = dynamic_cast<CaptionedControl*>(c);
    if (!captioned || !text::EqualsText(WithoutAccessKeys(captioned->Caption()), wanted)) continue;
    if (c->Reachable()) return c;  // of several with that caption, the one a user can reach
    if (!found) found = c;
  }
  return found;
}

void Form::FocusControl(Control& control) {
  if (focused_ == &control) return;
  Control* previous = focused_;
  // focused_ is set before either event fires, so a LostFocus handler already sees the new
  // ActiveControl.
  focused_ = &control;
  if (previous) Control::Fire(previous->onLostFocus);
  Control::Fire(control.onGotFocus);
}

bool Form::TabStopsAt(const Control& control) {
  return control.Focusable() && control.common_->tabStop && control.Reachable();
}

void Form::FocusFirstControl() {
  // Keeps the current focus while it is still reachable; with no tab stop, nothing gets the focus.
  if (focused_ && focused_->Reachable()) return;
  for (Control* c : TabOrder()) {
    if (TabStopsAt(*c)) {
      FocusControl(*c);
      return;
    }
  }
}

void Form::FocusNext(bool backward) {
  const int count = static_cast<int>(tabOrder_.size());
  // Without a focus, Tab starts at the first control and Shift-Tab at the last.
  const int from = focused_ ? TabPosition(focused_) : backward ? 0 : count - 1;
  for (int step = 1; step <= count; ++step) {
    // Wraps both ways: with count 4, going backward from 0 by one step gives ((0 - 1) % 4 + 4) % 4
    // = 3. With no controls the loop does not run.
    Control* c = tabOrder_[static_cast<size_t>(((from + (backward ? -step : step)) % count + count) % count)];
    if (TabStopsAt(*c)) {
      FocusControl(*c);
      return;
    }
  }
}

}  // namespace platform::forms
