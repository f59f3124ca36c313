/*
 * A test operator that stands in for the user. Scripts of action lines are queued per form name or
 * caption. When a modal form waits for input, Act takes the next line for that form and performs
 * it. Message boxes take queued answers, or else the first button of their set. Construction makes
 * the object the current operator, and destruction gives the previous one back only if this one is
 * still current, so operators nest like a stack. Every show, action, close and message box goes
 * into one transcript, which TranscriptText, TimesShown, LastRendering and MessageBoxes read back.
 */
#include "platform/forms/ScriptedOperator.h"

#include "platform/core/Text.h"
#include "platform/forms/ActionCommands.h"
#include "platform/forms/Form.h"
#include "platform/forms/Render.h"

namespace platform::forms {
namespace {

// A key names a form when it matches the name by EqualsText, or when it matches the caption with
// access keys taken from both sides. An empty caption never matches, so a form without a caption
// can be found only by its name.
bool Names(std::string_view key, std::string_view name, std::string_view caption) {
  return text::EqualsText(key, name) || (!caption.empty() && text::EqualsText(WithoutAccessKeys(key), WithoutAccessKeys(caption)));
}

// The first button of the set: what pressing Enter at once would answer.
int FirstButton(int buttons) {
  // The low three bits hold the button set, so icon flags added to it, such as kExclamation, do
  // not change the answer.
  switch (buttons & 7) {
    case 2: return 3;  // Abort
    case 3:
    case kYesNo: return kYes;
    case 5: return 4;  // Retry
    default: return kOK;
  }
}

}  // namespace

// The initializer installs this operator and keeps the one that was current before, so that the
// destructor can put it back.
ScriptedOperator::ScriptedOperator() : previous_(SetCurrentOperator(this)) {}

ScriptedOperator::~ScriptedOperator() {
  // When a later operator has taken over, that one is left in place rather than being replaced by
  // a stale predecessor.
  if (CurrentOperator() == this) SetCurrentOperator(previous_);
}

// Lines are added to the queue whose key matches by EqualsText, or to a new queue added at the
// end. Repeated calls for the same key extend one queue in order.
ScriptedOperator& ScriptedOperator::On(std::string_view formNameOrCaption, std::vector<std::string> actions) {
  // Parsing every line up front makes ParseAction throw its OperatorError when the script is set
  // up; the parsed result is thrown away.
  for (const auto& line : actions) (void)ParseAction(line);  // a script typo shows here, not mid-test
  std::deque<std::string>* queue = nullptr;
  for (auto& [key, q] : queues_)
    if (text::EqualsText(key, formNameOrCaption)) queue = &q;
  if (!queue) queue = &queues_.emplace_back(std::string(formNameOrCaption), std::deque<std::string>{}).second;
  for (auto& line : actions) queue->push_back(std::move(line));
  return *this;
}

// Answers are shared by all message boxes and used in order, whatever form raised them.
ScriptedOperator& ScriptedOperator::AnswerMessageBoxes(std::vector<int> answers) {
  answers_.insert(answers_.end(), answers.begin(), answers.end());
  return *this;
}

// Only keys equal to the argument count here; the caption match of Names is not used, so lines
// queued under a caption are not counted under the form's name.
size_t ScriptedOperator::Pending(std::string_view formNameOrCaption) const {
  size_t n = 0;
  for (const auto& [key, q] : queues_)
    if (text::EqualsText(key, formNameOrCaption)) n += q.size();
  return n;
}

// The first non-empty queue in insertion order that names the form wins. Skipping empty queues
// lets a form that is queued under both its caption and its name use the caption's lines first,
// then the name's.
std::deque<std::string>* ScriptedOperator::QueueFor(const Form& form) {
  for (auto& [key, q] : queues_)
    if (!q.empty() && Names(key, form.Name(), form.Caption())) return &q;
  return nullptr;
}

// Act is called when a modal form wants input. With no line left it throws, and the message
// carries the form's current rendering.
void ScriptedOperator::Act(Form& form) {
  std::deque<std::string>* queue = QueueFor(form);
  if (!queue) {
    throw OperatorError("The script has no action left for the modal form " + form.Name() + " \"" + form.Caption() +
                        "\", which shows:\n" + Render(form));
  }
  // The line is taken off the queue and logged, with the picture before it, ahead of Perform. The
  // entry then precedes anything a nested modal show writes, and it stays in the transcript if
  // Perform throws.
  std::string line = std::move(queue->front());
  queue->pop_front();
  transcript_.push_back({TranscriptEntry::Kind::Action, form.Name(), form.Caption(), line, Render(form)});
  Perform(form, line);
}

void ScriptedOperator::Shown(Form& form, bool modal) {
  TranscriptEntry e{TranscriptEntry::Kind::Shown, form.Name(), form.Caption(), Render(form)};
  e.modal = modal;
  transcript_.push_back(std::move(e));
}

void ScriptedOperator::Closed(Form& form) {
  transcript_.push_back({TranscriptEntry::Kind::Closed, form.Name(), form.Caption(), {}});
}

// The title is stored as the entry's caption and the prompt as its text. A queued answer is
// returned as given, without checking it against the button set.
int ScriptedOperator::MessageBox(const MessageBoxRequest& box) {
  TranscriptEntry e{TranscriptEntry::Kind::MessageBox, {}, box.title, box.prompt};
  e.buttons = box.buttons;
  transcript_.push_back(std::move(e));
  if (answers_.empty()) return FirstButton(box.buttons);
  int answer = answers_.front();
  answers_.pop_front();
  return answer;
}

std::string ScriptedOperator::TranscriptText() const {
  std::string out;
  for (const auto& e : transcript_) {
    switch (e.kind) {
      case TranscriptEntry::Kind::Shown:
        // A Shown entry's text is a full rendering, which already ends in a line break, so no
        // break is added after it.
        out += std::string("-- shown") + (e.modal ? " modal" : "") + ":\n" + e.text;
        break;
      case TranscriptEntry::Kind::Action:
        out += "> " + e.form + ": " + e.text + "\n";
        break;
      case TranscriptEntry::Kind::Closed:
        out += "-- closed " + e.form + "\n";
        break;
      case TranscriptEntry::Kind::MessageBox:
        out += "-- message box \"" + e.caption + "\": " + e.text + "\n";
        break;
    }
  }
  return out;
}

int ScriptedOperator::TimesShown(std::string_view formNameOrCaption) const {
  int n = 0;
  for (const auto& e : transcript_)
    if (e.kind == TranscriptEntry::Kind::Shown && Names(formNameOrCaption, e.form, e.caption)) ++n;
  return n;
}

std::string ScriptedOperator::LastRendering(std::string_view formNameOrCaption) const {
  for (auto it = transcript_.rbegin(); it != transcript_.rend(); ++it)
    if (it->kind == TranscriptEntry::Kind::Shown && Names(formNameOrCaption, it->form, it->caption)) return it->text;
  return {};
}

std::vector<std::string> ScriptedOperator::MessageBoxes() const {
  std::vector<std::string> prompts;
  for (const auto& e : transcript_)
    if (e.kind == TranscriptEntry::Kind::MessageBox) prompts.push_back(e.text);
  return prompts;
}

}  // namespace platform::forms
