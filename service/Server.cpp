/*
 * Runs one plain HTTP listener and, unless TLS is off, one HTTPS listener, each an httplib server
 * whose accept loop runs on its own thread and passes every GET, POST, PUT and DELETE to Handle.
 * Handle turns the request into a Call. Admin paths go to loopback clients that send the admin
 * token. Every other request is recorded under mutex_, given a Route from its path and host, and
 * answered by Serve, possibly through a fault taken from faults_. Start binds the ports; Stop
 * raises stop_, stops and joins each listener and keeps the store, ports and certificate, so a
 * later Start listens the same way again.
 */
#include "service/Server.h"

#include <httplib.h>

#include <csignal>
#include <stdexcept>

#include "service/Accounts.h"
#include "service/Admin.h"
#include "service/ClientFiles.h"
#include "service/Exchange.h"
#include "service/SheetApi.h"
#include "service/WriterApi.h"

namespace tavo::service {
namespace {

// One value for each kind of answer; ErrorFormOf groups them by the shape a fault's error takes.
enum class Route {
  WriterApi, SheetApi, WriterPublish, SheetPublish, Download, Login, Logout, Register, Terms, Picture, Home,
  NotFound,
};

// substr clamps to the string's length, so a string shorter than the prefix compares unequal: "/a"
// against "/abc" gives "/a", not a match.
bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// The make-public and update-license paths are the same for both services, so the Host header
// decides first and the store only when neither host matched.
Route PublishRoute(const Call& call, const Store& store) {
  if (call.host == defaults::kWriterHost) return Route::WriterPublish;
  if (call.host == defaults::kSheetHost) return Route::SheetPublish;
  // Not told by the host: the spreadsheet's make-public says "external", and otherwise the
  // id (unique across both services) tells.
  if (call.Param("external") == "true") return Route::SheetPublish;
  // An id the store holds as no workbook, one it does not hold at all included, goes to the word
  // processor's publishing.
  return store.HoldsWorkbook(PublishedId(call)) ? Route::SheetPublish : Route::WriterPublish;
}

// The route of a request that is no admin call.
Route RouteOf(const Call& call, const Store& store) {
  // The prefix tests cover paths that carry more after the fixed part; every other route needs the
  // whole path to match.
  const std::string& p = call.path;
  if (p == defaults::kWriterApiPath) return Route::WriterApi;
  if (p == defaults::kSheetApiPath) return Route::SheetApi;
  if (StartsWith(p, defaults::kMakePublicPath) || StartsWith(p, defaults::kUpdateLicensePath))
    return PublishRoute(call, store);
  if (p == defaults::kDownloadPath) return Route::Download;
  if (p == defaults::kLoginPath) return Route::Login;
  if (p == defaults::kLogoutPath) return Route::Logout;
  if (p == defaults::kRegisterPath) return Route::Register;
  if (p == defaults::kTermsPath) return Route::Terms;
  if (StartsWith(p, defaults::kPicturesPath)) return Route::Picture;
  if (p == "/") return Route::Home;
  return Route::NotFound;
}

// The host is cut to its name and lowered for routing: "[::1]:8080" gives "::1",
// "Writer.Example:80" gives "writer.example". A "[" with no "]" keeps everything after it, since
// npos - 1 only clamps. hostHeader keeps the header as sent.
Call MakeCall(const httplib::Request& req, bool tls, const std::vector<std::string>& apiKeys) {
  Call call;
  call.method = req.method;
  call.hostHeader = req.get_header_value("Host");
  std::string host = call.hostHeader;
  if (!host.empty() && host.front() == '[') {
    host = host.substr(1, host.find(']') - 1);
  } else if (const size_t colon = host.find(':'); colon != std::string::npos) {
    host = host.substr(0, colon);
  }
  call.host = LowerAscii(host);
  call.path = req.path;
  // The query is cut from the raw target because req.path is already decoded; it stays as sent,
  // without the "?".
  const size_t q = req.target.find('?');
  call.query = q == std::string::npos ? std::string() : req.target.substr(q + 1);
  call.params = ParseQuery(call.query);
  call.body = req.body;
  call.tls = tls;
  // Each call carries its own copy of the accepted keys, so the handlers check them without
  // reaching the server's options.
  call.apiKeys = apiKeys;
  return call;
}

void Send(httplib::Response& res, const Answer& answer) {
  res.status = answer.status;
  res.set_content(answer.body, answer.contentType.c_str());
}

bool IsLoopback(const std::string& address) {
  return StartsWith(address, "127.") || address == "::1" || StartsWith(address, "::ffff:127.");
}

}  // namespace

// Stop must stop the server before joining the thread, since the thread returns only when
// listen_after_bind's loop ends.
struct Server::Listener {
  std::unique_ptr<httplib::Server> server;
  std::thread thread;
};

// A linear search; the first header whose name matches regardless of case wins, and "" comes back
// when none does.
std::string RecordedRequest::Header(std::string_view name) const {
  for (const auto& [n, v] : headers)
    if (LowerAscii(n) == LowerAscii(std::string(name))) return v;
  return {};
}

// options_ is declared before store_, so it is built first and the clock is read from it, not from
// the moved-from argument.
Server::Server(ServerOptions options)
    : options_(std::move(options)),
      store_(options_.clock ? options_.clock : [] { return std::chrono::system_clock::now(); }) {
  // After construction the admin token is never empty.
  if (options_.adminToken.empty()) options_.adminToken = NewAdminToken();
}

Server::~Server() { Stop(); }

void Server::Start() {
  // SIGPIPE is ignored once per process, so writing to a client that has closed its connection
  // ends that write, not the process.
  static std::once_flag ignorePipes;
  std::call_once(ignorePipes, [] { std::signal(SIGPIPE, SIG_IGN); });
  stop_.Reset();
  // Binds one server, starts its accept loop and returns it with its port. Port 0 asks for a free
  // port; otherwise 8080 comes back as 8080, or as -1 when taken, and any port of 0 or less
  // throws.
  auto open = [this](std::unique_ptr<httplib::Server> server, int wanted, bool tls) {
    auto handler = [this, tls](const httplib::Request& req, httplib::Response& res) { Handle(req, res, tls); };
    server->Get(".*", handler);
    server->Post(".*", handler);
    server->Put(".*", handler);
    server->Delete(".*", handler);
    const int port = wanted != 0 ? (server->bind_to_port(options_.address, wanted) ? wanted : -1)
                                 : server->bind_to_any_port(options_.address);
    if (port <= 0) throw std::runtime_error("tavo-service: cannot listen on " + options_.address + ":" +
                                            std::to_string(wanted));
    auto listener = std::make_unique<Listener>();
    listener->server = std::move(server);
    listener->thread = std::thread([s = listener->server.get()] { s->listen_after_bind(); });
    // A stop() before the accept loop runs would be lost.
    while (!listener->server->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return std::make_pair(std::move(listener), port);
  };

  // After the first Start port_ holds the bound port, so a restart binds that same port even when
  // options_.port was 0.
  std::tie(http_, port_) = open(std::make_unique<httplib::Server>(), port_ != 0 ? port_ : options_.port, false);
  if (options_.tls == TlsMode::Off) return;
  // The TLS material is made or loaded on the first Start only, so a restart serves the same
  // certificate and CaPem stays the same.
  if (!tls_) {
    tls_ = std::make_unique<TlsMaterial>(
        options_.certificateFile.empty()
            ? MakeTlsMaterial(options_.tls)
            : LoadTlsMaterial(options_.certificateFile, options_.keyFile, options_.caFile));
    caPem_ = tls_->caPem;
  }
  auto ssl = std::make_unique<httplib::SSLServer>(tls_->certificate.get(), tls_->key.get());
  if (!ssl->is_valid()) throw std::runtime_error("tavo-service: the TLS certificate was refused");
  std::tie(https_, tlsPort_) = open(std::move(ssl), tlsPort_ != 0 ? tlsPort_ : options_.tlsPort, true);
  // The CA file is written on every Start with TLS on. With TLS off Start returns earlier, so no
  // material is made and no file is written.
  if (!options_.caOut.empty()) WriteCaFile(options_.caOut);
}

// Raising first ends held and delayed answers, so handlers return and the joins below can finish.
// Resetting each listener lets a second Stop, as the destructor makes, skip them.
void Server::Stop() {
  stop_.Raise();
  for (auto* listener : {&http_, &https_}) {
    if (!*listener) continue;
    (*listener)->server->stop();
    (*listener)->thread.join();
    listener->reset();
  }
}

// Always the loopback address, whatever address the options bind.
std::string Server::Url() const { return "http://127.0.0.1:" + std::to_string(port_); }
std::string Server::TlsUrl() const { return "https://127.0.0.1:" + std::to_string(tlsPort_); }

void Server::WriteCaFile(const std::filesystem::path& path) const { WriteClientFile(path, caPem_, "CA file"); }
std::string Server::HostsFileText() const { return service::HostsFileText(port_, tlsPort_); }
void Server::WriteHostsFile(const std::filesystem::path& path) const {
  WriteClientFile(path, HostsFileText(), "hosts file");
}
void Server::WriteAdminTokenFile(const std::filesystem::path& path) const {
  WriteClientFile(path, AdminTokenLine(options_.adminToken), "admin token file", ClientFile::Private);
}

// API keys first, then the admin token, then what the store holds.
std::vector<std::string> Server::Secrets() const {
  std::vector<std::string> secrets(options_.apiKeys.begin(), options_.apiKeys.end());
  secrets.push_back(options_.adminToken);
  for (std::string& secret : store_.Secrets()) secrets.push_back(std::move(secret));
  return secrets;
}

// ---- request handling ------------------------------------------------------------------

namespace {

// The API and login routes answer only POST; any other method gets the not-found page. Publishing
// learns from the path whether it is an update of the license.
void Serve(Store& store, const Call& call, Route route, httplib::Response& res) {
  switch (route) {
    case Route::WriterApi: return Send(res, call.method == "POST" ? WriterApi(store, call) : NotFoundPage());
    case Route::SheetApi: return Send(res, call.method == "POST" ? SheetApi(store, call) : NotFoundPage());
    case Route::WriterPublish:
      return Send(res, WriterPublish(store, call, StartsWith(call.path, defaults::kUpdateLicensePath)));
    case Route::SheetPublish:
      return Send(res, SheetPublish(store, call, StartsWith(call.path, defaults::kUpdateLicensePath)));
    case Route::Download: return Send(res, Download(store, call));
    case Route::Login: return Send(res, call.method == "POST" ? Login(store, call) : NotFoundPage());
    case Route::Logout: return Send(res, Logout(store, call));
    case Route::Register: return Send(res, RegisterPage());
    case Route::Terms: return Send(res, TermsPage());
    case Route::Picture: return Send(res, ServePicture(store, call));
    case Route::Home: return Send(res, HomePage(call));
    case Route::NotFound: return Send(res, NotFoundPage());
  }
}

ErrorForm ErrorFormOf(Route route) {
  if (route == Route::WriterApi || route == Route::WriterPublish) return ErrorForm::Writer;
  if (route == Route::SheetApi || route == Route::SheetPublish) return ErrorForm::Sheet;
  return ErrorForm::Page;
}

// The host recorded is the Host header as sent, not the lowered name used for routing.
RecordedRequest RecordOf(const httplib::Request& req, const Call& call) {
  RecordedRequest record;
  record.method = call.method;
  record.host = call.hostHeader;
  record.path = call.path;
  record.query = call.query;
  for (const auto& [name, value] : req.headers) record.headers.emplace_back(name, value);
  record.body = req.body;
  record.tls = call.tls;
  return record;
}

}  // namespace

// Admin calls are neither recorded nor given faults. A client not on loopback is answered as for
// an unknown page, and a wrong token gets AdminRefused.
void Server::Handle(const httplib::Request& req, httplib::Response& res, bool tls) {
  const Call call = MakeCall(req, tls, options_.apiKeys);
  if (StartsWith(call.path, defaults::kAdminPath)) {
    if (!IsLoopback(req.remote_addr)) return Send(res, NotFoundPage());
    if (!IsAdminToken(options_.adminToken, req.get_header_value(std::string(defaults::kAdminTokenHeader).c_str())))
      return Send(res, AdminRefused());
    return Send(res, AdminCall(*this, call));
  }
  // The clock starts before recording, so serviceTime includes the wait for mutex_.
  const auto start = std::chrono::steady_clock::now();
  std::uint64_t number = 0;
  {
    RecordedRequest record = RecordOf(req, call);
    std::lock_guard lock(mutex_);
    requests_.push_back(std::move(record));
    number = ++received_;
  }
  const Route route = RouteOf(call, store_);
  // Take looks for a fault by path and body. ApplyFault gets stop_ to end delays and the normal
  // answer as a callback for faults that still serve.
  if (const auto fault = faults_.Take(call.path, call.body))
    ApplyFault(*fault, ErrorFormOf(route), req, res, stop_, [&] { Serve(store_, call, route, res); });
  else
    Serve(store_, call, route, res);
  const auto taken = std::chrono::steady_clock::now() - start;
  std::lock_guard lock(mutex_);
  // The record is the number'th from the first, counted back from the last one received.
  const std::uint64_t later = received_ - number;
  // With received_ at 10 and number 7, later is 3 and the record is at index 6 of 10. After
  // ClearRequests and one new request, received_ is 11, later 4 and the size 1, so nothing is
  // written.
  if (later < requests_.size()) requests_[requests_.size() - 1 - later].serviceTime = taken;
}

// ---- the requests received ---------------------------------------------------------------

std::vector<RecordedRequest> Server::Requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

// received_ is not reset, so numbers keep rising and Handle's index arithmetic skips records that
// were cleared.
void Server::ClearRequests() {
  std::lock_guard lock(mutex_);
  requests_.clear();
}

}  // namespace tavo::service
