// SPDX-License-Identifier: Apache-2.0
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "tests/integration/ztreport/ReportProgram.h"
#include "tests/support/Inbox.h"
#include "tests/support/LoopbackServer.h"

namespace zt::test {
namespace {

using nlohmann::json;
using testing::AnyOf;
using testing::HasSubstr;
using testing::MatchesRegex;
using testing::Not;

/// A loopback port that records connections and never responds.
class Listener {
 public:
  std::string url() const { return _port.url("/kelvane.xml"); }
  /// Whether there was a connection since the last call.
  bool wasAsked() const {
    pollfd waiting{_port.socket(), POLLIN, 0};
    return ::poll(&waiting, 1, 0) > 0 && _port.accept().isOpen();
  }

 private:
  LoopbackPort _port{LoopbackPort::Listens};
};

class SendTest : public testing::Test {
 protected:
  /// The report is in the store, readable only for its owner. Returns its text.
  std::string expectSaved(const Finished& result, const std::string& reason) const {
    EXPECT_EQ(result.status, 1);
    EXPECT_THAT(result.errors, MatchesRegex("ztreport: not accepted: " + reason + "\n"));
    const auto names = program.stored();
    if (names.size() != 1) {
      ADD_FAILURE() << "files in the store: " << testing::PrintToString(names);
      return "";
    }
    const std::string path = program.storeFolder() + "/" + names.front();
    EXPECT_EQ(result.output, "saved: " + path + "\n");
    const std::string text = contentOf(path);
    EXPECT_EQ(names.front(), reportIdOf(text) + ".ztr");
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777U, 0600U);
    EXPECT_EQ(program.fileCount(), 1U);
    EXPECT_EQ(withoutReportId(text), withoutReportId(rendered()));
    return text;
  }

  std::string rendered() const {
    return program.run({"render", program.write("rendered.json", describedReport())}).output;
  }

  ReportProgram program;
};

TEST_F(SendTest, ConnectsOnlyToSend) {
  const Listener server;
  const std::string file = program.write("report.json", describedReport(server.url()));
  EXPECT_EQ(program.run({"render", file}).status, 0);
  EXPECT_EQ(program.run({"render", "--plain", file}).status, 0);
  EXPECT_EQ(program.run({"save", file}).status, 0);
  EXPECT_FALSE(server.wasAsked());
  EXPECT_EQ(program.run({"send", file}).status, 1);
  EXPECT_TRUE(server.wasAsked());
}

TEST_F(SendTest, DeliversWhatItRenders) {
  Inbox inbox;
  const std::string file = program.write("report.json", describedReport(inbox.configurationUrl()));
  for (const std::string& argument : {file, std::string("-")}) {
    inbox.clear();
    const Finished result = program.run({"send", argument}, {.input = file});
    const auto reports = inbox.reports();
    ASSERT_EQ(reports.size(), 1U);
    const std::string text = inbox.raw(reports[0].number);
    EXPECT_EQ(result, done("accepted: " + reportIdOf(text) + "\n"));
    EXPECT_EQ(withoutReportId(text), withoutReportId(rendered()));
    EXPECT_EQ(program.fileCount(), 0U);
  }
}

TEST_F(SendTest, PrefersTheConfigurationUrlOfTheCommandLine) {
  Inbox inbox;
  const Listener other;
  const std::string file = program.write("report.json", describedReport(other.url()));
  const Finished result = program.run({"send", file, "--config-url", inbox.configurationUrl()});
  EXPECT_EQ(result.status, 0);
  EXPECT_FALSE(other.wasAsked());
  EXPECT_EQ(inbox.reports().size(), 1U);

  const std::string without = program.write("without.json", describedReport());
  EXPECT_EQ(program.run({"send", "--config-url", inbox.configurationUrl(), without}).status, 0);
  EXPECT_EQ(inbox.reports().size(), 2U);
}

TEST_F(SendTest, SavesWhatIsNotConfirmedWithinTwoSeconds) {
  const std::string status = "the server responds with status ";
  const std::string none =
      "no complete response to the report of [0-9]+ bytes, although the server responds now";
  const std::pair<std::string, std::string> rows[] = {
      {"refuse", "the response does not confirm the report"},
      {"garbage", "the response does not confirm the report"},
      {"error:503", status + "503: it is not available now"},
      {"error:404", status + "404: it has nothing at this URL"},
      {"error:413", status + "413: a request of [0-9]+ bytes is too large for it"},
      {"error:500", status + "500"},
      {"drop", none},
      {"truncate", none},
      {"hang", none},
  };
  for (const auto& [answer, reason] : rows) {
    SCOPED_TRACE(answer);
    const ReportProgram fresh;
    program.setDataFolder(fresh.path("data"));
    Inbox inbox({"--answer", answer});
    const std::string file =
        program.write("report.json", describedReport(inbox.configurationUrl()));
    const auto start = std::chrono::steady_clock::now();
    const Finished result = program.run({"send", file});
    const auto duration = std::chrono::steady_clock::now() - start;
    EXPECT_TRUE(answer != "hang" || duration >= std::chrono::milliseconds(1900));
    const std::string text = expectSaved(result, inbox.url() + "/soap: " + reason);
    const auto reports = inbox.reports();
    // libcurl may repeat a request whose reused connection was dropped.
    EXPECT_TRUE(reports.size() == 1 || (answer == "drop" && reports.size() > 1));
    for (const auto& report : reports) EXPECT_EQ(inbox.raw(report.number), text);
  }
}

TEST_F(SendTest, SaysWhyThereIsNoConfiguration) {
  Inbox inbox;
  const std::pair<std::string, std::string> rows[] = {
      {kUnreachable, "Failed to connect to 127.0.0.1 port 1 .*"},
      {inbox.url() + "/nowhere.xml",
       "the server responds with status 404: it has nothing at this URL"},
  };
  for (const auto& [url, reason] : rows) {
    const std::string file = program.write("report.json", describedReport(url));
    expectSaved(program.run({"send", file}), "no configuration at " + url + ": " + reason);
    std::filesystem::remove_all(program.storeFolder());
  }
  EXPECT_EQ(inbox.reports().size(), 0U);
}

// The URLs in the messages once had the user name and the password in them.
TEST_F(SendTest, ShowsNoPassword) {
  ReportingServer server;
  server.setResponse(RequestKind::Report, {"HTTP/1.1 401 No\r\nContent-Length: 0\r\n\r\n"});
  server.setResponse(RequestKind::Configuration, success("<c><defSOAP>http://ada:secret@" +
                                                         server.host() + "/soap</defSOAP></c>"));
  for (const std::string& url : {"http://ada:secret@" + server.host() + "/kelvane.xml",
                                 std::string("http://ada:secret@127.0.0.1:1/kelvane.xml")}) {
    const std::string file = program.write("report.json", describedReport(url));
    for (const char* option : {"--app-name=Setup", "--json", "--quiet"}) {
      const Finished result = program.run({"send", file, option});
      EXPECT_EQ(result.status, 1);
      EXPECT_THAT(result.errors, HasSubstr("http://127.0.0.1:"));
      for (const std::string& text : {result.errors, result.output}) {
        EXPECT_THAT(text, Not(AnyOf(HasSubstr("ada"), HasSubstr("secret"))));
      }
    }
  }
}

TEST_F(SendTest, SaysTheSameAsJsonOrNothing) {
  Inbox inbox;
  const std::string file = program.write("report.json", describedReport(inbox.configurationUrl()));
  json told = json::parse(program.run({"send", file, "--json"}).output);
  EXPECT_EQ(told, (json{{"accepted", true}, {"reportId", reportIdOf(inbox.raw(1))}}));
  EXPECT_EQ(program.run({"send", file, "--quiet"}), done(""));

  inbox.behave(R"({"answer": "refuse"})");
  Finished result = program.run({"send", file, "--json"});
  EXPECT_EQ(result.status, 1);
  const std::string reason = inbox.url() + "/soap: the response does not confirm the report";
  EXPECT_EQ(result.errors, "ztreport: not accepted: " + reason + "\n");
  const std::string id = reportIdOf(inbox.raw(3));
  EXPECT_EQ(json::parse(result.output),
            (json{{"accepted", false},
                  {"reportId", id},
                  {"reason", reason},
                  {"file", program.storeFolder() + "/" + id + ".ztr"}}));
  result = program.run({"send", file, "--quiet"});
  EXPECT_EQ(result, (Finished{1, "", "ztreport: not accepted: " + reason + "\n"}));
}

TEST_F(SendTest, NeedsTheStoreOnlyForAReportThatIsNotAccepted) {
  Inbox inbox;
  const std::string file = program.write("report.json", describedReport(inbox.configurationUrl()));
  program.setDataFolder(program.write("regular", "x") + "/data");
  EXPECT_EQ(program.run({"send", file}).status, 0);
  EXPECT_EQ(inbox.reports().size(), 1U);
  const Finished result = program.run({"send", file, "--config-url", kUnreachable});
  EXPECT_EQ(result, (Finished{3, "", result.errors}));
  EXPECT_THAT(
      result.errors,
      MatchesRegex(std::string("ztreport: not accepted \\(no configuration at ") + kUnreachable +
                   ": .*\\), and not saved: the store's folder cannot be created\n"));
}

}  // namespace
}  // namespace zt::test
