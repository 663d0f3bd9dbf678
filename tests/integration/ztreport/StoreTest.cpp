// SPDX-License-Identifier: Apache-2.0
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/integration/ztreport/ReportProgram.h"
#include "tests/support/Inbox.h"

namespace zt::test {
namespace {

using nlohmann::json;

/// The commands save and resend.
class StoreTest : public testing::Test {
 protected:
  Finished save(const std::vector<std::string>& options = {}) const {
    std::vector<std::string> arguments{"save", _file};
    arguments.insert(arguments.end(), options.begin(), options.end());
    return program.run(arguments);
  }
  Finished resend(const Inbox& inbox, const std::string& option = "--app-name=ztreport") const {
    return program.run({"resend", "--config-url", inbox.configurationUrl(), option});
  }
  /// Everything is sent.
  void expectResent(const Inbox& inbox, const std::string& output) const {
    EXPECT_EQ(resend(inbox), done(output));
  }
  /// Something is left, because `file` of the store was not sent.
  void expectStopped(const Inbox& inbox, const std::string& output, const std::string& file,
                     const std::string& reason) const {
    EXPECT_EQ(resend(inbox),
              (Finished{1, output,
                        "ztreport: " + program.storeFolder() + "/" + file + ": " + reason + "\n"}));
  }
  const std::string& file() const { return _file; }

  ReportProgram program;

 private:
  std::string _file = program.write("report.json", describedFlatReport());
};

TEST_F(StoreTest, SavesTheRenderedReport) {
  const Finished result = save();
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.errors, "");
  const auto names = program.stored();
  ASSERT_EQ(names.size(), 1U);
  const std::string path = program.storeFolder() + "/" + names.front();
  EXPECT_EQ(result.output, path + "\n");
  const std::string text = contentOf(path);
  EXPECT_EQ(names.front(), reportIdOf(text) + ".ztr");
  EXPECT_EQ(withoutReportId(text), withoutReportId(program.run({"render", file()}).output));
  struct stat status {};
  ASSERT_EQ(::stat(path.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777U, 0600U);
}

TEST_F(StoreTest, IsThatOfTheHost) {
  EXPECT_EQ(save({"--app-name", "Setup of Ä"}).status, 0);
  EXPECT_EQ(program.stored("Setup of Ä").size(), 1U);
  EXPECT_EQ(program.run({"--app-name", "...", "save", file()}).status, 0);
  EXPECT_EQ(program.stored("...").size(), 1U);
  EXPECT_EQ(program.stored().size(), 0U);

  Inbox inbox;
  expectResent(inbox, "0 sent, 0 left\n");
  const Finished other =
      program.run({"resend", "--config-url", inbox.configurationUrl(), "--app-name", "Setup of Ä"});
  EXPECT_EQ(other.output, "1 sent, 0 left\n");
  EXPECT_EQ(program.stored("Setup of Ä").size(), 0U);
  EXPECT_EQ(program.stored("...").size(), 1U);
}

TEST_F(StoreTest, SaysWhenItsFolderCannotBeCreated) {
  program.setDataFolder(program.write("regular", "x") + "/data");
  const Finished expected = refused(3, "the store's folder cannot be created");
  EXPECT_EQ(save(), expected);
  EXPECT_EQ(program.run({"resend", "--customer", "Kelvane"}), expected);
}

TEST_F(StoreTest, SendsUpToTheFirstReportThatIsNotAccepted) {
  for (int i = 0; i < 3; ++i) ASSERT_EQ(save().status, 0);
  std::map<std::string, std::string> saved;  // texts by ID
  for (const std::string& name : program.stored()) {
    const std::string text = contentOf(program.storeFolder() + "/" + name);
    saved[reportIdOf(text)] = text;
  }
  program.write("data/Kelvane/ztreport/reports/notes.txt", "not a report");

  Inbox inbox;
  inbox.behave(R"({"answer": "accept", "scenario": [{"answer": "accept"}, {"answer": "refuse"}]})");
  const Finished stopped = resend(inbox);
  auto reports = inbox.reports();
  ASSERT_EQ(reports.size(), 2U);  // newest first
  EXPECT_EQ(stopped, (Finished{1, "1 sent, 2 left\n",
                               "ztreport: " + program.storeFolder() + "/" + reports[0].reportId +
                                   ".ztr: not sent: " + inbox.url() +
                                   "/soap: the response does not confirm the report\n"}));
  const std::string sent = program.storeFolder() + "/" + reports[1].reportId;
  EXPECT_FALSE(std::filesystem::exists(sent + ".ztr"));

  inbox.clear();
  inbox.behave(R"({"answer": "accept", "scenario": []})");
  expectResent(inbox, "2 sent, 0 left\n");
  reports = inbox.reports();
  ASSERT_EQ(reports.size(), 2U);
  for (const auto& report : reports) {
    EXPECT_TRUE(saved.contains(reportIdOf(inbox.raw(report.number))));
  }
  EXPECT_THAT(program.stored(), testing::ElementsAre("notes.txt"));
  expectResent(inbox, "0 sent, 0 left\n");
}

// It was not said which report was not sent, and why.
TEST_F(StoreTest, SaysWhichReportIsNotSentAndWhy) {
  ASSERT_EQ(save().status, 0);
  const std::string name = program.stored().front();
  const Inbox refusing({"--answer", "error:403"});
  expectStopped(refusing, "0 sent, 1 left\n", name,
                "not sent: " + refusing.url() +
                    "/soap: the server responds with status 403: it refuses access");
  const Finished result =
      program.run({"resend", "--config-url", "http://ada:secret@127.0.0.1:1/kelvane.xml"});
  EXPECT_EQ(result, (Finished{1, "0 sent, 1 left\n", result.errors}));
  EXPECT_THAT(result.errors,
              testing::StartsWith("ztreport: " + program.storeFolder() + "/" + name +
                                  ": not sent: no configuration at http://127.0.0.1:1/kelvane.xml: "
                                  "Failed to connect to 127.0.0.1 "));
  EXPECT_EQ(program.stored().size(), 1U);
}

TEST_F(StoreTest, IsBlockedByAFileThatIsNotXml) {
  Inbox inbox;
  const std::string remedy = "; ztreport store --set-aside can move it out of the way";
  const std::string broken = program.write("data/Kelvane/ztreport/reports/{BROKEN}.ztr",
                                           "<reportData><Datas></reportData>");
  const std::string reason =
      "cannot be sent: line 1, column 20: Opening and ending tag mismatch: Datas line 1 and "
      "reportData";
  expectStopped(inbox, "0 sent, 1 left\n", "{BROKEN}.ztr", reason + remedy);
  EXPECT_EQ(contentOf(broken), "<reportData><Datas></reportData>");

  EXPECT_EQ(json::parse(resend(inbox, "--json").output),
            (json{{"sent", 0},
                  {"left", 1},
                  {"stoppedBy", {{"file", broken}, {"reason", reason + remedy}}}}));
  EXPECT_EQ(resend(inbox, "--quiet").output, "");

  std::filesystem::remove(broken);
  const std::string withArray = program.write("array.json", describedReport());
  ASSERT_EQ(program.run({"save", withArray}).status, 0);
  EXPECT_EQ(resend(inbox).output, "0 sent, 1 left\n");
  EXPECT_EQ(program.stored().size(), 1U);
  EXPECT_EQ(inbox.reports().size(), 0U);
}

TEST_F(StoreTest, SavesAndSendsWithJsonOrNothingAsOutput) {
  const json saved = json::parse(save({"--json"}).output);
  const std::string name = program.stored().front();
  EXPECT_EQ(saved, (json{{"reportId", name.substr(0, name.size() - 4)},
                         {"file", program.storeFolder() + "/" + name}}));
  EXPECT_EQ(save({"--quiet"}), done(""));
  EXPECT_EQ(program.stored().size(), 2U);

  Inbox inbox;
  EXPECT_EQ(json::parse(resend(inbox, "--json").output), (json{{"sent", 2}, {"left", 0}}));
  EXPECT_EQ(resend(inbox, "--quiet"), done(""));
}

}  // namespace
}  // namespace zt::test
