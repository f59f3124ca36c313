/*
 * Drives the admin endpoint over HTTP through the fixture's client, then checks the outcome
 * through the Server's inspection methods and the word processor's API. The helpers put the call
 * under "/_admin/", attach the token header, either the service's own or the one given, and fold
 * the answer into one "status body" string, so each assertion compares a single string. The three
 * tests cover seeding and online changes, the request list that leaves out admin calls, and
 * refusal of each wrong form of the token.
 */
#include "service/Admin.h"

#include <algorithm>

#include "service/Defaults.h"
#include "service/tests/Fixture.h"

namespace tavo::service::test {
namespace {

class AdminTest : public ServiceTest {
 protected:
  // The header of the admin token, as the service's token file holds it.
  httplib::Headers Token(const std::string& token) const {
    // The token goes under the service's own header name; only the value changes between cases.
    return {{std::string(defaults::kAdminTokenHeader), token}};
  }
  // An admin call with the service's token (or the headers given): status and body.
  std::string Admin(const std::string& call, const std::string& body = {}) {
    return Admin(call, Token(server_->AdminToken()), body);
  }
  std::string Admin(const std::string& call, const httplib::Headers& headers, const std::string& body = {}) {
    // Every POST is sent as text/plain; the body is the content the admin call stores.
    return Answer(Client().Post(("/_admin/" + call).c_str(), headers, body, "text/plain"));
  }
  std::string AdminGet(const std::string& call, const httplib::Headers& headers) {
    return Answer(Client().Get(("/_admin/" + call).c_str(), headers));
  }
  std::string AdminGet(const std::string& call) { return AdminGet(call, Token(server_->AdminToken())); }
  static std::string Answer(const httplib::Result& res) {
    // A failed connection gives "(no answer)", which no status prefix matches.
    return res ? std::to_string(res->status) + " " + res->body : "(no answer)";
  }
};

TEST_F(AdminTest, ChangesMadeOnlineShowInTheApis) {
  const std::string added = Admin("document?owner=ann%40tavo.example&name=Plan&version=4", "<p>v4</p>");
  ASSERT_TRUE(added.starts_with("200 ok ")) << added;
  // Skips "200 ok ", seven characters, to keep the new id.
  const std::string doc = added.substr(7);
  EXPECT_EQ(Admin("change-document?id=" + doc, "<p>v5</p>"), "200 ok");
  EXPECT_EQ(server_->FindDocument(doc)->version, 5);
  EXPECT_EQ(server_->FindDocument(doc)->content, "<p>v5</p>");

  const std::string book = Admin("workbook?owner=ann%40tavo.example&name=Budget", "bytes").substr(7);
  const std::string lock = server_->FindWorkbook(book)->updateLock;
  EXPECT_EQ(Admin("change-workbook?id=" + book, "new bytes"), "200 ok");
  EXPECT_NE(server_->FindWorkbook(book)->updateLock, lock);
  EXPECT_EQ(Admin("in-use?id=" + book + "&editor=bob%40tavo.example"), "200 ok");
  EXPECT_EQ(server_->FindWorkbook(book)->inUseBy, "bob@tavo.example");
  EXPECT_EQ(Admin("share?id=" + book), "200 ok");
  EXPECT_TRUE(server_->FindWorkbook(book)->sharedReadOnly);
  EXPECT_EQ(Admin("trash?id=" + doc), "200 ok");
  // Once trashed, the document makes getVersion answer with an error code; after the undo below it
  // answers its version again, 5.
  EXPECT_EQ(Text(Writer("writer.getVersion", {{"documentid", "double", doc}}), "//errorCode"), "1807");
  EXPECT_EQ(Admin("trash?id=" + doc + "&undo=1"), "200 ok");
  EXPECT_EQ(Text(Writer("writer.getVersion", {{"documentid", "double", doc}}), "/methodResponse/version"), "5");

  EXPECT_EQ(Admin("fault?match=getDocuments&kind=error-code&code=1890"), "200 ok");
  EXPECT_EQ(Text(Writer("writer.getDocuments"), "//errorCode"), "1890");
  EXPECT_EQ(Admin("end-tickets"), "200 ok");
  // The fault answered only once: the next call no longer gets its code, and the ended ticket now
  // makes the call fail instead.
  EXPECT_EQ(Text(Writer("writer.getDocuments"), "//errorCode"), "1401");

  EXPECT_EQ(Admin("trash?id=999999"), "400 no such id");
  EXPECT_EQ(Admin("fault?kind=meltdown"), "400 unknown fault kind");
  EXPECT_EQ(Admin("explode"), "400 unknown admin call");
}

TEST_F(AdminTest, ListsWhatWasReceivedExceptItsOwnCalls) {
  Writer("writer.getDocuments");
  // An admin call before the listing, to show that admin calls are not recorded.
  Admin("clear-faults");
  const std::string answer = AdminGet("requests");
  ASSERT_TRUE(answer.starts_with("200 ")) << answer;
  pugi::xml_document doc;
  // The XML starts after "200 ", four characters.
  ASSERT_TRUE(doc.load_string(answer.c_str() + 4));
  const auto requests = doc.select_nodes("/requests/request");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_STREQ(requests[0].node().attribute("path").value(), "/api");
  EXPECT_STREQ(requests[0].node().attribute("host").value(), "writer.tavo.example");
  EXPECT_NE(std::string(requests[0].node().child_value("body")).find("writer.getDocuments"), std::string::npos);

  const auto recorded = server_->Requests();
  ASSERT_EQ(recorded.size(), 1u);
  EXPECT_EQ(recorded[0].method, "POST");
  EXPECT_EQ(recorded[0].query, Auth(ticket_).substr(1));
  EXPECT_EQ(recorded[0].body, WriterBody("writer.getDocuments"));
  EXPECT_FALSE(recorded[0].tls);

  EXPECT_EQ(AdminGet("state").substr(0, 4), "200 ");
}

// Only whoever holds the service's token, the user who started it, may use the admin endpoint. A
// call without it or with another is refused: it shows nothing of what the service received (a
// sign-in's password, a ticket), and plants no fault and no account.
TEST_F(AdminTest, RefusesCallsWithoutTheServicesToken) {
  Post("/login?", "servicename=writer&silent=true&LOGIN_ID=ann%40tavo.example&PASSWORD=" + std::string(kPassword),
       std::string(defaults::kAccountsHost));
  Writer("writer.getDocuments");
  const std::string token = server_->AdminToken();
  std::string changed = token;
  // The last character is always changed to one that differs from it, so the token keeps its
  // length but no longer matches.
  changed.back() = changed.back() == '0' ? '1' : '0';
  const struct {
    const char* what;
    httplib::Headers headers;
  } cases[] = {
      {"no token", {}},
      {"an empty one", Token("")},
      {"another one", Token(changed)},
      {"the token cut short", Token(token.substr(0, token.size() - 1))},
      {"the token and more", Token(token + "0")},
      {"the token in another header", {{"Authorization", token}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* call : {"requests", "state"}) {
      const std::string answer = AdminGet(call, c.headers);
      EXPECT_TRUE(answer.starts_with("403 ")) << answer;
      // A refused answer carries none of what was received: the password from the sign-in, the
      // ticket, or the name of the API call.
      for (const std::string& secret : {std::string(kPassword), ticket_, std::string("getDocuments")})
        EXPECT_EQ(answer.find(secret), std::string::npos) << answer;
    }
    for (const char* call : {"fault?match=getDocuments&kind=error-code&code=1890",
                             "account?email=eve%40tavo.example&password=Planted-1"})
      EXPECT_EQ(Admin(call, c.headers).substr(0, 4), "403 ");
    // An empty error code shows that no fault was planted by the refused call.
    EXPECT_EQ(Text(Writer("writer.getDocuments"), "//errorCode"), "");
  }
  const auto secrets = server_->Secrets();
  // Secrets holds the accounts' passwords, so a planted account would show here.
  EXPECT_EQ(std::find(secrets.begin(), secrets.end(), "Planted-1"), secrets.end());

  // With the token, the same calls are served.
  const std::string requests = AdminGet("requests");
  EXPECT_TRUE(requests.starts_with("200 ")) << requests;
  // With the token, the list holds the API call made earlier.
  EXPECT_NE(requests.find("getDocuments"), std::string::npos) << requests;
  EXPECT_EQ(Admin("fault?match=getDocuments&kind=error-code&code=1890"), "200 ok");
  EXPECT_EQ(Text(Writer("writer.getDocuments"), "//errorCode"), "1890");
}

}  // namespace
}  // namespace tavo::service::test
