// SPDX-License-Identifier: Apache-2.0
#include <nlohmann/json.hpp>

#include "tests/integration/ztreport/DoctorTest.h"
#include "tests/support/Inbox.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/SessionBus.h"

// The checks of configuration, network and server.

namespace zt::test {
namespace {

using testing::AllOf;
using testing::Each;
using testing::HasSubstr;
using testing::MatchesRegex;
using testing::StartsWith;

constexpr const char* kUnsteady =
    " -> check whether the server or the network is slow: the whole response must arrive within "
    "two seconds";
constexpr const char* kCorrect = " -> correct the customer's configuration document";

std::string skipped(const std::string& why) {
  return "warning: skipped: " + why + " -> fix the failed check above";
}

LoopbackResponse status(const std::string& line) {
  return {"HTTP/1.1 " + line + "\r\nContent-Length: 0\r\n\r\n"};
}

class DoctorServerTest : public DoctorTest {
 protected:
  /// The size of the library's request for the version.
  std::size_t versionRequestSize() {
    ReportingServer healthy;
    examine(healthy.configurationUrl());
    const std::string request = healthy.requests().at(1);
    return request.size() - request.find("\r\n\r\n") - 4;
  }

  /// The result of `check` with a server that always misbehaves like this; the command fails.
  std::string found(const std::string& check, RequestKind asked, const LoopbackResponse& answer) {
    _server.setResponse(asked, answer);
    const Diagnosis diagnosis = examine(_server.configurationUrl());
    EXPECT_EQ(diagnosis.status, 1);
    return diagnosis.findings.at(check);
  }

  ReportingServer _server;
  const std::string kOpenIt = " -> open " + _server.configurationUrl() +
                              " in a browser on this machine; it must show the customer's "
                              "configuration document";
};

TEST_F(DoctorServerTest, EveryCheckPassesOnAHealthyMachine) {
  const SessionBus bus;
  program.setVariable("DBUS_SESSION_BUS_ADDRESS=" + bus.address());
  std::filesystem::create_directories(program.storeFolder());
  std::filesystem::permissions(program.storeFolder(), std::filesystem::perms::owner_all);
  const Finished result =
      program.run({"doctor", "--config-url", _server.configurationUrl(), "--app-version", "9"});
  EXPECT_EQ(result.errors, "");
  EXPECT_EQ(result.status, 0);
  const std::size_t space = result.output.find("free space         ") + 19;
  const std::size_t end = result.output.find('\n', space);
  EXPECT_THAT(result.output.substr(space, end - space), MatchesRegex("[0-9]+ [KM]iB"));
  std::string output = result.output;
  output.replace(space, end - space, "SPACE");
  EXPECT_EQ(output,
            "ok       configuration URL  " + _server.configurationUrl() +
                "\nok       name lookup        127.0.0.1 is 127.0.0.1\n"
                "ok       proxy              none: neither http_proxy nor all_proxy is set\n"
                "ok       configuration      read\n"
                "ok       report URL         http://" +
                _server.host() +
                "/soap\n"
                "ok       report name lookup 127.0.0.1 is 127.0.0.1\n"
                "ok       report proxy       none: neither http_proxy nor all_proxy is set\n"
                "ok       version answer     7.3\n"
                "ok       store folder       " +
                program.storeFolder() +
                "\nok       store mode         0700\n"
                "ok       free space         SPACE\n"
                "ok       saved reports      none\n"
                "ok       session bus        available\n"
                "ok       companion          none is running\n"
                "ok       test mode          off\n"
                "ok       helper programs    installed\n");
  EXPECT_EQ(program.fileCount(), 0U);
  const auto requests = _server.requests();
  ASSERT_EQ(requests.size(), 2U);
  EXPECT_EQ(kindOf(requests[0]), RequestKind::Configuration);
  EXPECT_EQ(kindOf(requests[1]), RequestKind::Version);
}

TEST_F(DoctorServerTest, ItsJsonSaysTheSame) {
  const Finished result =
      program.run({"doctor", "--config-url", _server.configurationUrl(), "--json"});
  EXPECT_EQ(result.errors, "");
  EXPECT_EQ(result.status, 0);
  const auto checks = nlohmann::json::parse(result.output).at("checks");
  const Diagnosis diagnosis = examine(_server.configurationUrl());
  ASSERT_EQ(checks.size(), diagnosis.findings.size());
  for (const auto& check : checks) {
    const std::string name = check.at("check");
    if (name == "free space") continue;  // may change between the two runs
    std::string text =
        check.at("state").get<std::string>() + ": " + check.at("reason").get<std::string>();
    if (check.contains("remedy")) text += " -> " + check.at("remedy").get<std::string>();
    EXPECT_EQ(text, diagnosis.findings.at(name));
    EXPECT_EQ(check.contains("remedy"), check.at("state") != "ok") << name;
  }
  EXPECT_EQ(checks[0].at("check"), "configuration URL");
  EXPECT_EQ(checks.back().at("check"), "helper programs");
}

TEST_F(DoctorServerTest, AcceptsACustomerInPlaceOfAUrl) {
  Inbox inbox;
  program.setVariable("http_proxy=" + inbox.url());
  const Finished result = program.run({"doctor", "--customer", "Norvantel"});
  EXPECT_EQ(result.status, 0);
  EXPECT_THAT(result.output, AllOf(StartsWith("ok       configuration URL  "
                                              "http://config.kelvane.example/reporting/"
                                              "norvantel.xml\n"),
                                   HasSubstr("\nok       configuration      read\n")));
  EXPECT_TRUE(inbox.reports().empty());
  EXPECT_EQ(program.run({"doctor", "--customer", "Nobody"}).status, 2);
  EXPECT_EQ(program.run({"doctor"}).status, 2);
}

TEST_F(DoctorServerTest, FindsAConfigurationUrlThatCannotBeUsed) {
  const std::string remedy =
      " is not an http or https URL -> give a complete URL, such as "
      "http://127.0.0.1:8025/reporting/kelvane.xml";
  const std::pair<const char*, std::string> rows[] = {
      {"", "failed: empty -> give one with --config-url"},
      {"ftp://127.0.0.1/", "failed: ftp://127.0.0.1/" + remedy},
      {"127.0.0.1/x.xml", "failed: 127.0.0.1/x.xml" + remedy},
      {"http://", "failed: http://" + remedy},
      {"\x1b[31m", "failed: \\x1b[31m" + remedy},
  };
  for (const auto& [url, finding] : rows) {
    const Diagnosis diagnosis = examine(url);
    EXPECT_EQ(diagnosis.status, 1);
    EXPECT_EQ(diagnosis.findings.at("configuration URL"), finding);
    for (const char* check : {"name lookup", "proxy", "configuration"}) {
      EXPECT_EQ(diagnosis.findings.at(check), skipped("the configuration URL cannot be used"));
    }
    EXPECT_EQ(diagnosis.findings.at("report URL"), skipped("there is no configuration"));
    EXPECT_EQ(diagnosis.findings.at("version answer"), skipped("there is no report URL"));
    EXPECT_EQ(diagnosis.findings.at("test mode"), skipped("no document could be created"));
    EXPECT_EQ(diagnosis.findings.at("saved reports"), "ok: none");
  }
}

TEST_F(DoctorServerTest, ShowsNoPassword) {
  program.setVariable("http_proxy=http://me:secret@127.0.0.1:1");
  const Finished result =
      program.run({"doctor", "--config-url", "http://alice:hidden@127.0.0.1:1/kelvane.xml"});
  EXPECT_THAT(result.output, StartsWith("ok       configuration URL  http://127.0.0.1:1/"));
  for (const char* secret : {"secret", "hidden", "alice", "me:"}) {
    EXPECT_THAT(result.output, testing::Not(HasSubstr(secret)));
  }
}

TEST_F(DoctorServerTest, FindsAHostWithoutAnAddress) {
  const Diagnosis diagnosis = examine("http://nowhere.invalid/kelvane.xml");
  EXPECT_EQ(diagnosis.status, 1);
  EXPECT_THAT(diagnosis.findings.at("name lookup"),
              MatchesRegex("failed: nowhere.invalid: ([A-Z][A-Za-z ]+|no response within two "
                           "seconds) -> check the name, and that this machine can resolve names "
                           "\\(resolv.conf\\)"));
  EXPECT_THAT(diagnosis.findings.at("configuration"), StartsWith("failed: "));
}

TEST_F(DoctorServerTest, NamesTheProxyAndTheVariableThatSelectsIt) {
  const Inbox inbox;
  const std::string url = "http://config.kelvane.example/reporting/kelvane.xml";
  program.setVariable("http_proxy=" + inbox.url());
  Diagnosis diagnosis = examine(url);
  EXPECT_EQ(diagnosis.status, 0);
  EXPECT_EQ(diagnosis.findings.at("proxy"), "ok: " + inbox.url() + "/ because of http_proxy");
  EXPECT_EQ(diagnosis.findings.at("name lookup"), "ok: 127.0.0.1 (the proxy) is 127.0.0.1");

  program.setVariable("no_proxy=.kelvane.example");
  diagnosis = examine(url);
  EXPECT_EQ(diagnosis.status, 1);
  EXPECT_EQ(diagnosis.findings.at("proxy"), "ok: none: no_proxy names config.kelvane.example");
  EXPECT_THAT(diagnosis.findings.at("name lookup"), StartsWith("failed: config.kelvane.example: "));
}

TEST_F(DoctorServerTest, FindsAProxyThatCannotBeReached) {
  program.setVariable("all_proxy=127.0.0.1:1");
  const Diagnosis diagnosis = examine("http://config.kelvane.example/kelvane.xml");
  EXPECT_EQ(diagnosis.status, 1);
  EXPECT_THAT(diagnosis.findings.at("proxy"),
              MatchesRegex("failed: http://127.0.0.1:1/ because of all_proxy: Failed to connect to "
                           "127.0.0.1 port 1 .* -> start the proxy, unset all_proxy, or name "
                           "config.kelvane.example in no_proxy"));
  EXPECT_THAT(diagnosis.findings.at("configuration"), StartsWith("failed: Failed to connect"));
}

TEST_F(DoctorServerTest, FindsAProxyVariableThatCannotBeUsed) {
  program.setVariable("HTTP_PROXY=http://127.0.0.1:1");
  Diagnosis diagnosis = examine(_server.configurationUrl());
  EXPECT_EQ(diagnosis.status, 0);
  EXPECT_EQ(diagnosis.findings.at("proxy"),
            "warning: none: HTTP_PROXY is set, but http uses only http_proxy -> set http_proxy if "
            "you need the proxy");

  program.setVariable("http_proxy=http://[");
  diagnosis = examine(kUnreachable);
  EXPECT_EQ(diagnosis.findings.at("proxy"),
            "failed: http_proxy is not a proxy URL -> set it to a URL such as "
            "http://127.0.0.1:3128, or unset it");
  EXPECT_EQ(diagnosis.findings.at("name lookup"), skipped("the proxy's URL cannot be used"));
}

TEST_F(DoctorServerTest, SaysWhyNoConfigurationIsRead) {
  const std::pair<LoopbackResponse, std::string> rows[] = {
      {status("404 Not Found"),
       "the server responds with status 404: it has nothing at this URL -> correct the path of the "
       "URL"},
      {status("418 I'm a teapot"), "the server responds with status 418" + kOpenIt},
      {success("garbage"),
       "the response is not XML (line 1, column 1: Start tag expected, '<' not found)" + kOpenIt},
      {success("<a>\n<b>\xE4</b></a>"),
       "the response is not XML (line 2, column 4: a byte that is not UTF-8)" + kOpenIt},
      {success(""), "the response is not XML (line 1, column 1: Document is empty)" + kOpenIt},
      {{"", LoopbackResponse::Then::Close}, "Empty reply from server" + kOpenIt},
      {{"", LoopbackResponse::Then::Hang}, "no response within two seconds" + kOpenIt},
  };
  for (const auto& [answer, finding] : rows) {
    EXPECT_EQ(found("configuration", RequestKind::Configuration, answer), "failed: " + finding);
  }
  EXPECT_THAT(examine(kUnreachable).findings.at("configuration"),
              StartsWith("failed: Failed to connect to 127.0.0.1 port 1 "));
}

// A failed request was once "status 503" and no more.
TEST_F(DoctorServerTest, SaysWhatAStatusMeans) {
  const std::string login =
      " -> if you have a user name and a password for it, put them in the URL: "
      "http://USER:PASSWORD@HOST/...";
  const std::pair<LoopbackResponse, std::string> rows[] = {
      {status("401 Unauthorized"), "401: it asks for a user name and a password" + login},
      {status("403 Forbidden"), "403: it refuses access" + login},
      {status("404 Not Found"), "404: it has nothing at this URL -> correct the path of the URL"},
      {status("405 Method Not Allowed"),
       "405: it accepts no POST at this URL -> correct the path of the URL"},
      {status("407 Proxy Authentication Required"),
       "407: the proxy asks for a user name and a password -> put them in the variable that "
       "selects the proxy: http://USER:PASSWORD@PROXY:PORT"},
      {status("413 Content Too Large"),
       "413: a request of " + std::to_string(versionRequestSize()) +
           " bytes is too large for it -> raise the limit for requests of the server, or of the "
           "proxy in front of it"},
      {status("500 Internal Server Error"), "500 -> look for the reason in the server's log"},
      {status("503 Service Unavailable"),
       "503: it is not available now -> wait until the server is available again"},
      {status("503 Service Unavailable\r\nRetry-After: 120"),
       "503: it is not available now; try again after 120 s -> wait until the server is available "
       "again"},
  };
  for (const auto& [answer, finding] : rows) {
    EXPECT_EQ(found("version answer", RequestKind::Version, answer),
              "failed: the server responds with status " + finding);
  }
}

TEST_F(DoctorServerTest, SaysWhereARequestWasRedirectedTo) {
  const auto redirect = [](const std::string& url) {
    return status("302 Found\r\nLocation: " + url);
  };
  const LoopbackServer login([](const std::string& request) {
    return request.starts_with("GET /first ") ? status("301 Moved\r\nLocation: /login")
                                              : success("<html><p>Log in</html>");
  });
  const LoopbackServer loop(
      [](const std::string& /*request*/) { return status("308 Again\r\nLocation: /again"); });
  const std::pair<std::string, std::string> rows[] = {
      {login.url("/first"),
       "the response is not XML (line 1, column 16: Opening and ending tag mismatch: p line 1 and "
       "html) (redirected to " +
           login.url("/first") + ", then to " + login.url("/login") + ")"},
      {"ftp://127.0.0.1/x",
       "the redirect to ftp://127.0.0.1/x is not followed: it is not an http or https URL"},
      {"http://ada:secret@" + login.host() + "/login",
       "the redirect to " + login.url("/login") +
           " is not followed: it contains a user name or password"},
  };
  for (const auto& [url, reason] : rows) {
    EXPECT_EQ(found("configuration", RequestKind::Configuration, redirect(url)),
              "failed: " + reason + kOpenIt);
  }
  EXPECT_THAT(found("configuration", RequestKind::Configuration, redirect(loop.url("/"))),
              HasSubstr(" is not followed: it is the sixth (redirected to " + loop.url("/")));
}

// The user name of the address itself was taken for one that the redirect contains.
TEST_F(DoctorServerTest, FollowsARedirectRelativeToAnAddressWithAUserName) {
  const LoopbackServer server([](const std::string& request) {
    return request.starts_with("GET /first ") ? status("302 Found\r\nLocation: /second")
                                              : status("404 Not Found");
  });
  const Diagnosis diagnosis = examine("http://ada:secret@" + server.host() + "/first");
  EXPECT_THAT(diagnosis.findings.at("configuration"),
              StartsWith("failed: the server responds with status 404: it has nothing at this URL "
                         "(redirected to " +
                         server.url("/second") + ")"));
  EXPECT_THAT(server.requests(), Each(HasSubstr("\r\nAuthorization: Basic ")));
}

TEST_F(DoctorServerTest, SaysThatAProxyAsksForALogin) {
  const LoopbackServer proxy([](const std::string& /*request*/) {
    return status("407 Proxy Authentication Required\r\nProxy-Authenticate: Basic realm=\"p\"");
  });
  program.setVariable("all_proxy=" + proxy.url(""));
  for (const char* url :
       {"http://config.kelvane.example/k.xml", "https://config.kelvane.example/k.xml"}) {
    EXPECT_THAT(examine(url).findings.at("configuration"),
                StartsWith("failed: the server responds with status 407: the proxy asks for a "
                           "user name and a password -> "));
  }
}

TEST_F(DoctorServerTest, ExaminesTheWayToTheReportUrlToo) {
  _server.setResponse(
      RequestKind::Configuration,
      success("<c><defSOAP>http://reports.kelvane.example/soap</defSOAP>"
              "<defTestSOAP>http://reports.kelvane.example/soap-test</defTestSOAP></c>"));
  Diagnosis diagnosis = examine(_server.configurationUrl());
  EXPECT_EQ(diagnosis.findings.at("name lookup"), "ok: 127.0.0.1 is 127.0.0.1");
  EXPECT_THAT(diagnosis.findings.at("report name lookup"),
              StartsWith("failed: reports.kelvane.example: "));

  program.setVariable("http_proxy=http://127.0.0.1:1");
  program.setVariable("no_proxy=127.0.0.1");
  diagnosis = examine(_server.configurationUrl());
  EXPECT_EQ(diagnosis.findings.at("proxy"), "ok: none: no_proxy names 127.0.0.1");
  EXPECT_THAT(diagnosis.findings.at("report proxy"),
              StartsWith("failed: http://127.0.0.1:1/ because of http_proxy: Failed to connect "));

  diagnosis = examine(kUnreachable);
  for (const char* check : {"report name lookup", "report proxy"}) {
    EXPECT_EQ(diagnosis.findings.at(check), skipped("there is no report URL"));
  }
}

TEST_F(DoctorServerTest, WhenQuietPrintsOnlyWhatFailed) {
  const Finished healthy =
      program.run({"doctor", "--config-url", _server.configurationUrl(), "--quiet"});
  EXPECT_EQ(healthy, done(""));
  const Finished result = program.run({"doctor", "--config-url", kUnreachable, "--quiet"});
  EXPECT_EQ(result.status, 1);
  EXPECT_THAT(result.output, MatchesRegex("failed   configuration      [^\n]*\n"));
}

TEST_F(DoctorServerTest, FindsAConfigurationWithoutAUsableReportUrl) {
  for (const char* body : {"<c/>", "<c><defSOAP/></c>", "<c><defSOAP> \n </defSOAP></c>",
                           "<c><d><defSOAP>http://127.0.0.1/</defSOAP></d></c>"}) {
    EXPECT_EQ(found("configuration", RequestKind::Configuration, success(body)),
              "failed: the configuration names no report URL: its root element has no <defSOAP> "
              "element with text -> add the URL to the customer's configuration document")
        << body;
  }
  EXPECT_EQ(
      found("report URL", RequestKind::Configuration, success("<c><defSOAP>soap</defSOAP></c>")),
      std::string("failed: soap is not an http or https URL") + kCorrect);
  EXPECT_EQ(found("report URL", RequestKind::Configuration,
                  success("<c><defSOAP>http://127.0.0.1:1/soap</defSOAP></c>")),
            std::string("warning: http://127.0.0.1:1/soap, but none for test mode") + kCorrect);
}

TEST_F(DoctorServerTest, FindsAServerThatRespondsOnlyToTheSecondRequest) {
  const struct {
    RequestKind once;
    const char* check;
    const char* reason;
  } rows[] = {
      {RequestKind::Configuration, "configuration", "read only at the second request"},
      {RequestKind::Version, "version answer", "received only at the second request"},
  };
  for (const auto& row : rows) {
    ReportingServer server;
    server.setResponseOnce(row.once, status("500 Later"));
    const Diagnosis diagnosis = examine(server.configurationUrl());
    EXPECT_EQ(diagnosis.status, 1);
    EXPECT_EQ(diagnosis.findings.at(row.check), std::string("failed: ") + row.reason + kUnsteady);
  }
}

TEST_F(DoctorServerTest, SaysWhyThereIsNoVersion) {
  const std::string url = "http://" + _server.host() + "/soap";
  const std::string unreachable = " -> check that the server at " + url +
                                  " is running, and that no firewall blocks this machine";
  const std::string noVersion =
      "the response is not a <versioninfo> element with text -> check that " + url +
      " is a reporting server";
  const std::pair<LoopbackResponse, std::string> rows[] = {
      {success("hello"),
       "the response is not XML (line 1, column 1: Start tag expected, '<' not found)" +
           unreachable},
      {{"", LoopbackResponse::Then::Reset}, "Recv failure: Connection reset by peer" + unreachable},
      {success("<v><versioninfo>7</versioninfo></v>"), noVersion},
      {success("<versioninfo> </versioninfo>"), noVersion},
  };
  for (const auto& [answer, finding] : rows) {
    EXPECT_EQ(found("version answer", RequestKind::Version, answer), "failed: " + finding);
  }
}

TEST_F(DoctorServerTest, RepeatsTheRequestOfTheLibrary) {
  _server.setResponse(RequestKind::Version, status("503 No"));
  examine(_server.configurationUrl());
  _server.setResponse(RequestKind::Configuration, status("404 No"));
  examine(_server.configurationUrl());
  const auto requests = _server.requests();
  ASSERT_EQ(requests.size(), 5U);
  EXPECT_EQ(kindOf(requests[1]), RequestKind::Version);
  EXPECT_EQ(requests[1], requests[2]);
  EXPECT_EQ(kindOf(requests[3]), RequestKind::Configuration);
  EXPECT_EQ(requests[3], requests[4]);
}

}  // namespace
}  // namespace zt::test
