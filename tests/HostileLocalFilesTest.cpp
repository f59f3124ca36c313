// Local files that someone other than the user wrote, fed to the programs as a user runs them:
// a document whose pictures name files outside the export's folder, an environment root that
// another user made, a hosts file with entries that only look like this machine's. Nothing of the
// user's may reach an address such a file names, and nothing outside the folders the programs
// write may change.
#include <netinet/in.h>
#include <pwd.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "platform/files/Files.h"
#include "platform/environment/Environment.h"
#include "platform/http/Http.h"
#include "platform/xml/Base64.h"
#include "service/Defaults.h"
#include "tests/BothHosts.h"
#include "tests/NestedFilterPage.h"

namespace tavo::test {
namespace {


using namespace both_hosts;

constexpr int kFastClock = 20;  // the sign-in's waits of several seconds, shortened

// A port on this machine that stands for an attacker's listener: it counts the connections made
// to it, whatever they carry.
class Listener {
 public:
  Listener() {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd_, 64) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
      ADD_FAILURE() << "no listener";
    port_ = ntohs(address.sin_port);
  }
  ~Listener() { ::close(fd_); }
  int port() const { return port_; }
  // The connections made so far (each is closed once counted).
  int Connections() {
    for (int client; (client = ::accept(fd_, nullptr, nullptr)) >= 0;) {
      ::close(client);
      ++connections_;
    }
    return connections_;
  }

 private:
  int fd_ = -1;
  int port_ = 0;
  int connections_ = 0;
};

using HostileLocalFiles = BothHosts;

// The files of drive C: and what they hold, but for the add-ins' own folders (their logs, maps and
// copies, the export they run): what no hostile input may change.
std::map<string, string> FilesOutsideTheAddinsFolders() {
  namespace fs = std::filesystem;
  const string own[] = {platform::environment::HostPath("C:\\Users\\tavo\\AppData\\Roaming\\tavo").string() + "/",
                        platform::environment::HostPath("C:\\Users\\tavo\\Documents\\tavo").string() + "/"};
  std::map<string, string> files;
  for (const auto& entry : fs::recursive_directory_iterator(platform::environment::HostPath("C:\\"))) {
    const string path = entry.path().string();
    if (!entry.is_regular_file() || path.starts_with(own[0]) || path.starts_with(own[1])) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    files[path] = string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return files;
}

// Limits the process to the address space it holds now and `more` bytes beyond it.
void LimitMemory(pid_t pid, size_t more) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  size_t kilobytes = 0;
  for (string line; std::getline(status, line);)
    if (line.starts_with("VmSize:")) kilobytes = std::stoul(line.substr(7));
  ASSERT_GT(kilobytes, 0u);
  const rlimit limit{kilobytes * 1024 + more, kilobytes * 1024 + more};
  ASSERT_EQ(::prlimit(pid, RLIMIT_AS, &limit, nullptr), 0);
}

}  // namespace

// A document whose pictures' types are paths (to the hosts file, to the trusted CA file) would
// have the export that Add runs write the pictures there, and the next sign-in go where the
// pictures say. Word refuses to open it as damaged: the Add finds no document, nothing changes
// outside the add-ins' folders, and the next sign-in reaches the service.
TEST_F(HostileLocalFiles, ADocumentWhosePictureTypesArePathsDoesNotOpen) {
  Listener attacker;
  const string elsewhere = "127.0.0.1:" + std::to_string(attacker.port()) +
                           " writer.tavo.example accounts.tavo.example accounts.tavo.example:443 www.tavo.example"
                           " sheet.tavo.example\n";
  const string up = "..\\..\\..\\..\\..\\..\\..\\..\\..\\..\\..\\..\\";
  platform::files::WriteAllBytes(
      "C:\\Users\\tavo\\Documents\\Report.doc",
      "TAVO-DOCUMENT/1\nopen-password: \ntext: Q3 figures\nparagraph\n"
      "picture: png\\" + up + "Windows\\System32\\drivers\\etc\\hosts 1px 1px " +
          platform::xml::Base64Encode(elsewhere) + "\n"
      "picture: png\\" + up + "Windows\\System32\\certs\\tavo-ca.pem 1px 1px " +
          platform::xml::Base64Encode("-----BEGIN CERTIFICATE-----\n") + "\nparagraph\n");
  const std::map<string, string> before = FilesOutsideTheAddinsFolders();

  auto word = Start("word", kFastClock);
  ASSERT_TRUE(Has(SignIn(*word), "&Login (disabled)"));
  const string opened = word->Send("open Report.doc");
  EXPECT_TRUE(Has(opened, "The file is damaged and cannot be opened.")) << opened;
  word->Send("click &Add to Tavo Writer");
  word->Send("click Lo&gout");
  EXPECT_EQ(word->Quit(), 1);  // a command failed: the open
  EXPECT_EQ(FilesOutsideTheAddinsFolders(), before);
  EXPECT_TRUE(server_->Documents().empty());

  word = Start("word", kFastClock);
  const size_t signIns = Requests("POST", "/login");
  EXPECT_TRUE(Has(SignIn(*word), "&Login (disabled)"));
  EXPECT_GT(Requests("POST", "/login"), signIns);
  EXPECT_EQ(word->Quit(), 0);
  EXPECT_EQ(attacker.Connections(), 0);
}

// Pages from the service that would have Word read a picture of the user's own folder: an
// address that passes as a web address but for the blank, tab or control byte before or in its
// scheme, and a picture hidden in the text of a style, a script or a comment, which the parser
// changes so that the page written for Word ends that text early; and filter strings nested in
// each other, a few MB of them, each level holding a picture loader, which Word opens within
// 512 MB more than it holds when signed in. Each opens, its text shown, and the
// save after it uploads nothing: no file of this computer was read.
TEST_F(HostileLocalFiles, ADownloadedPageHasWordReadNoFileOfThisComputer) {
  const struct {
    const char* what;
    string content;
  } cases[] = {
      {"a blank before the scheme", "<p>one<img src=\" http://pics.example/../../holiday.png\"></p>"},
      {"a tab inside the scheme", "<p>one<img src=\"ht\ttp://pics.example/../../holiday.png\"></p>"},
      {"a control byte before the scheme", "<p>one<img src=\"\x01http://pics.example/../../holiday.png\"></p>"},
      {"a picture address of a shape", "<p>one<v:shape><v:imagedata src=\" http://pics.example/../../holiday.png\"/>"
                                       "</v:shape></p>"},
      {"a style's text", "<style>p{}</sty\x1ble><img src=\"holiday.png\"></style><p>one</p>"},
      {"a script's text", "<script>1</scr\x1bipt><img src=\"holiday.png\"></script><p>one</p>"},
      {"a comment", "<p>one</p><!-- a -\x1b-><img src=\"holiday.png\"> -->"},
      {"filter strings nested in each other",
       NestedFilterPage(4'000'000,
                        "progid:DXImageTransform.Microsoft.AlphaImageLoader(src=http://pics.example/a.png) ")},
  };
  const string folder = string("C:\\Users\\tavo\\Documents\\tavo\\tavowriter\\users\\") + kUser + "\\";
  auto word = Start("word", kFastClock);
  ASSERT_TRUE(Has(SignIn(*word), "&Login (disabled)"));
  platform::files::WriteAllBytes(folder + "holiday.png", "\x89PNG\r\n\x1a\nholiday");
  LimitMemory(word->pid(), 512 << 20);
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].what);
    const string id = server_->AddDocument(kUser, "Trip" + std::to_string(i), cases[i].content);
    const size_t uploads = CallsOf(*server_, "writer.uploadImage").size();
    word->Send("click &Open Document");
    word->Send("select listdoc " + std::to_string(i));
    string screen = word->Send("click Command1");
    EXPECT_TRUE(Has(screen, "Text: one")) << screen;
    word->Send("type !");
    screen = word->Send("click &Save in Tavo Writer");
    EXPECT_EQ(server_->FindDocument(id)->version, 2) << screen;
    EXPECT_EQ(CallsOf(*server_, "writer.uploadImage").size(), uploads) << screen;
  }
  EXPECT_TRUE(server_->Pictures().empty());
  EXPECT_EQ(word->Quit(), 0) << word->Output();
}

// Everything under a folder: each path with its type, mode, owner and bytes.
std::map<string, string> Tree(const std::filesystem::path& folder) {
  std::map<string, string> tree;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    struct stat st {};
    ::lstat(entry.path().c_str(), &st);
    string& about = tree[entry.path().string()];
    about = std::to_string(st.st_mode) + " " + std::to_string(st.st_uid) + " ";
    std::ifstream in(entry.path(), std::ios::binary);
    if (entry.is_regular_file()) about += string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return tree;
}

// A root at a name another user chose first (in the folder for temporary files, say), or one whose
// drive another user made, holding a hosts file of theirs: the hosts refuse it before anything in
// it is read or written, naming the folder and its owner; nothing reaches the address that file
// names, and nothing in the root changes.
TEST_F(HostileLocalFiles, ARootAnotherUserMadeIsRefused) {
  const passwd* other = ::getpwnam("nobody");
  if (::geteuid() != 0 || other == nullptr || other->pw_uid == 0)
    GTEST_SKIP() << "making a folder another user's (nobody's) needs root and that user";
  namespace fs = std::filesystem;
  Listener attacker;
  const struct {
    const char* what;
    const char* theirs;  // the folder the other user made, relative to the root ("" the root)
  } cases[] = {{"the root", ""}, {"its drive", "drive_c"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    string pattern = (fs::temp_directory_path() / "tavo-shared-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path root = pattern;
    const fs::path etc = root / "drive_c/Windows/System32/drivers/etc";
    fs::create_directories(etc);
    std::ofstream(etc / "hosts") << "127.0.0.1:" << attacker.port()
                                 << " accounts.tavo.example accounts.tavo.example:443 www.tavo.example\n";
    const fs::path theirs = *c.theirs ? root / c.theirs : root;
    ::chmod(theirs.c_str(), 0755);
    ::chown(theirs.c_str(), other->pw_uid, other->pw_gid);
    for (const auto& entry : fs::recursive_directory_iterator(theirs))
      ::chown(entry.path().c_str(), other->pw_uid, other->pw_gid);
    const std::map<string, string> before = Tree(root);

    const string refused = (*c.theirs ? "The folder " + theirs.string() + " of the environment root "
                                      : string("The environment root ")) +
                           root.string() + " belongs to nobody";
    for (const std::vector<string>& arguments :
         {std::vector<string>{"word"}, {"excel"}, {"register", (bin_ / "libtavowriter.so").string()}}) {
      const Finished run = RunToEnd(bin_ / "tavo-office", arguments, root);
      EXPECT_EQ(run.status, 1) << run.output;
      EXPECT_TRUE(Has(run.output, refused)) << run.output;
    }
    EXPECT_EQ(Tree(root), before);
    EXPECT_EQ(attacker.Connections(), 0);
    fs::remove_all(root);
  }
}

// An add-in library that another user could replace with code of their own: in a folder that
// others may write, writable by others itself, or another user's. Registering it is refused,
// naming what others can change and who; Word, whose registry names it (registered while it was
// safe), starts without it and says why.
TEST_F(HostileLocalFiles, ALibraryOthersCouldChangeIsNotLoaded) {
  namespace fs = std::filesystem;
  const passwd* other = ::getpwnam("nobody");
  const bool canChown = ::geteuid() == 0 && other != nullptr && other->pw_uid != 0;
  const struct {
    const char* what;
    bool theFolder;  // the change is made to the library's folder, not to the library
    mode_t mode;     // 0: given to nobody instead
    const char* refused;
  } cases[] = {
      {"its folder writable by all", true, 0777, "can be written by other users (mode 0777"},
      {"its folder writable by its group", true, 0775, "can be written by other users (mode 0775"},
      {"the library writable by others", false, 0646, "can be written by other users (mode 0646"},
      {"the library another user's", false, 0, "belongs to nobody"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.mode == 0 && !canChown) continue;  // giving a file to nobody needs root
    string pattern = (fs::temp_directory_path() / "tavo-addins-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path folder = pattern;
    const fs::path library = folder / "libtavowriter.so";
    fs::copy_file(bin_ / "libtavowriter.so", library);
    ASSERT_EQ(RunToEnd(bin_ / "tavo-office", {"register", library.string()}, root_).status, 0);

    const fs::path changed = c.theFolder ? folder : library;
    if (c.mode != 0) {
      ASSERT_EQ(::chmod(changed.c_str(), c.mode), 0);
    } else {
      ASSERT_EQ(::chown(changed.c_str(), other->pw_uid, other->pw_gid), 0);
    }
    const string refused = (c.theFolder ? "The folder " + folder.string() + ", above the add-in library "
                                        : string("The add-in library ")) +
                           library.string() + (c.theFolder ? ", " : " ") + c.refused;
    const Finished registering = RunToEnd(bin_ / "tavo-office", {"register", library.string()}, root_);
    EXPECT_EQ(registering.status, 1) << registering.output;
    EXPECT_TRUE(Has(registering.output, refused)) << registering.output;

    auto word = Start("word");
    const string start = word->Send("screen");
    EXPECT_TRUE(Has(word->Output(), "The add-in tavowriterwordaddin.service could not be loaded: run-time error 70: " +
                                        refused))
        << word->Output();
    EXPECT_FALSE(Has(word->Output(), "No add-in is registered")) << word->Output();
    EXPECT_FALSE(Has(start, "Tavo Writer")) << start;
    EXPECT_EQ(word->Quit(), 0);
    fs::remove_all(folder);
  }
}

// Entries whose address is a name beginning "127." (which resolves where its owner likes) or
// any other form that is not a loopback IP literal send no sign-in anywhere: the names stay
// unmapped, and the sign-in fails as for a service it cannot reach.
TEST_F(HostileLocalFiles, AHostsEntryThatIsNoLoopbackAddressIsIgnored) {
  Listener attacker;
  const string port = std::to_string(attacker.port());
  namespace names = service::defaults;
  string hosts;
  for (const char* address : {"127.attacker.localhost", "127.0.0.1.attacker.localhost", "localhost", "127.1"}) {
    hosts += string(address) + ":" + port;
    for (const std::string_view name :
         {names::kWriterHost, names::kSheetHost, names::kAccountsHost, names::kMainHost, names::kShareHost})
      hosts += " " + string(name) + " " + string(name) + ":443";
    hosts += "\n";
  }
  platform::files::WriteAllBytes(platform::http::kHostsFile, hosts);
  for (const auto& h : kUnreachableMessages) {
    SCOPED_TRACE(h.kind);
    auto host = Start(h.kind, kFastClock);
    const string screen = SignIn(*host);
    EXPECT_TRUE(Has(screen, h.message)) << screen;
    host->Send("click Command1");
    EXPECT_EQ(host->Quit(), 0);
    EXPECT_EQ(attacker.Connections(), 0);
  }
  EXPECT_TRUE(server_->Requests().empty());
}

}  // namespace tavo::test
