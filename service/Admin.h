#pragma once
// The admin endpoint: the Server's control calls over HTTP, for scripts and the demo. Only
// loopback clients that send the service's admin token reach it: the header
// "X-Tavo-Admin-Token: <token>", whose line the service writes to a file only its user can read
// (tavo-admin-token beside the hosts file, or tavo-service --admin-token-out FILE), so that
// `curl -H @FILE` sends it. Every other caller is refused, and sees nothing of what the service
// keeps (what it received holds the accounts' passwords and tickets). Calls (POST unless noted;
// parameters in the query):
//   /_admin/account?email=&password=            add an account
//   /_admin/document?owner=&name=[&version=]    add a document, body = HTML; answers its id
//   /_admin/workbook?owner=&name=               add a workbook, body = its bytes; answers id
//   /_admin/change-document?id=                 new content (body), next version
//   /_admin/change-workbook?id=                 new bytes (body), new lock and time
//   /_admin/trash?id=[&undo=1]                  trash a document or workbook (or restore)
//   /_admin/share?id=[&undo=1]                  make it shared to its user, read-only
//   /_admin/in-use?id=&editor=                  another editor holds the workbook ("" frees)
//   /_admin/end-tickets                         every ticket expires
//   /_admin/fault?match=&kind=&count=&code=&size=&delay_ms=
//                                               kind: error-code, not-xml, html-500,
//                                               truncated, wrong-xml, large-body, delay,
//                                               hang, refuse, stalled
//   /_admin/clear-faults, /_admin/clear-requests
//   GET /_admin/requests                        what was received, as XML
//   GET /_admin/state                           documents and workbooks, as XML
// Answers "ok" (plus the new id) as plain text, or status 400 with the reason.
#include <string>
#include <string_view>

#include "service/Exchange.h"

namespace tavo::service {

class Server;
Answer AdminCall(Server& server, const Call& call);

// A new random admin token (256 bits, in hex).
std::string NewAdminToken();
// Whether a call that sent `sent` in the admin token header may use the admin endpoint; the
// comparison takes as long whatever the text sent.
bool IsAdminToken(std::string_view token, std::string_view sent);
// The answer to every other caller.
Answer AdminRefused();
// What the admin token file holds: the header's line.
std::string AdminTokenLine(std::string_view token);

}  // namespace tavo::service
