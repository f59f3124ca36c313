/*
 * Draws a loaded form as text: one line per shown control in tab order, with padded kind and name
 * columns and a description, plus extra lines for list entries. Each line carries a key: "" for
 * the caption line, the control name for its own line, and name#i for entry i. RenderChanges uses
 * these keys to compare two renderings and print only what changed, or the whole form when it has
 * become another dialog. Render joins the lines, and a second Render draws a message box request.
 */
#include "platform/forms/Render.h"

#include <algorithm>

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/ListBox.h"
#include "platform/forms/Operator.h"
#include "platform/forms/WebBrowser.h"

namespace platform::forms {
namespace {

// Newlines become \n, carriage returns are dropped and quotes get a backslash: a"b CR LF c gives
// "a\"b\nc".
std::string Quote(std::string_view s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      continue;
    } else {
      if (c == '"') out += '\\';
      out += c;
    }
  }
  return out + "\"";
}

// Pads on the right and never truncates.
std::string Pad(std::string s, size_t width) {
  if (s.size() < width) s.append(width - s.size(), ' ');
  return s;
}

// A control is not shown when it or any frame around it is invisible; timers are never shown.
bool Shown(const Control& c) {
  for (const Control* at = &c; at; at = at->Container())
    if (!at->Visible()) return false;
  return c.Kind() != "Timer";
}

// The caption or value of a control, and the extra lines it needs (list entries).
std::string Describe(const Control& c, std::vector<std::string>& lines) {
  if (auto* box = dynamic_cast<const CheckBox*>(&c)) {
    // Value 1 is checked, 2 greyed, and any other value unchecked.
    std::string mark = box->Value() == 1 ? "[x]" : box->Value() == 2 ? "[-]" : "[ ]";
    return box->Caption().empty() ? mark : mark + " " + Quote(box->Caption());
  }
  if (auto* option = dynamic_cast<const OptionButton*>(&c)) {
    std::string mark = option->Value() ? "(o)" : "( )";
    return option->Caption().empty() ? mark : mark + " " + Quote(option->Caption());
  }
  if (auto* captioned = dynamic_cast<const CaptionedControl*>(&c)) return Quote(captioned->Caption());
  if (auto* box = dynamic_cast<const TextBox*>(&c)) return Quote(box->DisplayText());
  if (auto* list = dynamic_cast<const ListBox*>(&c)) {
    const int n = list->ListCount();
    // Numbers right-aligned, so that the entries line up past 9.
    const size_t width = std::to_string(n > 0 ? n - 1 : 0).size();
    for (int i = 0; i < n; ++i) {
      std::string number = std::to_string(i);
      number.insert(0, width - number.size(), ' ');
      lines.push_back(std::string(i == list->ListIndex() ? "> " : "  ") + number + "  " + list->List(i));
    }
    return std::to_string(n) + (n == 1 ? " entry" : " entries");
  }
  if (auto* bar = dynamic_cast<const ProgressBar*>(&c))
    return std::to_string(bar->Min()) + ".." + std::to_string(bar->Max()) + " = " + std::to_string(bar->Value());
  if (auto* image = dynamic_cast<const Image*>(&c)) {
    // A picture is known by what it is for: its tool tip, else the name of its picture file.
    if (!image->ToolTipText().empty()) return "picture, tool tip " + Quote(image->ToolTipText());
    if (image->Picture().empty()) return "(no picture)";
    const std::string& path = image->Picture();
    // With no separator find_last_of gives npos, and npos + 1 wraps to 0, so "logo.bmp" stays
    // whole while "C:\img\logo.bmp" gives "logo.bmp".
    return "picture " + Quote(path.substr(path.find_last_of("\\/") + 1));
  }
  if (auto* browser = dynamic_cast<const WebBrowser*>(&c)) return Quote(browser->LocationURL());
  return {};
}

}  // namespace

std::vector<RenderedLine> RenderLines(const Form& form) {
  // A form that is not loaded reads none of its properties, which would load it.
  if (!form.IsLoaded()) return {{"", "[" + form.Name() + "] (not loaded)\n"}};
  std::string caption = "[" + form.Name() + "] " + Quote(form.Caption());
  caption += form.IsModal() ? " (modal)" : form.IsVisible() ? " (shown)" : " (hidden)";
  std::vector<RenderedLine> out{{"", caption + "\n"}};

  std::vector<const Control*> shown;
  size_t kindWidth = 0, nameWidth = 0;
  // Widths are taken over shown controls only, before any line is built, so every column lines up.
  for (const Control* c : form.TabOrder()) {
    if (!Shown(*c)) continue;
    shown.push_back(c);
    kindWidth = std::max(kindWidth, c->Kind().size());
    nameWidth = std::max(nameWidth, c->Name().size());
  }
  for (const Control* c : shown) {
    std::vector<std::string> lines;
    std::string line = "  " + Pad(std::string(c->Kind()), kindWidth + 2) + Pad(c->Name(), nameWidth + 2) + Describe(*c, lines);
    if (!c->Enabled()) line += "  (disabled)";
    if (c->HasFocus()) line += "  <focus>";
    out.push_back({c->Name(), line + "\n", c->Kind()});
    for (size_t i = 0; i < lines.size(); ++i)
      out.push_back({c->Name() + "#" + std::to_string(i), std::string(kindWidth + nameWidth + 6, ' ') + lines[i] + "\n"});
  }
  return out;
}

std::string Render(const Form& form) {
  std::string out;
  for (const auto& line : RenderLines(form)) out += line.text;
  return out;
}

std::string RenderChanges(const std::vector<RenderedLine>& before, const std::vector<RenderedLine>& after) {
  auto find = [](const std::vector<RenderedLine>& lines, const std::string& key) -> const RenderedLine* {
    for (const auto& l : lines)
      if (l.key == key) return &l;
    return nullptr;
  };
  auto control = [](const std::string& key) { return key.substr(0, key.find('#')); };
  // A new caption or a control that was not shown makes it another dialog to the eye (a
  // question that became a prompt): it is shown whole, with what stayed the same.
  const bool another = !before.empty() && !after.empty() && before.front().text != after.front().text;
  // A control key present after but not before means a control newly shown, so the whole form is
  // printed.
  if (another || std::any_of(after.begin(), after.end(), [&](const RenderedLine& l) {
        return !l.key.empty() && l.key.find('#') == std::string::npos && !find(before, l.key);
      })) {
    std::string whole;
    for (const auto& l : after) whole += l.text;
    return whole;
  }
  // A control counts as changed when its own line or any of its entry lines is new or different.
  std::vector<std::string> changed;  // controls with a line new or changed
  for (const auto& l : after) {
    const RenderedLine* was = find(before, l.key);
    if ((!was || was->text != l.text) && !l.key.empty()) changed.push_back(control(l.key));
  }
  auto isChanged = [&](const std::string& name) { return std::find(changed.begin(), changed.end(), name) != changed.end(); };
  std::string out = after.empty() ? std::string() : after.front().text;
  for (const auto& l : before)
    if (!l.key.empty() && l.key.find('#') == std::string::npos && !find(after, l.key))
      out += "  (" + l.key + " is no longer shown)\n";
  // Entry lines print only when they are new or changed, while a control line prints when anything
  // of that control changed.
  for (const auto& l : after) {
    if (l.key.empty()) continue;
    const RenderedLine* was = find(before, l.key);
    const bool entry = l.key.find('#') != std::string::npos;
    // A control's own line tells which control its changed entries belong to.
    if (entry ? (!was || was->text != l.text) : isChanged(l.key)) out += l.text;
  }
  return out;
}

std::string Render(const MessageBoxRequest& box) {
  std::string out = "[MsgBox] " + Quote(box.title) + "\n  " + Quote(box.prompt) + "\n  ";
  // Only the low three bits pick the button set; any higher bits of buttons are ignored here.
  switch (box.buttons & 7) {
    case kOKCancel: out += "[OK] [Cancel]"; break;
    case 2: out += "[Abort] [Retry] [Ignore]"; break;
    case 3: out += "[Yes] [No] [Cancel]"; break;
    case kYesNo: out += "[Yes] [No]"; break;
    case 5: out += "[Retry] [Cancel]"; break;
    default: out += "[OK]"; break;
  }
  return out + "\n";
}

}  // namespace platform::forms
