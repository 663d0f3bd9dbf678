// SPDX-License-Identifier: Apache-2.0
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/unit/platform/http/CurlHttpTransportFixture.h"

// URLs and redirects that try to make the library reveal or send what it must not.

namespace {

using testing::AllOf;
using testing::Each;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::SizeIs;
using testing::StartsWith;
using zt::HttpHeader;
using zt::test::LoopbackResponse;
using zt::test::LoopbackServer;
using zt::test::ok;
using zt::test::redirect;

constexpr const char* kAuthorization = "Authorization: ";

class CurlHttpTransportHostile : public zt::test::CurlHttpTransportFixture {
 protected:
  static std::string withUser(const LoopbackServer& server, std::string_view path) {
    return "http://user:password@" + server.host() + std::string(path);
  }
};

// Credentials.

TEST_F(CurlHttpTransportHostile, CredentialsOfAnAddressGoToItsServerAlone) {
  LoopbackServer other({ok("there")});
  LoopbackServer server({redirect("302 Found", other.url("/"))});
  EXPECT_EQ(get(withUser(server, "/")).body, "there");
  // "user:password" in Base64
  EXPECT_THAT(server.requests(),
              ElementsAre(HasSubstr("\r\nAuthorization: Basic dXNlcjpwYXNzd29yZA==\r\n")));
  EXPECT_THAT(other.requests(), ElementsAre(Not(HasSubstr(kAuthorization))));
}

// A relative redirect of a URL with a password was never followed: libcurl writes the password into
// the new URL, which then looked like one that the server had made up.
TEST_F(CurlHttpTransportHostile, CredentialsOfAnAddressStayWithItsServer) {
  LoopbackServer server({redirect("302 Found", "/there"), ok("there")});
  const zt::HttpResponse response = get("http://us%20er:p%40ss@" + server.host() + "/");
  EXPECT_EQ(response.body, "there") << response.message;
  EXPECT_EQ(response.url, server.url("/there"));
  // "us er:p@ss" in Base64
  EXPECT_THAT(server.requests(), Each(HasSubstr("\r\nAuthorization: Basic dXMgZXI6cEBzcw==\r\n")));
}

TEST_F(CurlHttpTransportHostile, CredentialsOfAnAddressGoToNoOtherNameOfItsServer) {
  LoopbackServer server([](const std::string& request) {
    const bool isFirst = request.starts_with("GET /first ");
    const std::string port = request.substr(request.find("127.0.0.1:") + 10, 5);
    return isFirst ? redirect("302 Found", "http://localhost:" + port + "/second") : ok("there");
  });
  EXPECT_EQ(get(withUser(server, "/first")).body, "there");
  EXPECT_THAT(server.requests(),
              ElementsAre(HasSubstr(kAuthorization),
                          AllOf(StartsWith("GET /second "), Not(HasSubstr(kAuthorization)))));
}

// libcurl adds the user name of an address to a redirect that is relative to it. Such a redirect
// was treated as one that brings its own, and was not followed.
TEST_F(CurlHttpTransportHostile, ARelativeRedirectKeepsTheCredentialsOfTheAddress) {
  for (const char* user : {"user:password@", "user@", ":password@", "us%40er:pass%2Fword@"}) {
    LoopbackServer server([](const std::string& request) {
      return request.find(" /first ") < request.find('\r') ? redirect("302 Found", "/second")
                                                           : ok("there");
    });
    const std::string url = "http://" + std::string(user) + server.host() + "/first";
    EXPECT_EQ(get(url).body, "there") << user;
    EXPECT_EQ(post(url, "body").body, "there") << user;
    EXPECT_THAT(server.requests(), AllOf(SizeIs(4), Each(HasSubstr(kAuthorization)))) << user;
  }
}

TEST_F(CurlHttpTransportHostile, ARedirectCannotLogInAnywhere) {
  for (const char* status : {"302 Found", "307 Temporary Redirect", "308 Permanent Redirect"}) {
    LoopbackServer other({ok("there")});
    for (const std::string& location :
         {"http://admin:admin@" + other.host() + "/", "http://admin@" + other.host() + "/",
          "//admin:admin@" + other.host() + "/"}) {
      LoopbackServer server({redirect(status, location), redirect(status, location)});
      EXPECT_EQ(get(server.url("/")).status, 0) << status << location;
      EXPECT_EQ(post(server.url("/"), "body").status, 0) << status << location;
    }
    EXPECT_EQ(other.connections(), 0) << status;
  }
}

TEST_F(CurlHttpTransportHostile, AServerThatAsksForCredentialsGetsNone) {
  LoopbackServer server([](const std::string&) {
    return LoopbackResponse{
        "HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Negotiate\r\nWWW-Authenticate: "
        "NTLM\r\nWWW-Authenticate: Basic realm=\"r\"\r\nContent-Length: 0\r\n\r\n"};
  });
  EXPECT_EQ(get(server.url("/")).status, 401);
  EXPECT_THAT(server.requests(), ElementsAre(Not(HasSubstr(kAuthorization))));
}

// Headers.

TEST_F(CurlHttpTransportHostile, AnAddressAddsNoHeader) {
  LoopbackServer server([](const std::string&) { return ok("reached"); });
  for (const char* path : {"/\r\nX-Added: 1", "/\nX-Added: 1", "/\rX-Added: 1",
                           "/ HTTP/1.1\r\nX-Added: 1\r\n\r\n", "/\tX-Added: 1", "/\x01"}) {
    EXPECT_EQ(get(server.url(path)).status, 0) << testing::PrintToString(path);
  }
  EXPECT_EQ(get("http://" + server.host() + "\r\nX-Added: 1/").status, 0);
  EXPECT_EQ(get("http://a\r\nX-Added: 1\r\n:b@" + server.host() + "/").status, 0);
  EXPECT_EQ(server.connections(), 0);

  EXPECT_EQ(get(server.url("/%0d%0aX-Added:%201")).body, "reached");
  EXPECT_THAT(server.requests(), ElementsAre("GET /%0d%0aX-Added:%201 HTTP/1.1\r\nHost: " +
                                             server.host() + "\r\nAccept: */*\r\n\r\n"));
}

TEST_F(CurlHttpTransportHostile, CredentialsOfAnAddressAddNoHeader) {
  LoopbackServer server([](const std::string&) { return ok("reached"); });
  get("http://a%0d%0aX-Added:%201:b@" + server.host() + "/");
  for (const std::string& request : server.requests()) {
    EXPECT_THAT(request, Not(HasSubstr("X-Added")));
  }
}

TEST_F(CurlHttpTransportHostile, ARedirectAddsNoHeader) {
  for (const char* location : {"/there\rX-Added: 1", "/there\tX-Added: 1", "/there%0d%0aX-Added:1",
                               "/there HTTP/1.1\tX-Added: 1"}) {
    LoopbackServer server([location](const std::string& request) {
      return request.starts_with("GET / ") ? redirect("302 Found", location) : ok("there");
    });
    get(server.url("/"));
    for (const std::string& request : server.requests()) {
      EXPECT_THAT(request, Not(HasSubstr("\nX-Added"))) << testing::PrintToString(request);
      EXPECT_THAT(request, Not(HasSubstr("\rX-Added"))) << testing::PrintToString(request);
      EXPECT_THAT(request, Not(HasSubstr("\tX-Added"))) << testing::PrintToString(request);
    }
  }
}

TEST_F(CurlHttpTransportHostile, ABodyThatLooksLikeARequestIsOneBody) {
  LoopbackServer server({ok("taken")});
  const std::string body = "\r\n\r\nPOST /other HTTP/1.1\r\nContent-Length: 0\r\n\r\n0\r\n\r\n";
  const HttpHeader headers[] = {{"Content-Type", "application/xml"}};
  EXPECT_EQ(post(server.url("/"), body, headers).body, "taken");
  EXPECT_THAT(server.requests(),
              ElementsAre("POST / HTTP/1.1\r\nHost: " + server.host() +
                          "\r\nAccept: */*\r\nContent-Type: application/xml\r\nContent-Length: " +
                          std::to_string(body.size()) + "\r\n\r\n" + body));
}

}  // namespace
