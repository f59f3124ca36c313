/*
 * Serves the admin endpoint. AdminCall takes the action from the path after the admin prefix,
 * answers the two XML reports for any method, and otherwise requires POST and dispatches to the
 * Server's control methods. Beside it are the token helpers: NewAdminToken makes the secret,
 * AdminTokenLine turns it into the header line written to the token file, and IsAdminToken
 * compares what a caller sent with it. AdminRefused is the 403 answer for callers without the
 * token.
 */
#include "service/Admin.h"

#include <openssl/rand.h>

#include <stdexcept>

#include "service/Defaults.h"
#include "service/Server.h"

namespace tavo::service {
namespace {

// A detail is appended after a space, so an id "d3" answers "ok d3"; without one the body is just
// "ok".
Answer Ok(const std::string& detail = {}) { return {200, "text/plain; charset=UTF-8", detail.empty() ? "ok" : "ok " + detail}; }
Answer Bad(const std::string& why) { return {400, "text/plain; charset=UTF-8", why}; }
// Maps the Server's found flag: false answers 400 "no such id".
Answer Done(bool found) { return found ? Ok() : Bad("no such id"); }

// A missing or empty parameter gives the fallback, as does text std::stoll cannot parse or that
// overflows long long. Leading digits are parsed, so "12ab" gives 12.
long long Number(const Call& call, const std::string& name, long long fallback) {
  try {
    const std::string text = call.Param(name);
    return text.empty() ? fallback : std::stoll(text);
  } catch (const std::exception&) {
    return fallback;
  }
}

// Each received request becomes one element with its request-line attributes, one child per header
// and a body child.
Answer RequestsXml(const Server& server) {
  pugi::xml_document doc;
  pugi::xml_node root = doc.append_child("requests");
  for (const auto& r : server.Requests()) {
    pugi::xml_node node = root.append_child("request");
    node.append_attribute("method") = r.method.c_str();
    node.append_attribute("host") = r.host.c_str();
    node.append_attribute("path") = r.path.c_str();
    node.append_attribute("query") = r.query.c_str();
    node.append_attribute("tls") = r.tls;
    for (const auto& [name, value] : r.headers) {
      pugi::xml_node header = node.append_child("header");
      header.append_attribute("name") = name.c_str();
      header.text() = value.c_str();
    }
    pugi::xml_node body = node.append_child("body");
    // The length holds the full size while the text stops at 4096 bytes, so a 10000-byte body
    // reports 10000 but shows only its first 4096.
    body.append_attribute("length") = static_cast<unsigned long long>(r.body.size());
    body.text() = r.body.substr(0, 4096).c_str();  // enough to see what it was
  }
  return {200, "text/xml; charset=UTF-8", ToXml(doc)};
}

// Lists every document and then every workbook under a single state element.
Answer StateXml(const Server& server) {
  pugi::xml_document doc;
  pugi::xml_node root = doc.append_child("state");
  for (const auto& d : server.Documents()) {
    pugi::xml_node node = root.append_child("document");
    node.append_attribute("id") = d.id.c_str();
    node.append_attribute("owner") = d.owner.c_str();
    node.append_attribute("name") = d.name.c_str();
    node.append_attribute("version") = FormatVersion(d.version).c_str();
    node.append_attribute("trashed") = d.trashed;
    node.append_attribute("shared") = d.sharedReadOnly;
    node.append_attribute("public") = d.publish.isPublic;
    node.append_attribute("license") = d.publish.licenseName.c_str();
  }
  for (const auto& wb : server.Workbooks()) {
    pugi::xml_node node = root.append_child("workbook");
    node.append_attribute("id") = wb.id.c_str();
    node.append_attribute("owner") = wb.owner.c_str();
    node.append_attribute("name") = wb.name.c_str();
    node.append_attribute("modified") = wb.modifiedTime.c_str();
    node.append_attribute("lock") = wb.updateLock.c_str();
    node.append_attribute("inUseBy") = wb.inUseBy.c_str();
    node.append_attribute("trashed") = wb.trashed;
    node.append_attribute("shared") = wb.sharedReadOnly;
    node.append_attribute("public") = wb.publish.isPublic;
    node.append_attribute("license") = wb.publish.licenseName.c_str();
  }
  return {200, "text/xml; charset=UTF-8", ToXml(doc)};
}

}  // namespace

// Draws 32 bytes from OpenSSL and writes each as two lower-case hex digits, high nibble first
// (0xa7 gives "a7"), for 64 characters. When RAND_bytes fails it throws, so no token is made.
std::string NewAdminToken() {
  unsigned char bytes[32];
  if (RAND_bytes(bytes, sizeof bytes) != 1)
    throw std::runtime_error("tavo-service: no random bytes for the admin token");
  static constexpr char kHex[] = "0123456789abcdef";
  std::string token;
  for (const unsigned char b : bytes) token += {kHex[b >> 4], kHex[b & 15]};
  return token;
}

bool IsAdminToken(std::string_view token, std::string_view sent) {
  // An empty token refuses everyone, and a sent text of another length is refused at once; only
  // equal lengths reach the loop.
  if (token.empty() || sent.size() != token.size()) return false;
  unsigned char differ = 0;
  // ORs the XOR of every byte pair, so the loop visits every byte whatever the first difference,
  // and differ stays 0 only when all bytes match.
  for (size_t i = 0; i < token.size(); ++i) differ |= static_cast<unsigned char>(token[i] ^ sent[i]);
  return differ == 0;
}

Answer AdminRefused() {
  return {403, "text/plain; charset=UTF-8",
          "admin calls need the header " + std::string(defaults::kAdminTokenHeader) +
              " as tavo-service wrote it to its admin token file (curl -H @FILE)"};
}

// Name, colon, space, token and newline, the form in which curl -H @FILE reads the line as one
// header.
std::string AdminTokenLine(std::string_view token) {
  return std::string(defaults::kAdminTokenHeader) + ": " + std::string(token) + "\n";
}

Answer AdminCall(Server& server, const Call& call) {
  // Assumes call.path starts with kAdminPath, so "/_admin/trash" gives "trash"; a shorter path
  // makes substr throw std::out_of_range.
  const std::string action = call.path.substr(defaults::kAdminPath.size());
  const std::string id = call.Param("id");
  // Only the exact value "1" undoes; any other value, or none, performs the action.
  const bool undo = call.Param("undo") == "1";
  const std::string body(call.body);

  // The two reports come before the POST check, so any method gets them.
  if (action == "requests") return RequestsXml(server);
  if (action == "state") return StateXml(server);
  if (call.method != "POST") return Bad("use POST");
  if (action == "account") {
    if (call.Param("email").empty()) return Bad("email missing");
    // Only the email is required; an absent password is passed on as empty.
    server.AddAccount(call.Param("email"), call.Param("password"));
    return Ok();
  }
  if (action == "document")
    return Ok(server.AddDocument(call.Param("owner"), call.Param("name"), body,
                                 static_cast<double>(Number(call, "version", 1))));
  if (action == "workbook") return Ok(server.AddWorkbook(call.Param("owner"), call.Param("name"), body));
  if (action == "change-document") return Done(server.ChangeDocument(id, body));
  if (action == "change-workbook") return Done(server.ChangeWorkbook(id, body));
  // Passing !undo means trash?id=x trashes and trash?id=x&undo=1 restores; share works the same
  // way.
  if (action == "trash") return Done(server.Trash(id, !undo));
  if (action == "share") return Done(server.ShareReadOnly(id, !undo));
  if (action == "in-use") return Done(server.MarkInUse(id, call.Param("editor")));
  // The comma operator runs the Server call first and then answers ok.
  if (action == "end-tickets") return server.EndAllTickets(), Ok();
  if (action == "clear-faults") return server.ClearFaults(), Ok();
  if (action == "clear-requests") return server.ClearRequests(), Ok();
  if (action == "fault") {
    const auto kind = FaultKindNamed(call.Param("kind"));
    // An unknown kind is refused before anything is built. Numeric parameters that are missing or
    // unparsable fall back to count 1, size 0 and delay 0 ms.
    if (!kind) return Bad("unknown fault kind");
    Fault fault;
    fault.match = call.Param("match");
    fault.kind = *kind;
    fault.count = static_cast<int>(Number(call, "count", 1));
    fault.code = call.Param("code");
    fault.size = static_cast<size_t>(Number(call, "size", 0));
    fault.delay = std::chrono::milliseconds(Number(call, "delay_ms", 0));
    server.InjectFault(std::move(fault));
    return Ok();
  }
  // Reached by a POST whose action matches none of the calls above.
  return Bad("unknown admin call");
}

}  // namespace tavo::service
