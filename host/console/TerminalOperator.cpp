/*
 * Drives an OfficeSession from a line input such as a terminal or a piped script. Run reads
 * commands at the application's prompt, gives them to CommandInterpreter, and after each one
 * prints only what changed on the screen. While it exists, the object is the current forms
 * operator: Act answers a shown dialog, MessageBox a message box, and Idle prints label changes of
 * modeless forms, all reading their lines through the same CommandReader. The reader also turns
 * Ctrl-C, end of input and signals into either another prompt or quitting. The destructor puts
 * back the previous operator and removes the handlers the constructor installed.
 */
#include "host/console/TerminalOperator.h"

#include <signal.h>

#include <algorithm>

#include "host/prompts/Notices.h"
#include "host/console/Signals.h"
#include "platform/shell/Shell.h"
#include "platform/core/RuntimeError.h"
#include "platform/core/Text.h"
#include "platform/forms/ActionCommands.h"
#include "platform/forms/Form.h"
#include "platform/forms/Render.h"
#include "platform/forms/Timer.h"

namespace host {
namespace forms = platform::forms;
namespace text = platform::text;

namespace {
// A terminal gives an end of input for each Ctrl-D; this many in a row, and nothing else,
// means that it has gone.
constexpr int kEndsOfAGoneTerminal = 3;
// Closing a dialog at quit this many times in a row without it going means it will not go.
constexpr int kClosesOfAStuckDialog = 5;

// What ends the host at its own prompt.
constexpr std::string_view kQuitting = "\"quit\" or Ctrl-D quits";

// "a", "a" or "b", "a", "b" or "c": each in double quotes.
std::string OneOf(const std::vector<std::string>& choices) {
  std::string out;
  for (size_t i = 0; i < choices.size(); ++i)
    out += std::string(i == 0 ? "" : i + 1 == choices.size() ? " or " : ", ") + "\"" + choices[i] + "\"";
  return out;
}
}  // namespace

std::optional<std::string> CommandReader::Next(std::string_view prompt, std::string_view ways) {
  // Flushed first, so all output written so far appears before the prompt.
  out_ << std::flush;
  while (true) {
    LineInput::Read read = input_->ReadLine(std::string(prompt));
    switch (read.status) {
      case LineInput::Status::Line:
        // Any line resets the run of ends, so only consecutive Ctrl-Ds count toward a gone
        // terminal.
        ends_ = 0;
        // A trailing carriage return from a CRLF script is dropped.
        if (!read.line.empty() && read.line.back() == '\r') read.line.pop_back();
        // Input that is not a terminal is echoed after "> ", so the transcript shows each command
        // next to its output.
        if (!input_->terminal()) out_ << "> " << read.line << "\n";
        return read.line;
      case LineInput::Status::End:
        ++ends_;
        return std::nullopt;
      case LineInput::Status::Interrupted:
        out_ << "^C\n";
        // The hint is given only when nothing was typed. In either case reading starts again on a
        // new line.
        if (read.line.empty()) out_ << "(Ctrl-C drops the line being typed; " << ways << ".)\n";
        out_ << std::flush;
        continue;
      case LineInput::Status::Stopped:
        // The newline is printed only for the first stop, and only at a terminal.
        if (!stop_ && input_->terminal()) out_ << "\n";  // off the prompt's line
        stop_ = signals::Stop();
        return std::nullopt;
    }
  }
}

bool CommandReader::Over() const {
  // At a terminal, one Ctrl-D is not an end: Run treats it as "quit", which still asks about
  // unsaved changes. Three in a row, a single end of piped input, or a signal ends the session.
  return stop_ || (ends_ > 0 && (!input_->terminal() || ends_ >= kEndsOfAGoneTerminal));
}

namespace {
// The open files with changes not saved, e.g. "Document1, C:\x\a.doc".
std::string Unsaved(OfficeSession& session) {
  std::string names;
  auto add = [&](const auto& file) {
    // FullName is used, so a saved file shows its path and an unsaved new one its name.
    if (!file->Saved()) names += (names.empty() ? "" : ", ") + file->FullName();
  };
  if (auto word = session.word())
    for (const auto& d : word->documents()) add(d);
  else
    for (const auto& b : session.excel()->workbookList()) add(b);
  return names;
}

std::string SignalName(int signal) {
  switch (signal) {
    case SIGHUP: return "The terminal hung up";
    case SIGTERM: return "Asked to end (SIGTERM)";
    case SIGINT: return "Interrupted (Ctrl-C)";
    default: return "Signal " + std::to_string(signal);
  }
}
}  // namespace

TerminalOperator::TerminalOperator(OfficeSession& session, std::istream& in, std::ostream& out, TerminalOptions options)
    : TerminalOperator(session, StreamInput(in), out, options) {}

TerminalOperator::TerminalOperator(OfficeSession& session, std::unique_ptr<LineInput> input, std::ostream& out,
                                   TerminalOptions options)
    : session_(session),
      out_(out),
      options_(options),
      reader_(std::move(input), out),
      interpreter_(session, out),
      previous_(forms::SetCurrentOperator(this)) {
  InstallHandlers();
}

TerminalOperator::~TerminalOperator() {
  SetNoticeHandler(nullptr);
  platform::shell::SetShellExecuteHandler(nullptr);
  forms::SetCurrentOperator(previous_);
}

void TerminalOperator::InstallHandlers() {
  // No browser runs here: what an add-in opens in "the browser" is printed instead.
  platform::shell::SetShellExecuteHandler([this](const platform::shell::ShellExecuteRecord& r) {
    out_ << "Opened in the browser (" << r.operation << "): " << r.file << "\n";
  });
  // Why the application refused an add-in's call, which the add-in's own message may not say.
  SetNoticeHandler([this](const std::string& notice) { out_ << notice << "\n"; });
}

void TerminalOperator::PrintScreen() {
  std::vector<ScreenPart> parts = RenderParts(session_);
  // whole_ asks for one full print, which is reset afterwards. Otherwise only the differences from
  // the last printed screen are written.
  if (options_.fullScreens || whole_) {
    for (const auto& part : parts) out_ << part.text;
  } else {
    out_ << ScreenChanges(shown_, parts);
  }
  out_ << std::flush;
  // The printed parts are kept as the base for the next diff.
  shown_ = std::move(parts);
  whole_ = false;
}

int TerminalOperator::Run() {
  PrintScreen();
  const std::string prompt = session_.application()->Name() + "> ";
  while (!session_.quit()) {
    auto line = reader_.Next(prompt, kQuitting);
    if (!line) {
      if (reader_.Over()) {
        const std::string unsaved = Unsaved(session_);
        const std::string lost = unsaved.empty() ? "." : "; the changes to " + unsaved + " are not saved.";
        if (reader_.stop()) {
          // Example: SIGTERM (15) makes the exit status 143. Quitting discards changes without a
          // prompt, because no one is left to answer it.
          out_ << SignalName(reader_.stop()) << ": quitting without asking" << lost << "\n" << std::flush;
          status_ = 128 + reader_.stop();
        } else {
          out_ << "End of input: quitting" << lost << "\n";
        }
        session_.Quit(/*discardChanges=*/true);
        break;
      }
      // A single Ctrl-D at the terminal is echoed and run as "quit", so it goes through Quit and
      // can still be cancelled.
      out_ << "quit\n";  // Ctrl-D at the prompt
      line = "quit";
    }
    auto result = interpreter_.Execute(*line);
    // Status 1 stays set once a command fails, so a script's exit status shows that some line
    // failed.
    if (result == CommandInterpreter::Result::Failed || result == CommandInterpreter::Result::Unknown) status_ = 1;
    if (result == CommandInterpreter::Result::Quit) break;
    // A comment narrates a script and changes nothing: the screen is not printed again for it.
    if (result == CommandInterpreter::Result::Comment) continue;
    if (result == CommandInterpreter::Result::Screen) whole_ = true;
    // Events are processed before the screen is printed, so the printed screen already shows
    // timers and pages that became due.
    forms::DoEvents();  // what fell due meanwhile (timers, pages that arrived) happens now
    PrintScreen();
  }
  out_ << "Bye.\n";
  return status_;
}

std::string TerminalOperator::NextDialogCommand(const std::string& what, const std::string& prompt,
                                                const std::string& help, const std::string& ways) {
  while (true) {
    auto line = reader_.Next(prompt, ways);
    if (!line) {
      // A signal closes the dialog, which lets the host quit.
      if (reader_.stop()) return "close";
      if (reader_.Over()) throw forms::OperatorError("End of input while " + what + " is shown");
      // At a terminal, end of input short of Over only reminds the user how to leave the dialog,
      // and reading continues.
      out_ << "\nInput ended, but " << what << " is still shown: " << ways << ".\n";
      continue;
    }
    std::string trimmed = text::Trim(*line);
    if (trimmed.empty() || trimmed[0] == '#') continue;
    if (text::EqualsText(trimmed, "help")) {
      out_ << help << std::flush;
      continue;
    }
    if (text::EqualsText(trimmed, "screen")) {
      whole_ = true;
      // The empty string means "print the whole screen": callers return or loop, and the next
      // PrintScreen prints everything because whole_ is set.
      return {};
    }
    return trimmed;
  }
}

void TerminalOperator::Act(forms::Form& form) {
  PrintScreen();
  const std::string help = "The dialog [" + form.Name() + "] takes these actions (NAME: a control's name or caption):\n" +
                           forms::ActionHelp() + "\"screen\" prints the whole screen.\n";
  const std::vector<std::string> clicks = forms::ButtonClicks(form);
  const std::string ways = "\"close\" closes the dialog" +
                           (clicks.empty() ? std::string()
                                           : ", " + OneOf(clicks) +
                                                 (clicks.size() == 1 ? " clicks its button" : " clicks one of its buttons")) +
                           ", \"help\" lists all it takes";
  std::string command =
      NextDialogCommand("the dialog \"" + form.Caption() + "\"", "[" + form.Name() + "]> ", help, ways);
  if (command.empty()) return;
  if (reader_.stop()) {
    // The host is quitting: each dialog is closed by its close box, as when the system ends
    // the session. One that will not close ends the show.
    if (++closing_ > kClosesOfAStuckDialog)
      throw forms::OperatorError("The dialog \"" + form.Caption() + "\" does not close while the host quits");
    out_ << "Closing the dialog \"" << form.Caption() << "\": the host is quitting.\n";
  }
  try {
    const forms::Action action = forms::ParseAction(command);
    forms::Perform(form, action);
    // A tool tip shows while the mouse rests on the control.
    if (action.verb == forms::Action::Verb::Hover && !action.target.empty() && form.IsLoaded()) {
      if (const forms::Control* c = form.FindControl(action.target)) {
        if (c->ToolTipText().empty()) out_ << c->Name() << " has no tool tip.\n";
        else out_ << c->Name() << ": tool tip \"" << c->ToolTipText() << "\"\n";
      }
    }
  } catch (const forms::OperatorError& e) {
    // Errors are printed and mark the run as failed. The dialog stays shown for the next action.
    status_ = 1;
    out_ << "Error: " << e.what() << "\n";
  } catch (const platform::RuntimeError& e) {
    // An error no handler of the dialog trapped: shown, and the dialog goes on.
    status_ = 1;
    out_ << "Run-time error " << e.number() << ": " << e.description() << "\n";
  }
}

void TerminalOperator::Closed(forms::Form&) { closing_ = 0; }

void TerminalOperator::Idle() {
  // When full screens are printed anyway, or one is already requested, there is nothing to add
  // here.
  if (options_.fullScreens || whole_) return;
  auto labels = [](const std::vector<forms::RenderedLine>& lines) {
    std::vector<forms::RenderedLine> kept;
    for (const auto& l : lines)
      if (l.key.empty() || l.kind == "Label") kept.push_back(l);
    return kept;
  };
  for (const auto* form : forms::LoadedForms()) {
    // Modal forms are printed through Act, so only visible modeless forms are watched here.
    if (!form->IsVisible() || form->IsModal()) continue;
    ScreenPart now = FormPart(*form);
    auto was = std::find_if(shown_.begin(), shown_.end(), [&](const ScreenPart& p) { return p.key == now.key; });
    // A form not printed yet is printed whole and added to the shown parts.
    if (was == shown_.end()) {
      out_ << now.text << std::flush;
      shown_.push_back(std::move(now));
      continue;
    }
    const std::vector<forms::RenderedLine> before = labels(was->lines), after = labels(now.lines);
    bool same = before.size() == after.size();
    for (size_t i = 0; same && i < before.size(); ++i) same = before[i].text == after[i].text;
    if (same) continue;
    out_ << forms::RenderChanges(before, after) << std::flush;
    *was = std::move(now);
  }
}

int TerminalOperator::MessageBox(const forms::MessageBoxRequest& box) {
  struct Button {
    const char* caption;
    int answer;
  };
  // The low three bits of buttons select the button set. Any set other than Yes/No or OK/Cancel is
  // shown with OK only.
  const int set = box.buttons & 7;
  std::vector<Button> buttons;
  if (set == forms::kYesNo) buttons = {{"Yes", forms::kYes}, {"No", forms::kNo}};
  else if (set == forms::kOKCancel) buttons = {{"OK", forms::kOK}, {"Cancel", forms::kCancel}};
  else buttons = {{"OK", forms::kOK}};
  std::vector<std::string> choices;
  for (const auto& b : buttons) choices.push_back("click " + std::string(b.caption));
  const std::string clicks = OneOf(choices);
  const std::string help = "The message box takes " + clicks + (set == forms::kYesNo ? "" : ", or \"close\"") +
                           "; \"screen\" prints the whole screen.\n";
  const std::string ways = clicks + " answers it" + (set == forms::kYesNo ? "" : ", \"close\" closes it") +
                           ", \"help\" lists all it takes";
  while (true) {
    PrintScreen();
    out_ << forms::Render(box) << std::flush;
    if (reader_.stop()) {
      // The host is quitting: the box gets the answer that changes least.
      const Button& answer = buttons.back();
      out_ << "Answered \"" << answer.caption << "\": the host is quitting.\n" << std::flush;
      return answer.answer;
    }
    std::string command = NextDialogCommand("the message box \"" + box.title + "\"", "[MsgBox]> ", help, ways);
    if (command.empty()) continue;
    try {
      forms::Action action = forms::ParseAction(command);
      // Yes/No has no close. Closing an OK/Cancel box answers Cancel, and closing an OK box
      // answers OK.
      if (action.verb == forms::Action::Verb::Close && set != forms::kYesNo)
        return set == forms::kOKCancel ? forms::kCancel : forms::kOK;
      if (action.verb == forms::Action::Verb::Click) {
        for (const auto& b : buttons)
          if (platform::office::CaptionKey(action.target) == platform::office::CaptionKey(b.caption)) return b.answer;
      }
      out_ << "Error: the message box takes \"click <button>\" for one of its buttons: " << clicks << ".\n";
    } catch (const forms::OperatorError& e) {
      out_ << "Error: " << e.what() << "\n";
    }
    // Anything that did not answer the box, whether an unparsable line or a wrong verb or button,
    // marks the run failed, and the box is printed again.
    status_ = 1;
  }
}

}  // namespace host
