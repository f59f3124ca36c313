/*
 * Loads add-in libraries, connects each one to the application, passes the host's start-up and
 * shutdown events on to them, and registers or unregisters libraries. LibrarySymbol opens a
 * library and looks up an export. Load builds a LoadedAddin around the connection the library
 * creates and connects it. LoadedAddin owns that connection and hands it back to the library's
 * destroy export when it is destroyed. Notify calls each add-in's handler in turn and reports what
 * it throws, so one add-in's failure does not stop the rest. Call Disconnect last: it empties the
 * list, so later notifications reach no add-in.
 */
#include "host/addins/AddinLoader.h"

#include <dlfcn.h>

#include "platform/core/RuntimeError.h"
#include "platform/environment/Environment.h"
#include "platform/environment/PrivateFiles.h"
#include "platform/office/AddinRegistration.h"

namespace host {
using platform::Raise;

namespace {
constexpr long kCannotLoad = 48;  // "Error in loading DLL"

// A RuntimeError is described by its number and description, for example "run-time error 48: ...";
// any other exception by its what() text.
std::string Describe(const std::exception& e) {
  if (auto* r = dynamic_cast<const platform::RuntimeError*>(&e))
    return "run-time error " + std::to_string(r->number()) + ": " + r->description();
  return e.what();
}
}  // namespace

LoadedAddin::LoadedAddin(std::string progId, std::string description, office::AddinConnection* connection,
                         office::DestroyConnectionFunction destroy)
    : progId_(std::move(progId)), description_(std::move(description)), connection_(connection), destroy_(destroy) {}

// The library that created the connection also destroys it, through the export it provides, so the
// object is freed by the code that allocated it.
LoadedAddin::~LoadedAddin() { destroy_(connection_); }

void* LibrarySymbol(const std::filesystem::path& library, const char* symbol) {
  // Loading runs the library's code as the user: one that another user could change, or put in
  // its place, is refused before it is opened. What is opened is the file checked, reached
  // without links, through folders no one else can change.
  platform::environment::RequireLibraryOthersCannotChange(library);
  const std::filesystem::path absolute = std::filesystem::absolute(library);
  std::error_code ec;
  // weakly_canonical resolves links and "..", so dlopen gets the real file. If that fails, the
  // absolute path is used as it is.
  std::filesystem::path path = std::filesystem::weakly_canonical(absolute, ec);
  if (ec) path = absolute;
  // RTLD_NOW resolves every undefined symbol at load time, so a missing dependency fails here
  // rather than at a later call. RTLD_LOCAL keeps this library's symbols from resolving other
  // libraries' references. The handle is never closed.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) Raise(kCannotLoad, "Error in loading library " + library.string() + ": " + dlerror());
  void* function = dlsym(handle, symbol);
  if (!function) Raise(kCannotLoad, "The library " + library.string() + " exports no " + symbol);
  return function;
}

AddinLoader::AddinLoader(office::Ref<office::Application> application, LoadReport report)
    : application_(std::move(application)), report_(std::move(report)) {}

void AddinLoader::Tell(const LoadedAddin& addin, const char* event, const std::exception& e) const {
  if (report_) report_("The add-in " + addin.ProgId() + " failed in " + event + ": " + Describe(e));
}

AddinLoader::~AddinLoader() {
  try {
    Disconnect();
  } catch (...) {
    // Shutting down: an add-in's failure must not take the host with it.
  }
}

LoadedAddin& AddinLoader::Load(std::string_view progId, const std::filesystem::path& library,
                              std::string_view description) {
  // Both exports are looked up before anything is created, so a library without the destroy export
  // is refused before a connection exists that could not be freed.
  auto create = reinterpret_cast<office::CreateConnectionFunction>(LibrarySymbol(library, office::kCreateConnectionSymbol));
  auto destroy =
      reinterpret_cast<office::DestroyConnectionFunction>(LibrarySymbol(library, office::kDestroyConnectionSymbol));
  const std::string id(progId);
  office::AddinConnection* connection = create(id.c_str());
  if (!connection) Raise(kCannotLoad, "The library " + library.string() + " does not serve " + id);
  // The LoadedAddin is made before OnConnection. If the handler throws, the unique_ptr is
  // destroyed, which destroys the connection, and the add-in never enters addins_.
  auto addin = std::make_unique<LoadedAddin>(id, std::string(description), connection, destroy);
  office::Custom custom;
  connection->OnConnection(application_, office::connect_mode::Startup, *addin, custom);
  addin->SetConnected(true);
  addins_.push_back(std::move(addin));
  return *addins_.back();
}

int AddinLoader::LoadRegistered() {
  int loaded = 0;
  for (const auto& r : office::RegisteredAddins(application_->Name())) {
    // Only add-ins whose load behaviour is start-up are loaded. Each failure is reported and the
    // loop moves to the next one, so the count includes only successful loads.
    if (r.loadBehavior != office::kLoadAtStartup) continue;
    try {
      if (r.libraryPath.empty()) Raise(kCannotLoad, "no library is registered for the class");
      Load(r.progId, platform::environment::HostPath(r.libraryPath), r.description);
      ++loaded;
    } catch (const std::exception& e) {
      if (report_) report_("The add-in " + r.progId + " could not be loaded: " + Describe(e));
    }
  }
  return loaded;
}

void AddinLoader::Notify(const std::vector<std::unique_ptr<LoadedAddin>>& addins, const char* event,
                         const std::function<void(office::AddinConnection&, office::Custom&)>& call) const {
  // One Custom is shared by every add-in in a single notification. Only std::exception is caught.
  office::Custom custom;
  for (const auto& a : addins) {
    try {
      call(a->connection(), custom);
    } catch (const std::exception& e) {
      Tell(*a, event, e);
    }
  }
}

void AddinLoader::StartupComplete() {
  Notify(addins_, "OnStartupComplete", [](auto& c, auto& custom) { c.OnStartupComplete(custom); });
}

void AddinLoader::BeginShutdown() {
  Notify(addins_, "OnBeginShutdown", [](auto& c, auto& custom) { c.OnBeginShutdown(custom); });
}

void AddinLoader::Disconnect(int removeMode) {
  // Moving the list out and clearing it leaves addins_ empty even if a handler throws. The add-ins
  // are marked disconnected before their handlers run. When the local vector goes out of scope,
  // their connections are destroyed.
  auto addins = std::move(addins_);
  addins_.clear();
  for (auto& a : addins) a->SetConnected(false);
  Notify(addins, "OnDisconnection", [removeMode](auto& c, auto& custom) { c.OnDisconnection(removeMode, custom); });
}

namespace {
long CallRegistration(const std::filesystem::path& library, const char* symbol) {
  // The path is made absolute first, so WindowsPath gets a full path to convert for the
  // registration function.
  auto path = std::filesystem::absolute(library);
  auto function = reinterpret_cast<office::RegisterServerFunction>(LibrarySymbol(path, symbol));
  std::string windowsPath = platform::environment::Current().WindowsPath(path);
  return function(windowsPath.c_str());
}
}  // namespace

long RegisterLibrary(const std::filesystem::path& library) {
  return CallRegistration(library, office::kRegisterServerSymbol);
}

long UnregisterLibrary(const std::filesystem::path& library) {
  return CallRegistration(library, office::kUnregisterServerSymbol);
}

}  // namespace host
