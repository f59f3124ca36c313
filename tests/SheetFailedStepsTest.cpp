// A save, an add or a download in Excel that the service fails, as a user meets it in tavo-office
// excel processes against the stand-in service, and the retry the message suggests: what the
// user's folder and the workbook's file hold after each.
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "platform/environment/Environment.h"
#include "platform/files/Files.h"
#include "platform/registry/Registry.h"
#include "service/Seed.h"
#include "service/Server.h"
#include "tests/EndToEnd.h"

namespace tavo::test {
namespace {

namespace files = platform::files;
namespace reg = platform::registry;
using service::Fault;
using service::FaultKind;
using std::string;

constexpr int kFastClock = 20;  // the sign-in's waits, shortened
const string kDocuments = "C:\\Users\\tavo\\Documents\\";
const string kUserDocs = kDocuments + "tavo\\tavosheet\\users\\" + kUser + "\\";
const string kMap =
    string("C:\\Users\\tavo\\AppData\\Roaming\\tavo\\tavosheet\\users\\") + kUser + "\\maptavoexcel.xml";

class SheetFailedSteps : public EndToEndTest {
 protected:
  std::unique_ptr<HostProcess> SignedIn(bool keepCopies = true) {
    reg::WriteValue(reg::HKEY_CURRENT_USER, kSheetParameters.pluginSettingsKey, "tavosavelocal",
                    reg::StringValue(keepCopies ? "1" : "0"));
    auto host = Start("excel", kFastClock);
    Login(*host);
    return host;
  }
  static void Login(HostProcess& host) {
    host.Send("click &Login");
    host.Send(string("type tavoemailid ") + kUser);
    host.Send(string("type tavopassword ") + kPassword);
    EXPECT_TRUE(Has(host.Send("click Command1"), "&Login (disabled)")) << host.Output();
  }
  // The screen after the command, once the user has read every message it showed (and answered
  // Yes to a question of overwriting a newer online copy).
  static string Click(HostProcess& host, const string& command) {
    string all = host.Send(command);
    for (string screen = all; Has(screen, "[frmMsg]") || Has(screen, "[frmLowVersion]");) {
      screen = host.Send("click Command1");
      all += screen;
      if (!Has(screen, "(modal)")) break;
    }
    return all;
  }

  // The files of the user's folder.
  static std::set<string> UserFolder() {
    std::set<string> names;
    for (const auto& entry : std::filesystem::directory_iterator(platform::environment::HostPath(kUserDocs)))
      names.insert(entry.path().filename().string());
    return names;
  }
  // Whether the workbook file has an open password.
  static bool Protected(const string& path) {
    return files::FileExists(path) && Has(files::ReadAllBytes(path), "\nopen-password: sha256:");
  }
  static string Map() { return files::FileExists(kMap) ? files::ReadAllBytes(kMap) : string(); }
};

// Whatever becomes of the online save (refused, cut, an error status, an error code, a refused
// ticket), the copy kept in the user's folder, edits included, has its open password again; the
// retry saves it, and it keeps it.
TEST_F(SheetFailedSteps, AFailedSaveOrPublishProtectsTheKeptCopyAgain) {
  server_->AddWorkbook(kUser, "Budget", service::WorkbookFile({{"Sheet1", {{"A1", "online"}}}}));
  auto host = SignedIn();
  host->Send("click &Open Tavo Sheet");
  host->Send("select listdoc \"Budget\"");
  ASSERT_TRUE(Has(host->Send("click Command1"), "Budget.xls (password)")) << host->Output();
  const string copy = kUserDocs + "Budget.xls";
  const struct {
    const char* name;
    const char* command;
    Fault fault;
    bool signsOut;  // the retry signs in again first
  } cases[] = {
      {"SaveRefused", "click &Save in Tavo Sheet", Fault("saveWorkbook", FaultKind::RefuseConnection, -1), false},
      {"SaveCut", "click &Save in Tavo Sheet", Fault("saveWorkbook", FaultKind::Truncated, -1), false},
      {"SaveStatus", "click &Save in Tavo Sheet", Fault("saveWorkbook", FaultKind::Html500, -1), false},
      {"SaveCode", "click &Save in Tavo Sheet", Fault("saveWorkbook", FaultKind::ErrorCode, -1, "2999"), false},
      {"SaveTicket", "click &Save in Tavo Sheet", Fault("saveWorkbook", FaultKind::ErrorCode, -1, "2401"), true},
      {"PublishStatus", "click &Publish in Tavo Share", Fault("saveWorkbook", FaultKind::Html500, -1), false},
      {"PublishCode", "click &Publish in Tavo Share", Fault("saveWorkbook", FaultKind::ErrorCode, -1, "2999"), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    host->Send(string("cell A1 ") + c.name);
    host->Send("save");
    server_->InjectFault(c.fault);
    const string told = host->Send(c.command);
    ASSERT_TRUE(Has(told, "[frmMsg]")) << told;
    // Protected again before the user reads about it, so that closing Excel then loses nothing.
    EXPECT_TRUE(Has(host->Send("screen"), copy + " (password)")) << host->Output();
    EXPECT_TRUE(Protected(copy));
    EXPECT_FALSE(Has(told + Click(*host, "click Command1"), "Sucessfully !")) << host->Output();
    EXPECT_TRUE(Has(host->Send("screen"), copy + " (password)")) << host->Output();
    EXPECT_TRUE(Has(files::ReadAllBytes(copy), string("A1: ") + c.name));

    server_->ClearFaults();
    if (c.signsOut) Login(*host);
    EXPECT_TRUE(Has(Click(*host, c.command), "Sucessfully !")) << host->Output();
    EXPECT_TRUE(Protected(copy));
    EXPECT_EQ(UserFolder(), std::set<string>{"Budget.xls"});
  }
  EXPECT_EQ(host->Quit(), 0) << host->Output();
}

// An add that fails ends alike on its three routes: the workbook stays where it was, nothing is
// kept in the user's folder, and the retry the message suggests links the workbook's one copy,
// under its own name. So does an add whose record cannot be written after the service created it.
TEST_F(SheetFailedSteps, AFailedAddLeavesTheWorkbookWhereItWas) {
  auto host = SignedIn();
  const struct {
    const char* name;
    const char* command;
    const char* answer;  // to the question the command asks
    const char* retry;
    bool mapReadOnly = false;  // the service is well, the map file cannot be written
  } cases[] = {
      {"ByAdd", "click &Add to Tavo Sheet", nullptr, "click &Add to Tavo Sheet"},
      {"BySave", "click &Save in Tavo Sheet", "click Command1", "click &Add to Tavo Sheet"},
      {"ByPublish", "click &Publish in Tavo Share", "check Check1", "click &Publish in Tavo Share"},
      {"Unrecorded", "click &Add to Tavo Sheet", nullptr, "click &Add to Tavo Sheet", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const string file = string(c.name) + ".xls";
    host->Send("new");
    host->Send(string("cell A1 ") + c.name);
    host->Send("saveas " + file);
    if (c.mapReadOnly) files::SetReadOnly(kMap, true);
    else server_->InjectFault(Fault("addWorkbook", FaultKind::Html500, 1));
    const auto run = [&](const string& command) {
      host->Send(command);
      if (string(c.answer) != "click Command1") host->Send(c.answer);
      return Click(*host, "click Command1");
    };
    const string failed = c.answer ? run(c.command) : Click(*host, c.command);
    EXPECT_TRUE(Has(failed, "Error occured while adding the Workbook to Tavo sheet")) << host->Output();
    EXPECT_TRUE(Has(host->Send("screen"), " * " + kDocuments + file + "\n")) << host->Output();
    EXPECT_EQ(UserFolder().count(file), 0u);
    files::SetReadOnly(kMap, false);

    const bool asks = string(c.retry) == c.command && c.answer;
    EXPECT_TRUE(Has(asks ? run(c.retry) : Click(*host, c.retry), "successfully!")) << host->Output();
    EXPECT_TRUE(Has(host->Send("screen"), " * " + kUserDocs + file + " (password)")) << host->Output();
    EXPECT_TRUE(Has(Map(), "filename=\"" + kUserDocs + file + "\"")) << Map();
    EXPECT_FALSE(Has(Map(), string(c.name) + "1.xls")) << Map();
    EXPECT_EQ(UserFolder().count(string(c.name) + "1.xls"), 0u);
  }
  EXPECT_EQ(UserFolder(), (std::set<string>{"ByAdd.xls", "BySave.xls", "ByPublish.xls", "Unrecorded.xls"}));
  EXPECT_EQ(host->Quit(), 0) << host->Output();
}

// A download whose answer is no workbook leaves nothing behind in the user's folder, and a file
// of the workbook's name that the add-in never wrote stays as it is, at Quit too; the retry
// takes the workbook's own name, or a free one beside the user's file.
TEST_F(SheetFailedSteps, AFailedDownloadLeavesNothingBehind) {
  server_->AddWorkbook(kUser, "Budget", service::WorkbookFile({{"Sheet1", {{"A1", "online"}}}}));
  const struct {
    const char* name;
    bool keepCopies;
    bool ownFile;  // the user has saved a Budget.xls of their own in the folder
    const char* retried;
  } cases[] = {
      {"KeepingCopies", true, false, "Budget.xls"},
      {"BesideTheUsersFile", false, true, "Budget1.xls"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::error_code ec;
    std::filesystem::remove_all(platform::environment::HostPath(kUserDocs), ec);
    if (files::FileExists(kMap)) files::WriteAllBytes(kMap, "<mapxml/>");
    auto host = SignedIn(c.keepCopies);
    string own;
    if (c.ownFile) {
      host->Send("new");
      host->Send("cell A1 mine");
      host->Send("saveas " + kUserDocs + "Budget.xls");
      host->Send("close");
      own = files::ReadAllBytes(kUserDocs + "Budget.xls");
    }
    const std::set<string> before = UserFolder();
    for (const FaultKind kind : {FaultKind::WrongXml, FaultKind::NotXml}) {
      server_->InjectFault(Fault("/open.do", kind, 1));
      host->Send("click &Open Tavo Sheet");
      host->Send("select listdoc \"Budget\"");
      EXPECT_TRUE(Has(Click(*host, "click Command1"), "The workbook could not be opened.")) << host->Output();
      // The list stays up when the download failed before Excel had the file.
      if (Has(host->Send("screen"), "[frmDocList]")) host->Send("click Cancel");
      EXPECT_EQ(UserFolder(), before);
    }
    host->Send("click &Open Tavo Sheet");
    host->Send("select listdoc \"Budget\"");
    EXPECT_TRUE(Has(host->Send("click Command1"), " * " + kUserDocs + c.retried + " (password)")) << host->Output();
    EXPECT_EQ(host->Quit(), 0) << host->Output();
    if (c.ownFile) {
      EXPECT_EQ(files::ReadAllBytes(kUserDocs + "Budget.xls"), own);
    }
    EXPECT_EQ(UserFolder().count(c.retried), c.keepCopies ? 1u : 0u);
  }
}

}  // namespace
}  // namespace tavo::test
