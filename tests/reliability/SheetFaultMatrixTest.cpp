// The Excel add-in's network flows against every trouble of the fault matrix: each ends in the
// flow's own failure path, Excel goes on taking commands, and the user's files and registry
// values stay as they were.
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "ExelAddin/sheetPlugin/source/tests/SheetTestSupport.h"
#include "host/files/PasswordHash.h"
#include "tests/reliability/FaultMatrix.h"

namespace tavo::sheet::test {
namespace {

using reliability::Outcomes;
using reliability::Trouble;

constexpr const char* kUnreachable = "frmMsg: Could not contact Tavo. Please check your connection and try again.";
constexpr const char* kNoContact = "frmMsg: An Error occurred while contacting Tavo. Please try again in a few minutes.";
constexpr const char* kRefused = "frmMsg: Sign-in failed. Please check your Tavo ID and password.";
constexpr const char* kListFailed = "frmMsg: The workbook list could not be retrieved from Tavo Sheet.";
constexpr const char* kNotCompleted = "frmMsg: Tavo Sheet could not complete the request. Please try again.";
constexpr const char* kNotOpened = "frmMsg: The workbook could not be opened. Please try again.";
constexpr const char* kSaveError = "frmMsg: An error occurred while saving the workbook.";
constexpr const char* kSaveFailed = "frmMsg: An Error occurred while saving the Workbook";
constexpr const char* kCheckedSaveError = "frmMsg: An error occurred while saving the Workbook.";
constexpr const char* kUnableToSave = "frmMsg: Unable to Save the Workbook";
constexpr const char* kAddFailed = "frmMsg: Error occured while adding the Workbook to Tavo sheet";
constexpr const char* kTryAgain = "frmMsg: Please try to add the workbook again.";
constexpr const char* kNotPublic =
    "frmMsg: The workbook is in Tavo Sheet, but it could not be made public. Use Publish in Tavo Share again to "
    "finish publishing it.";

// Log lines of the failure paths.
constexpr const char* kListError = "Error While Retrieving WorkBook lists ";
constexpr const char* kDownloadError = "Error Wile Download from URL error code is ";
constexpr const char* kLoadError = "Error While loading the workbook in Excel";
constexpr const char* kNotSaved = "Error while saving the workbook";
constexpr const char* kSaveCommandError = "Error While Saviing the WorkBook ";
constexpr const char* kNotUpdated = "Error while Updating into Tavo Sheet";
constexpr const char* kNotAdded = "Error While adding the workbook -";
constexpr const char* kNotMadePublic = "Error while making ";

class SheetFaultMatrix : public SheetTest, public ::testing::WithParamInterface<std::tuple<size_t, Trouble>> {
 public:
  static constexpr const char* kUnknownCode = "2999";
  using SheetTest::server_;
  using SheetTest::user_;
  tavo::test::FormWatcher watcher_{user_};

  // --- arrangements
  void SignedOut() {
    RememberCredentials(kUser, kPassword);
    StartExcel();
  }
  // Signed in with Excel alone, so that its sign-out reaches the service.
  void SignedInAlone() {
    StartSignedIn();
    SetShared("wordstatus", "0");
  }
  // "Budget" online, downloaded once: a local copy with its record.
  void BudgetDownloaded() {
    server_->AddWorkbook(kUser, "Budget", Workbook({{"A1", "online"}}));
    StartSignedIn();
    Download("Budget");
    app()->activeWorkbook()->Close();
  }
  // "Budget" online, never downloaded here.
  void BudgetOnline() {
    server_->AddWorkbook(kUser, "Budget", Workbook({{"A1", "online"}}));
    StartSignedIn();
  }
  void BudgetChanged() {
    server_->AddWorkbook(kUser, "Budget", Workbook({{"A1", "online"}}));
    StartSignedIn();
    Download("Budget");
    app()->activeWorkbook()->SetCell("A1", "mine");
  }
  void WorkbookOnThisComputer() {
    StartSignedIn();
    auto book = app()->workbooks().Add();
    book->SetCell("A1", "mine");
    book->SaveAs({.filename = std::string(kDocuments) + "\\Sales.xls"});
  }

  // --- what the user data becomes
  // Signed out here (Word was not signed in), once the sign-out got an answer of any
  // kind; without one nothing changes, and the add-in stays signed in to try again.
  void SignedOutData(reliability::UserData& expected, const reliability::UserData&) {
    if (reliability::NoAnswer(std::get<1>(GetParam()))) return;
    reliability::SignedOutEverywhere(expected, "excelstatus", kSettingsKey, kWriterSettingsKey);
  }
  // The workbook was saved in place without its open password, to be sent as it is; a failed
  // save protects it again. The map is untouched.
  void SavedProtected(reliability::UserData& expected, const reliability::UserData& actual) {
    const std::string copy = kUserDocs + "Budget.xls";
    const auto file = WorkbookAt(copy);
    EXPECT_TRUE(ProtectedByTheAccount(file));
    ASSERT_FALSE(file.sheets.empty());
    ASSERT_FALSE(file.sheets[0].cells.empty());
    EXPECT_EQ(file.sheets[0].cells.begin()->second, "mine");  // A1
    reliability::TakeOver(expected, actual, copy);
  }
  // Created online, whatever became of the publishing calls: the new workbook's record and its
  // protected copy, and what is left of a publish that did not get through. With nothing
  // listening the add itself fails, and nothing is kept.
  void PublishedData(reliability::UserData& expected, const reliability::UserData& actual) {
    if (std::get<1>(GetParam()) == Trouble::NoListener) return;
    EXPECT_TRUE(KeptAlone("Sales.xls"));
    reliability::TakeOver(expected, actual, MapFile());
    reliability::TakeOver(expected, actual, kUserData + "unfinishedpublishes.xml");
    reliability::TakeOver(expected, actual, kUserDocs + "Sales.xls");
  }

  // A file without an open password opens with any: the file has one, the account password.
  static bool ProtectedByTheAccount(const host::excel::WorkbookFile& file) {
    return !file.passwordHash.empty() && host::PasswordMatches(file.passwordHash, kPassword);
  }
  // The user's folder holds one workbook, the copy of that name, protected with the account
  // password and linked by the map's one record.
  bool KeptAlone(const std::string& name) {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(platform::environment::HostPath(kUserDocs)))
      files.push_back(entry.path().filename().string());
    const auto entries = MapEntries();
    const bool kept = files == std::vector<std::string>{name} && entries.size() == 1u &&
                      entries[0].filename == kUserDocs + name &&
                      ProtectedByTheAccount(WorkbookAt(kUserDocs + name));
    EXPECT_TRUE(kept) << ::testing::PrintToString(files) << "\n" << platform::files::ReadAllBytes(MapFile());
    return kept;
  }

  // --- commands
  void Login() { excel().Click("&Login"); }
  // A failed sign-in leaves the dialog to come up at the next Login, filled in.
  void LoginThroughTheDialog() {
    user_.On("frmConfig", {"click Command1"});
    Login();
  }
  void Logout() { excel().Click("Lo&gout"); }
  // The step after a sign-out: Logout again while still signed in (what the message asks),
  // else Login.
  void LogoutAgainOrLogin() {
    if (EnabledStates() == kSignedOut) Login();
    else Logout();
  }
  void ShowList() {
    listsBefore_ = user_.TimesShown("frmDocList");
    user_.On("frmDocList", {"click Cancel"});
    excel().Click("&Open Tavo Sheet");
  }
  void Open() {
    // The question stands in for the list while it is asked: the list is gone after it.
    user_.On("frmDocList", {"select listdoc \"Budget\"", "click Command1"});
    excel().Click("&Open Tavo Sheet");
  }
  // Without the question, the list stays up after a download that failed before Excel had the
  // file: the user closes it after the message.
  void OpenFirst() {
    watcher_.onClosed = [this](platform::forms::Form& form) {
      if (form.Name() != "frmMsg") return;
      for (const platform::forms::Form* loaded : platform::forms::LoadedForms())
        if (loaded->Name() == "frmDocList") user_.On("frmDocList", {"click Cancel"});
    };
    Open();
    watcher_.onClosed = nullptr;
  }
  void Save() { excel().Click("&Save in Tavo Sheet"); }
  void Add() { excel().Click("&Add to Tavo Sheet"); }
  void Publish() { excel().Click("&Publish in Tavo Share"); }

  // --- what worked
  // Signed out by the Logout tried again, or signed in by the Login.
  bool SignedOutOrInAgain() {
    return reliability::NoAnswer(std::get<1>(GetParam())) ? EnabledStates() == kSignedOut : IsSignedIn();
  }
  bool IsSignedIn() { return EnabledStates() == kSignedInKeepingCopies || EnabledStates() == kSignedInWithoutCopies; }
  bool ListShown() { return user_.TimesShown("frmDocList") > listsBefore_; }
  bool BudgetOpen() { return app()->activeWorkbook() && app()->activeWorkbook()->Name().starts_with("Budget"); }
  // ... as the one copy of Budget, under its own name.
  bool BudgetKeptAlone() { return BudgetOpen() && KeptAlone("Budget.xls"); }
  bool Saved() { return Status() == "Workbook Saved Sucessfully !" && KeptAlone("Budget.xls"); }
  // An overwrite after the low-version question goes the Save command's way.
  bool Updated() {
    const bool updated = Status() == "Workbook Updated Sucessfully !!";
    return (updated || (overwrote_ && Status() == "Workbook Saved Sucessfully !")) && KeptAlone("Budget.xls");
  }
  bool Added() { return Status() == "The Workbook is created successfully!" && KeptAlone("Sales.xls"); }
  bool Published() { return Status() == "The Workbook is Published successfully!" && KeptAlone("Sales.xls"); }
  // One online workbook of the sales, public under the licence chosen.
  bool PublishedOnce() {
    return reliability::PublicOnce(server_->Workbooks(), "Sales", "All Rights Reserved") && Published();
  }

  // Answers the questions and dialogs the user is to see, and reads the messages.
  void WillSee(const Outcomes::Seen& seen) {
    reliability::WillRead(user_, seen);
    for (const auto& s : seen) {
      if (s == "frmLowVersion") user_.On(s, {"click Command2"});
      if (s == "frmLicense") user_.On(s, {"check Check1", "click Command1"});
      if (s == "frmlocalversion") user_.On(s, {"click Command1"});  // download it again
      if (s == "frmConfirm") user_.On(s, {"click Command1"});        // add it
    }
  }

  void WillOverwrite() {
    user_.On("frmLowVersion", {"click Command1"});
    overwrote_ = true;
  }
  std::string LogSoFar() { return LogText(); }

 private:
  int listsBefore_ = 0;
  bool overwrote_ = false;
};

using Flow = reliability::Flow<SheetFaultMatrix>;

const std::vector<Flow>& Flows() {
  using M = SheetFaultMatrix;
  static const std::vector<Flow> flows = {
      {.name = "SignIn", .match = "/login", .arrange = &M::SignedOut, .act = &M::Login,
       .outcomes = {.down = {{kNoContact}, ""},
                    .cut = {{kNoContact}, ""},
                    .garbage = {{kRefused}, ""},
                    .wrongXml = {{kRefused}, ""},
                    .code = {{kRefused}, ""}},
       .next = &M::LoginThroughTheDialog, .worked = &M::IsSignedIn},
      // The answer is not read: once there is one, signed out here. Without one the add-in stays
      // signed in, and Logout tried again signs it out.
      {.name = "SignOut", .match = "/logout", .arrange = &M::SignedInAlone, .act = &M::Logout,
       .outcomes = {.down = {{kUnreachable}, ""}, .cut = {{kUnreachable}, ""}, .garbage = {}, .wrongXml = {}, .code = {}},
       .becomes = &M::SignedOutData, .next = &M::LogoutAgainOrLogin, .worked = &M::SignedOutOrInAgain},
      // Every failure of the list is told (a list that never came, too); the map stays.
      {.name = "List", .match = "getWorkbooks", .arrange = &M::BudgetDownloaded, .act = &M::ShowList,
       .outcomes = {.down = {{kListFailed}, kListError},
                    .cut = {{kListFailed}, kListError},
                    .garbage = {{kListFailed}, kListError},
                    .wrongXml = {{kListFailed}, kListError},
                    .code = {{kNotCompleted}, ""}},
       .worked = &M::ListShown},
      // Downloaded again over the local copy, which stays as it was when the download fails.
      {.name = "Download", .match = "/open.do", .arrange = &M::BudgetDownloaded, .act = &M::Open,
       .outcomes = {.down = {{"frmlocalversion", kNotOpened}, kDownloadError},
                    .cut = {{"frmlocalversion", kNotOpened}, kDownloadError},
                    .garbage = {{"frmlocalversion", kNotOpened}, kLoadError},
                    .wrongXml = {{"frmlocalversion", kNotOpened}, kLoadError},
                    .code = {{"frmlocalversion", kNotOpened}, kDownloadError}},
       .nextSeen = {"frmlocalversion"}, .worked = &M::BudgetKeptAlone, .downAtList = true},
      // The first download, keeping local copies: nothing is left of it, and the next one
      // takes the workbook's own name.
      {.name = "FirstDownload", .match = "/open.do", .arrange = &M::BudgetOnline, .act = &M::OpenFirst,
       .outcomes = {.down = {{kNotOpened}, kDownloadError},
                    .cut = {{kNotOpened}, kDownloadError},
                    .garbage = {{kNotOpened}, kLoadError},
                    .wrongXml = {{kNotOpened}, kLoadError},
                    .code = {{kNotOpened}, kDownloadError}},
       .worked = &M::BudgetKeptAlone, .downAtList = true},
      {.name = "Save", .match = "saveWorkbook", .arrange = &M::BudgetChanged, .act = &M::Save,
       .outcomes = {.down = {{kSaveError, kSaveFailed}, kNotSaved},
                    .cut = {{kSaveError, kSaveFailed}, kNotSaved},
                    .garbage = {{kSaveError, kSaveFailed}, kNotSaved},
                    .wrongXml = {{kNotCompleted, kSaveFailed}, kSaveCommandError},
                    .code = {{kNotCompleted, kSaveFailed}, kSaveCommandError}},
       .becomes = &M::SavedProtected, .worked = &M::Saved, .savesOnline = true},
      // Publish on a linked workbook: the conflict check against the last list, then the save.
      {.name = "CheckedSave", .match = "saveWorkbook", .arrange = &M::BudgetChanged, .act = &M::Publish,
       .outcomes = {.down = {{kCheckedSaveError, kSaveError}, kNotUpdated},
                    .cut = {{kCheckedSaveError, kSaveError}, kNotUpdated},
                    .garbage = {{kCheckedSaveError, kSaveError}, kNotUpdated},
                    .wrongXml = {{kUnableToSave, kSaveError}, kNotUpdated},
                    .code = {{kUnableToSave, kSaveError}, kNotUpdated}},
       .becomes = &M::SavedProtected, .worked = &M::Updated, .savesOnline = true},
      {.name = "Add", .match = "addWorkbook", .arrange = &M::WorkbookOnThisComputer, .act = &M::Add,
       .outcomes = {.down = {{kAddFailed, kTryAgain}, kNotAdded},
                    .cut = {{kAddFailed, kTryAgain}, kNotAdded},
                    .garbage = {{kAddFailed, kTryAgain}, kNotAdded},
                    .wrongXml = {{kAddFailed, kTryAgain}, kNotAdded},
                    .code = {{kNotCompleted, kAddFailed, kTryAgain}, kNotAdded}},
       .worked = &M::Added},
      // The add that the Save of a workbook not linked yet offers ends as the Add command does;
      // the retry its message suggests is that command.
      {.name = "SaveAndAdd", .match = "addWorkbook", .arrange = &M::WorkbookOnThisComputer, .act = &M::Save,
       .outcomes = {.down = {{"frmConfirm", kAddFailed, kTryAgain}, kNotAdded},
                    .cut = {{"frmConfirm", kAddFailed, kTryAgain}, kNotAdded},
                    .garbage = {{"frmConfirm", kAddFailed, kTryAgain}, kNotAdded},
                    .wrongXml = {{"frmConfirm", kAddFailed, kTryAgain}, kNotAdded},
                    .code = {{"frmConfirm", kNotCompleted, kAddFailed, kTryAgain}, kNotAdded}},
       .next = &M::Add, .worked = &M::Added},
      // ... and so does the publish of one.
      {.name = "Publish", .match = "addWorkbook", .arrange = &M::WorkbookOnThisComputer, .act = &M::Publish,
       .outcomes = {.down = {{"frmLicense", kAddFailed}, kNotAdded},
                    .cut = {{"frmLicense", kAddFailed}, kNotAdded},
                    .garbage = {{"frmLicense", kAddFailed}, kNotAdded},
                    .wrongXml = {{"frmLicense", kAddFailed}, kNotAdded},
                    .code = {{"frmLicense", kUnableToSave, kAddFailed}, kNotAdded}},
       .nextSeen = {"frmLicense"}, .worked = &M::Published},
      // The calls that make the new workbook public and licensed. One that fails leaves the
      // workbook created online linked, and the user told; the next Publish finishes it on
      // that same workbook, without the licence picker.
      {.name = "MakePublic", .match = "/api/private/", .arrange = &M::WorkbookOnThisComputer, .act = &M::Publish,
       .outcomes = {.down = {{"frmLicense", kAddFailed}, kNotAdded},
                    .cut = {{"frmLicense", kNotPublic}, kNotMadePublic, Outcomes::Seen{}},
                    .garbage = {{"frmLicense", kNotPublic}, kNotMadePublic, Outcomes::Seen{}},
                    .wrongXml = {{"frmLicense", kNotPublic}, kNotMadePublic, Outcomes::Seen{}},
                    .code = {{"frmLicense", kNotPublic}, kNotMadePublic, Outcomes::Seen{}}},
       .becomes = &M::PublishedData, .nextSeen = {"frmLicense"}, .worked = &M::PublishedOnce},
  };
  return flows;
}

TEST_P(SheetFaultMatrix, EndsInTheFlowsFailurePathAndLosesNothing) {
  reliability::RunCase(*this, Flows()[std::get<0>(GetParam())], std::get<1>(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Flows, SheetFaultMatrix,
                         ::testing::Combine(::testing::Range<size_t>(0, Flows().size()),
                                            ::testing::ValuesIn(reliability::kTroubles)),
                         [](const auto& p) { return reliability::CaseName(Flows(), p.param); });

}  // namespace
}  // namespace tavo::sheet::test
