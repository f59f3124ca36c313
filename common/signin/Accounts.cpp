/*
 * Signs in to the accounts service and out of it again, over synchronous HTTP requests.
 * LoginToAccounts sends one sign-in POST for each of the two service names, in the add-in's order,
 * and reads the ticket from the answer chosen by ticketAnswerIndex. It then writes the ticket to
 * both add-ins' settings and, with the Base64-encoded name and password, to the shared key, and
 * prepares the user's files. A `failure` text is set before each stage, so a
 * platform::RuntimeError thrown at any point shows the message for the stage that was reached.
 */
#include "common/signin/Accounts.h"

#include <array>

#include "common/AddinParameterSet.h"
#include "common/AddinState.h"
#include "common/LanguageText.h"
#include "common/Messages.h"
#include "common/RegistryStrings.h"
#include "common/Settings.h"
#include "common/StoredSecret.h"
#include "common/UserFiles.h"
#include "common/signin/UrlEncode.h"
#include "common/dialogs/Dialogs.h"
#include "platform/core/Clock.h"
#include "platform/core/RuntimeError.h"
#include "platform/core/Text.h"
#include "platform/http/XmlHttpRequest.h"

namespace tavo {
namespace {

using platform::http::XmlHttpRequest;

constexpr std::string_view kFormContentType = "application/x-www-form-urlencoded; charset=UTF-8";

// Any request that cannot be sent or answered throws a platform::RuntimeError, which
// LoginToAccounts catches.
std::string SendSignIn(const AddinState& state, std::string_view serviceName, std::string_view user,
                       std::string_view password) {
  XmlHttpRequest request;
  request.open("POST", state.gAccountsUrl + "login?", false);
  request.setRequestHeader("Content-Type", kFormContentType);
  request.setRequestHeader("User-Agent", kUserAgent);
  request.send(SignInBody(serviceName, user, password));
  return request.responseText();
}

void SetSharedAccount(std::string_view value, std::string_view text) {
  SetRegistryString(HKEY_CURRENT_USER, kSharedAccountsKey, value, text);
}

}  // namespace

std::string SignInBody(std::string_view serviceName, std::string_view user, std::string_view password) {
  return "servicename=" + std::string(serviceName) + "&silent=true&LOGIN_ID=" + UrlEncode(user) +
         "&PASSWORD=" + UrlEncode(password);
}

std::optional<std::string> TicketOfAnswer(std::string_view answer) {
  // Both searches are case-sensitive, so "Ticket=AB12'" yields nullopt.
  if (answer.find("ticket") == std::string_view::npos) return std::nullopt;
  const size_t at = answer.find("ticket=");
  if (at == std::string_view::npos) return std::nullopt;
  // Adding 7 skips "ticket=" itself.
  std::string_view rest = answer.substr(at + 7);
  // With no quote, find gives npos and the ticket runs to the end of the answer, e.g. "ticket=AB12
  // and more" gives "AB12 and more".
  std::string ticket(rest.substr(0, rest.find('\'')));
  // An empty ticket would leave the add-in "signed in" with what every request reads as signed out.
  if (platform::text::Trim(ticket).empty()) return std::nullopt;
  return ticket;
}

bool LoginToAccounts(AddinState& state, std::string_view user, std::string_view password) {
  const AddinParameterSet& p = state.params;
  frmProgress& progress = Dialogs(state).frmProgress;
  std::string failure;
  try {
    // `failure` is reassigned before each stage; the catch shows whichever text was set last.
    failure = p.signInFirstFailureText.empty() ? state.strings["gMsg26"] : std::string(p.signInFirstFailureText);
    LoadServerSettings(state);
    // In status-bar mode the first step shows only in the status bar, so the progress label never
    // shows gMsg47.
    if (p.signInProgressOnStatusBar) ShowStatus(state, state.strings["gMsg47"]);
    else progress.SetText(LanguageText(state, "gMsg47"));

    std::array<std::string, 2> answers;
    answers[0] = SendSignIn(state, p.signInServiceOrder[0], user, password);
    if (p.signInProgressOnStatusBar) ShowStatus(state, state.strings["gMsg48"]);
    // Unlike the first step, the label is updated in both modes.
    progress.SetText(LanguageText(state, "gMsg48"));
    // Both requests are sent before either answer is read, so a failed second request throws
    // before any ticket is looked at.
    answers[1] = SendSignIn(state, p.signInServiceOrder[1], user, password);

    failure = state.strings["gMsg27"];
    const std::optional<std::string> ticket = TicketOfAnswer(answers[p.ticketAnswerIndex]);
    // Raising here reaches the catch with gMsg27 set, before any registry write.
    if (!ticket) platform::Raise(platform::err::InvalidProcedureCall, "The accounts service gave no ticket");

    state.gTicket = *ticket;
    SetRegistryString(HKEY_CURRENT_USER, kSheetParameters.pluginSettingsKey, "tavoticketid", state.gTicket);
    SetRegistryString(HKEY_CURRENT_USER, kWriterParameters.pluginSettingsKey, "tavoticketid", state.gTicket);
    // Encodes the name held in state, not the `user` argument, so surrounding blanks the caller
    // kept in gLoginUser are stored too.
    const std::string encodedUser = EncodeBase64(state.gLoginUser);
    const std::string encodedPassword = EncodeBase64(state.gLoginPassword);
    SetSharedAccount("tavoticketid", state.gTicket);
    SetSharedAccount("tavousername", encodedUser);
    SetSharedAccount("tavopassword", encodedPassword);
    SetSharedAccount(p.ownStatusValue, "1");

    progress.SetValue(100);
    progress.SetText(LanguageText(state, p.signInStoredProgressKey));
    // Keeps the final label on screen for 200 ms before the user's files are prepared.
    platform::Sleep(platform::Milliseconds(200));

    failure = state.strings["gMsg28"];
    InitUserFiles(state, user);
    // Set only after InitUserFiles has returned without throwing.
    state.signedIn = true;
    return true;
  } catch (const platform::RuntimeError&) {
    // On success the progress window stays loaded.
    progress.Unload();
    // An empty message text, such as a missing language string, shows nothing and leaves
    // gConfigResult and gConfigMode as they were.
    if (!failure.empty()) {
      ShowMessage(state, failure, 0);
      state.gConfigResult = "FALSE";
      state.gConfigMode = 2;
    }
    return false;
  }
}

bool LogoutFromAccounts(AddinState& state) {
  try {
    XmlHttpRequest request;
    // The ticket is appended to the query without encoding.
    request.open("GET", state.gAccountsUrl + "logout?ticket=" + state.gTicket, false);
    request.setRequestHeader("Content-Type", kFormContentType);
    if (state.params.signOutSendsUserAgent) request.setRequestHeader("User-Agent", kUserAgent);
    request.send();
    // True once send returns; the answer's content is never checked.
    return true;
  } catch (const platform::RuntimeError&) {
    return false;
  }
}

}  // namespace tavo
