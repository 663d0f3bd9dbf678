#include <nlohmann/json.hpp>

#include "tests/integration/ztreport/DoctorTest.h"
#include "tests/support/Inbox.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/SessionBus.h"

// The way to the server, each check in its good and its bad case.

namespace zt::test {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::MatchesRegex;
using testing::StartsWith;

constexpr const char* kUnreachable = "http://127.0.0.1:1/kelvane.xml";
constexpr const char* kUnsteady =
    " -> see whether the server or the way to it is slow: all of an answer has to be there within "
    "two seconds";

LoopbackResponse status(const std::string& line) {
  return {"HTTP/1.1 " + line + "\r\nContent-Length: 0\r\n\r\n"};
}

class DoctorWayTest : public DoctorTest {
 protected:
  std::string inBrowser(const std::string& url) const {
    return " -> open " + url +
           " in a browser on this machine; it has to show the customer's configuration document";
  }
};

TEST_F(DoctorWayTest, AWellMachineIsWellInEveryLine) {
  const SessionBus bus;
  const ReportingServer server;
  program.setVariable("DBUS_SESSION_BUS_ADDRESS=" + bus.address());
  std::filesystem::create_directories(program.storeFolder());
  std::filesystem::permissions(program.storeFolder(), std::filesystem::perms::owner_all);
  const Finished result =
      program.run({"doctor", "--config-url", server.configurationUrl(), "--app-version", "9"});
  EXPECT_EQ(result.errors, "");
  EXPECT_EQ(result.status, 0);
  const std::size_t space = result.output.find("free space         ") + 19;
  const std::size_t end = result.output.find('\n', space);
  EXPECT_THAT(result.output.substr(space, end - space), MatchesRegex("[0-9]+ [KM]iB"));
  std::string output = result.output;
  output.replace(space, end - space, "SPACE");
  const std::string url = "http://" + server.host();
  EXPECT_EQ(output,
            "ok       configuration URL  " + server.configurationUrl() +
                "\n"
                "ok       name lookup        127.0.0.1 is 127.0.0.1\n"
                "ok       proxy              none: neither http_proxy nor all_proxy is set\n"
                "ok       configuration      read\n"
                "ok       report URL         " +
                url +
                "/soap\n"
                "ok       version answer     7.3\n"
                "ok       store folder       " +
                program.storeFolder() +
                "\n"
                "ok       store mode         0700\n"
                "ok       free space         SPACE\n"
                "ok       saved reports      none\n"
                "ok       session bus        there\n"
                "ok       companion          none runs\n"
                "ok       test mode          off\n");
  EXPECT_EQ(program.fileCount(), 0U);
  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 2U);
  EXPECT_EQ(kindOf(requests[0]), RequestKind::Configuration);
  EXPECT_EQ(kindOf(requests[1]), RequestKind::Version);
}

TEST_F(DoctorWayTest, ItsJsonSaysTheSame) {
  const ReportingServer server;
  const Finished result =
      program.run({"doctor", "--config-url", server.configurationUrl(), "--json"});
  EXPECT_EQ(result.errors, "");
  EXPECT_EQ(result.status, 0);
  const auto checks = nlohmann::json::parse(result.output).at("checks");
  const Diagnosis diagnosis = examine(server.configurationUrl());
  ASSERT_EQ(checks.size(), diagnosis.findings.size());
  for (const auto& check : checks) {
    const std::string name = check.at("check");
    if (name == "free space") continue;  // changes while we look
    std::string text =
        check.at("state").get<std::string>() + ": " + check.at("reason").get<std::string>();
    if (check.contains("remedy")) text += " -> " + check.at("remedy").get<std::string>();
    EXPECT_EQ(text, diagnosis.findings.at(name));
    EXPECT_EQ(check.contains("remedy"), check.at("state") != "ok") << name;
  }
  EXPECT_EQ(checks[0].at("check"), "configuration URL");
  EXPECT_EQ(checks[12].at("check"), "test mode");
}

TEST_F(DoctorWayTest, TakesACustomerForAUrl) {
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

TEST_F(DoctorWayTest, FindsAConfigurationUrlThatCannotBeUsed) {
  const std::string remedy =
      " -> give a whole one, such as http://127.0.0.1:8025/reporting/kelvane.xml";
  const std::pair<const char*, std::string> rows[] = {
      {"", "failed: empty -> give one with --config-url"},
      {"ftp://127.0.0.1/", "failed: ftp://127.0.0.1/ is no http or https URL" + remedy},
      {"127.0.0.1/x.xml", "failed: 127.0.0.1/x.xml is no http or https URL" + remedy},
      {"http://", "failed: http:// is no http or https URL" + remedy},
      {"\x1b[31m", "failed: \\x1b[31m is no http or https URL" + remedy},
  };
  for (const auto& [url, finding] : rows) {
    const Diagnosis diagnosis = examine(url);
    EXPECT_EQ(diagnosis.status, 1);
    EXPECT_EQ(diagnosis.findings.at("configuration URL"), finding);
    for (const char* check : {"name lookup", "proxy", "configuration"}) {
      EXPECT_EQ(diagnosis.findings.at(check),
                "warning: skipped: the configuration URL cannot be used -> mend what failed above");
    }
    EXPECT_EQ(diagnosis.findings.at("report URL"),
              "warning: skipped: there is no configuration -> mend what failed above");
    EXPECT_EQ(diagnosis.findings.at("version answer"),
              "warning: skipped: there is no report URL -> mend what failed above");
    EXPECT_EQ(diagnosis.findings.at("test mode"),
              "warning: skipped: there is no document to see it in -> mend what failed above");
    EXPECT_EQ(diagnosis.findings.at("saved reports"), "ok: none");
  }
}

TEST_F(DoctorWayTest, ShowsNoPassword) {
  program.setVariable("http_proxy=http://me:secret@127.0.0.1:1");
  const Finished result =
      program.run({"doctor", "--config-url", "http://you:hidden@127.0.0.1:1/kelvane.xml"});
  EXPECT_THAT(result.output, StartsWith("ok       configuration URL  http://127.0.0.1:1/"));
  for (const char* secret : {"secret", "hidden", "you", "me:"}) {
    EXPECT_THAT(result.output, testing::Not(HasSubstr(secret)));
  }
}

TEST_F(DoctorWayTest, FindsAHostWithoutAnAddress) {
  const Diagnosis diagnosis = examine("http://nowhere.invalid/kelvane.xml");
  EXPECT_EQ(diagnosis.status, 1);
  EXPECT_THAT(diagnosis.findings.at("name lookup"),
              MatchesRegex("failed: nowhere.invalid: ([A-Z][A-Za-z ]+|no answer within two seconds)"
                           " -> see whether the name is right, and whether this machine can look "
                           "up names \\(resolv.conf\\)"));
  EXPECT_THAT(diagnosis.findings.at("configuration"), StartsWith("failed: "));
}

TEST_F(DoctorWayTest, TellsWhichProxyIsUsedAndWhy) {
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

TEST_F(DoctorWayTest, FindsAProxyThatIsNotThere) {
  program.setVariable("all_proxy=127.0.0.1:1");
  const Diagnosis diagnosis = examine("http://config.kelvane.example/kelvane.xml");
  EXPECT_EQ(diagnosis.status, 1);
  EXPECT_THAT(diagnosis.findings.at("proxy"),
              MatchesRegex("failed: http://127.0.0.1:1/ because of all_proxy: Failed to connect to "
                           "127.0.0.1 port 1 .* -> start the proxy, unset all_proxy, or name "
                           "config.kelvane.example in no_proxy"));
  EXPECT_THAT(diagnosis.findings.at("configuration"), StartsWith("failed: Failed to connect"));
}

TEST_F(DoctorWayTest, FindsAProxyThatIsNoUrl) {
  program.setVariable("http_proxy=http://[");
  const Diagnosis diagnosis = examine(kUnreachable);
  EXPECT_EQ(diagnosis.findings.at("proxy"),
            "failed: http_proxy is no URL of a proxy -> set it to one, such as "
            "http://127.0.0.1:3128, or unset it");
  EXPECT_EQ(diagnosis.findings.at("name lookup"),
            "warning: skipped: the proxy's URL cannot be used -> mend what failed above");
}

TEST_F(DoctorWayTest, FindsAProxyInCapitals) {
  const ReportingServer server;
  program.setVariable("HTTP_PROXY=http://127.0.0.1:1");
  const Diagnosis diagnosis = examine(server.configurationUrl());
  EXPECT_EQ(diagnosis.status, 0);
  EXPECT_EQ(diagnosis.findings.at("proxy"),
            "warning: none: HTTP_PROXY is set, but for http only http_proxy counts -> set "
            "http_proxy if the proxy is wanted");
}

TEST_F(DoctorWayTest, SaysWhyNoConfigurationIsRead) {
  const std::pair<LoopbackResponse, std::string> rows[] = {
      {status("404 Not Found"), "failed: the server answers with status 404"},
      {status("503 Service Unavailable"), "failed: the server answers with status 503"},
      {success("garbage"),
       "failed: the answer is no XML (line 1, column 1: Start tag expected, "
       "'<' not found)"},
      {success("<a>\n<b>\xE4</b></a>"),
       "failed: the answer is no XML (line 2, column 4: a byte that is not UTF-8)"},
      {success(""), "failed: the answer is no XML (line 1, column 1: Document is empty)"},
      {{"", LoopbackResponse::Then::Close}, "failed: Empty reply from server"},
      {{"", LoopbackResponse::Then::Hang}, "failed: no answer within two seconds"},
  };
  for (const auto& [answer, finding] : rows) {
    ReportingServer server;
    server.setResponse(RequestKind::Configuration, answer);
    const Diagnosis diagnosis = examine(server.configurationUrl());
    EXPECT_EQ(diagnosis.status, 1);
    EXPECT_EQ(diagnosis.findings.at("configuration"),
              finding + inBrowser(server.configurationUrl()));
    EXPECT_EQ(diagnosis.findings.at("report URL"),
              "warning: skipped: there is no configuration -> mend what failed above");
  }
  EXPECT_THAT(examine(kUnreachable).findings.at("configuration"),
              StartsWith("failed: Failed to connect to 127.0.0.1 port 1 "));
}

TEST_F(DoctorWayTest, FindsAConfigurationWithoutAReportUrl) {
  for (const char* body : {"<c/>", "<c><defSOAP/></c>", "<c><defSOAP> \n </defSOAP></c>",
                           "<c><d><defSOAP>http://127.0.0.1/</defSOAP></d></c>"}) {
    ReportingServer server;
    server.setResponse(RequestKind::Configuration, success(body));
    const Diagnosis diagnosis = examine(server.configurationUrl());
    EXPECT_EQ(diagnosis.status, 1);
    EXPECT_EQ(diagnosis.findings.at("configuration"),
              "failed: the configuration names no report URL: its root element has no <defSOAP> "
              "with a text in it -> have the customer's configuration document completed")
        << body;
  }
}

TEST_F(DoctorWayTest, FindsAServerThatAnswersOnlyNowAndThen) {
  for (const RequestKind once : {RequestKind::Configuration, RequestKind::Version}) {
    ReportingServer server;
    server.setResponseOnce(once, status("500 Later"));
    const Diagnosis diagnosis = examine(server.configurationUrl());
    EXPECT_EQ(diagnosis.status, 1);
    if (once == RequestKind::Configuration) {
      EXPECT_EQ(diagnosis.findings.at("configuration"),
                std::string("failed: read only when it was asked for a second time") + kUnsteady);
    } else {
      EXPECT_EQ(diagnosis.findings.at("version answer"),
                std::string("failed: given only when it was asked for a second time") + kUnsteady);
    }
  }
}

TEST_F(DoctorWayTest, FindsAReportUrlThatCannotBeUsed) {
  const std::pair<const char*, const char*> rows[] = {
      {"<c><defSOAP>soap</defSOAP></c>",
       "failed: soap is no http or https URL -> have the customer's configuration document mended"},
      {"<c><defSOAP>http://127.0.0.1:1/soap</defSOAP></c>",
       "warning: http://127.0.0.1:1/soap, but none for the test mode -> have the customer's "
       "configuration document mended"},
  };
  for (const auto& [body, finding] : rows) {
    ReportingServer server;
    server.setResponse(RequestKind::Configuration, success(body));
    const Diagnosis diagnosis = examine(server.configurationUrl());
    EXPECT_EQ(diagnosis.status, 1);
    EXPECT_EQ(diagnosis.findings.at("configuration"), "ok: read");
    EXPECT_EQ(diagnosis.findings.at("report URL"), finding);
  }
}

TEST_F(DoctorWayTest, SaysWhyThereIsNoVersion) {
  const std::string reach = " runs, and whether a firewall lets this machine through";
  const struct {
    LoopbackResponse answer;
    std::string before;
    std::string after;
  } rows[] = {
      {status("503 No"), "failed: the server answers with status 503 -> see whether the server at ",
       reach},
      {success("hello"),
       "failed: the answer is no XML (line 1, column 1: Start tag expected, '<' not found) -> see "
       "whether the server at ",
       reach},
      {{"", LoopbackResponse::Then::Reset},
       "failed: Recv failure: Connection reset by peer -> see whether the server at ",
       reach},
      {success("<v><versioninfo>7</versioninfo></v>"),
       "failed: the answer is no <versioninfo> with a text in it -> see whether ",
       " is a reporting server"},
      {success("<versioninfo> </versioninfo>"),
       "failed: the answer is no <versioninfo> with a text in it -> see whether ",
       " is a reporting server"},
  };
  for (const auto& row : rows) {
    ReportingServer server;
    server.setResponse(RequestKind::Version, row.answer);
    const Diagnosis diagnosis = examine(server.configurationUrl());
    EXPECT_EQ(diagnosis.status, 1);
    EXPECT_EQ(diagnosis.findings.at("report URL"), "ok: http://" + server.host() + "/soap");
    EXPECT_EQ(diagnosis.findings.at("version answer"),
              row.before + "http://" + server.host() + "/soap" + row.after);
  }
}

TEST_F(DoctorWayTest, AsksASecondTimeAsTheLibraryDoes) {
  ReportingServer server;
  server.setResponse(RequestKind::Version, status("503 No"));
  examine(server.configurationUrl());
  server.setResponse(RequestKind::Configuration, status("404 No"));
  examine(server.configurationUrl());
  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 5U);
  EXPECT_EQ(kindOf(requests[1]), RequestKind::Version);
  EXPECT_EQ(requests[1], requests[2]);
  EXPECT_EQ(kindOf(requests[3]), RequestKind::Configuration);
  EXPECT_EQ(requests[3], requests[4]);
}

}  // namespace
}  // namespace zt::test
