// Word's download of an online document, as a user runs it: Open Document in tavo-office word
// against the stand-in service. The download asks before it writes over the document's local
// copy, whatever the name of that copy, and it never writes over a file the add-in does not own.
#include <memory>
#include <string>
#include <vector>

#include "platform/files/Files.h"
#include "platform/registry/Registry.h"
#include "platform/xml/XmlDocument.h"
#include "tests/BothHosts.h"

namespace tavo::test {
namespace {

namespace files = platform::files;
namespace reg = platform::registry;
using namespace both_hosts;
using std::string;

const string kWordDocs = string("C:\\Users\\tavo\\Documents\\tavo\\tavowriter\\users\\") + kUser + "\\";
const string kWordMap = string("C:\\Users\\tavo\\AppData\\Roaming\\tavo\\tavowriter\\users\\") + kUser +
                        "\\maptavoword.xml";

// The local copies the Word map's records name.
std::vector<string> RecordedCopies() {
  platform::xml::Document map;
  if (!map.load(kWordMap)) return {};
  std::vector<string> copies;
  for (const auto& record : map.documentElement().childNodes())
    copies.push_back(record.selectSingleNode("location").text());
  return copies;
}

class WordDownloads : public BothHosts {
 protected:
  void KeepWordCopies(bool keep) {
    reg::WriteValue(reg::HKEY_CURRENT_USER, "Software\\tavo\\tavo writer Word Plugin\\reg", "tavosavelocal",
                    reg::StringValue(keep ? "1" : "0"));
  }
  // Open Document, the entry of that name, Open: the screen after it, with the question when
  // one is asked.
  static string OpenListed(HostProcess& word, const string& name) {
    word.Send("click &Open Document");
    word.Send("select listdoc \"" + name + "\"");
    return word.Send("click Command1");
  }
};

}  // namespace

// An online document whose name Windows takes for a device is kept as "_" + its name. Opened
// again, the download would replace that copy, and an edit saved only on this computer: the
// user is asked first. No keeps the edit; Yes downloads over it.
TEST_F(WordDownloads, ADeviceNamedCopyIsAskedAboutBeforeTheDownloadReplacesIt) {
  const string names[] = {"CON",   "prn",    "Aux",     "NUL",     "COM1",          "com9",     "LPT1",
                          "lpt9",  "COM0",   "CONIN$",  "conout$", "COM\xC2\xB9",   "nul.draft"};
  for (const string& name : names) server_->AddDocument(kUser, name, "<p>online</p>");
  KeepWordCopies(true);
  auto word = Start("word");
  ASSERT_TRUE(Has(SignIn(*word), "&Login (disabled)"));
  for (const string& name : names) {
    SCOPED_TRACE(name);
    const string copy = kWordDocs + "_" + name + ".doc";
    ASSERT_TRUE(Has(OpenListed(*word, name), copy + " (password)")) << word->Output();
    word->Send("paragraph");
    word->Send("type Kept on this computer only.");
    word->Send("save");
    ASSERT_TRUE(Has(files::ReadAllBytes(copy), "Kept on this computer only."));

    string screen = OpenListed(*word, name);
    EXPECT_TRUE(Has(screen, "[frmlocalversion]")) << screen;
    if (Has(screen, "[frmlocalversion]")) word->Send("click Command2");
    EXPECT_TRUE(Has(files::ReadAllBytes(copy), "Kept on this computer only."));

    screen = OpenListed(*word, name);
    if (Has(screen, "[frmlocalversion]")) screen = word->Send("click Command1");
    EXPECT_TRUE(Has(screen, "Text: online\xC2\xB6\n")) << screen;
    EXPECT_FALSE(Has(files::ReadAllBytes(copy), "Kept on this computer only."));
    word->Send("close");
  }
  EXPECT_EQ(word->Quit(), 0) << word->Output();
}

// A file in the account's folder that the add-in never wrote (the user's own, saved there by
// hand, no record) has the name the download would give the copy. The download leaves it as it
// is, asks nothing, and keeps the copy under a free name; opened again, the copy is asked about
// and replaced; Quit removes the temporary copy and its record, not the user's file; a new start
// does all of it again.
TEST_F(WordDownloads, ADownloadLeavesAFileTheAddinDoesNotOwn) {
  const struct {
    const char* online;  // the online document's name
    const char* mine;    // the user's file in the account's folder, without ".doc"
    const char* copy;    // where the download keeps its copy, without ".doc"
  } cases[] = {{"Notes", "Notes", "Notes1"}, {"CON", "_CON", "_CON1"}};
  for (const auto& c : cases) server_->AddDocument(kUser, c.online, "<p>online</p>");
  for (int start = 1; start <= 2; ++start) {
    auto word = Start("word");
    ASSERT_TRUE(Has(SignIn(*word), "&Login (disabled)"));
    for (const auto& c : cases) {
      SCOPED_TRACE(string(c.online) + ", start " + std::to_string(start));
      const string mine = kWordDocs + c.mine + ".doc";
      const string copy = kWordDocs + c.copy + ".doc";
      if (start == 1) {
        word->Send("new");
        word->Send("type My own text, never online.");
        word->Send("saveas \"" + mine + "\"");
        word->Send("close");
      }
      const string kept = files::ReadAllBytes(mine);
      ASSERT_TRUE(Has(kept, "My own text"));

      string screen = OpenListed(*word, c.online);
      EXPECT_FALSE(Has(screen, "[frmlocalversion]")) << screen;
      if (Has(screen, "[frmlocalversion]")) screen = word->Send("click Command1");
      EXPECT_TRUE(Has(screen, copy + " (password)")) << screen;
      EXPECT_EQ(files::ReadAllBytes(mine), kept);

      // Opened again, the copy it made is its own to replace, after the question.
      screen = OpenListed(*word, c.online);
      EXPECT_TRUE(Has(screen, "[frmlocalversion]")) << screen;
      if (Has(screen, "[frmlocalversion]")) screen = word->Send("click Command1");
      EXPECT_TRUE(Has(screen, copy + " (password)")) << screen;
      EXPECT_EQ(files::ReadAllBytes(mine), kept);
      word->Send("close");
    }
    EXPECT_EQ(word->Quit(), 0) << word->Output();
    for (const auto& c : cases) {
      SCOPED_TRACE(string(c.online) + ", after Quit " + std::to_string(start));
      EXPECT_TRUE(Has(files::ReadAllBytes(kWordDocs + c.mine + ".doc"), "My own text"));
      EXPECT_FALSE(files::FileExists(kWordDocs + c.copy + ".doc"));
    }
    EXPECT_TRUE(RecordedCopies().empty());
  }
}

}  // namespace tavo::test
