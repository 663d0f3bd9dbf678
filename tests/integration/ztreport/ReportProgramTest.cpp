// SPDX-License-Identifier: Apache-2.0
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "tests/integration/ztreport/ReportProgram.h"
#include "tests/support/Inbox.h"
#include "tests/support/ScopedEnvironment.h"
#include "ztportal/Version.h"
#include "ztportal/ztportal.h"

namespace zt::test {
namespace {

using namespace std::chrono_literals;
using testing::HasSubstr;
using testing::StartsWith;

class ReportProgramTest : public testing::Test {
 protected:
  /// The program fails with this message, prints nothing else and writes no file.
  void expectFailure(const std::vector<std::string>& arguments, int status,
                     const std::string& message, const SubprocessOptions& files = {}) const {
    EXPECT_EQ(program.run(arguments, files), refused(status, message));
    EXPECT_EQ(program.fileCount(), 0U);
  }

  ReportProgram program;
};

/// Removes the IDs, which differ from run to run.
std::string withoutIds(const std::string& text) {
  static const std::regex kId("[{][0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}[}]");
  return std::regex_replace(text, kId, "{ID}");
}

/// The text of `describedReport()` as the library writes it.
std::string writtenReport(bool soap) {
  const ScopedEnvironment zone("TZ", "UTC");
  const ScopedEnvironment locale("LC_ALL", "C");
  const auto document = ZtPortalData::initWithValues(
      nullptr, false, "Kelvane", "{7C1B7F6E-5B0B-4F0E-9C53-0D1B9B8F0A11}", "2.1.77");
  const auto pool =
      document->addPool("CUSTOM", ZtDate(std::chrono::sys_seconds(1795262400s) + 123ms));
  pool->addArray("LIST")->addInteger("COUNT", 7);
  pool->addString("EDITION", "H\u00f6me");
  return withoutIds(document->generateXml(nullptr, soap));
}

TEST_F(ReportProgramTest, RendersTheReport) {
  const std::string file = program.write("report.json", describedReport());
  const struct {
    std::vector<std::string> arguments;
    bool soap;
  } rows[] = {
      {{"render", file}, true},
      {{"render", file, "--plain"}, false},
      {{"render", "--plain", file}, false},
      {{"render", "-"}, true},
      {{"render", "--plain", "-"}, false},
  };
  for (const auto& row : rows) {
    const Finished result = program.run(row.arguments, {.input = file});
    EXPECT_EQ(result.errors, "");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(withoutIds(result.output), writtenReport(row.soap));
  }
  EXPECT_EQ(program.fileCount(), 0U);
}

TEST_F(ReportProgramTest, RendersAsJson) {
  const std::string file = program.write("report.json", describedReport());
  const Finished result = program.run({"render", file, "--plain", "--json"});
  const auto object = nlohmann::json::parse(result.output);
  EXPECT_EQ(withoutIds(object.at("text")), writtenReport(false));
  EXPECT_EQ(object.at("reportId"), reportIdOf(object.at("text").get<std::string>()));
  EXPECT_EQ(program.run({"render", file, "--quiet"}), done(""));
}

TEST_F(ReportProgramTest, RendersNothingWithoutPools) {
  const std::string file = program.write("report.json", "{}");
  EXPECT_EQ(program.run({"render", file}), done(""));
}

TEST_F(ReportProgramTest, AcceptsTheHostsNameBeforeAndAfterTheCommand) {
  const std::string file = program.write("report.json", describedReport());
  const std::vector<std::string> rows[] = {
      {"--app-name", "Setup", "--app-version", "9", "save", file},
      {"save", "--app-name", "Setup", "--app-version", "9", file},
      {"save", file, "--app-name=Setup", "--app-version=9"},
      {"--app-version", "9", "save", file, "--app-name", "Setup"}};
  for (const auto& arguments : rows) EXPECT_EQ(program.run(arguments).status, 0);
  EXPECT_EQ(program.stored("Setup").size(), 4U);
}

// Wrong usage once got only the message of the parser: no word on what was meant, or on the help.
TEST_F(ReportProgramTest, RefusesWrongUsage) {
  const std::string file = program.write("report.json", describedReport());
  const struct {
    std::vector<std::string> arguments;
    const char* message;
    const char* help;  // what to ask --help of
  } rows[] = {
      {{}, "A subcommand is required", ""},
      {{"reder", "x"}, "no such command: reder (did you mean render?)", ""},
      {{"--app-name", "Setup", "Sned"}, "no such command: Sned (did you mean send?)", ""},
      {{"doc"}, "no such command: doc (did you mean doctor?)", ""},
      {{"nothing"}, "no such command: nothing", ""},
      {{"render"}, "FILE is required", " render"},
      {{"send"}, "FILE is required", " send"},
      {{"save"}, "FILE is required", " save"},
      {{"resend"}, "give either --customer or --config-url", " resend"},
      {{"resend", "--customer", "Kelvane", "--config-url", kUnreachable},
       "give either --customer or --config-url",
       " resend"},
      {{"resend", "--config-url"}, "--config-url: 1 required URL missing", " resend"},
      {{"resend", "--config-url", ""}, "--config-url: empty", " resend"},
      {{"resend", "--config-url", "notaurl"},
       "--config-url: notaurl is not an http or https URL",
       " resend"},
      {{"send", file, "--config-url", ""}, "--config-url: empty", " send"},
      {{"send", file, "--config-url", "notaurl"},
       "--config-url: notaurl is not an http or https URL",
       " send"},
      {{"send", file, "--config-url", "ftp://ada:secret@127.0.0.1/"},
       "--config-url: ftp://127.0.0.1/ is not an http or https URL",
       " send"},
      {{"render", file, "--unknown"},
       "The following argument was not expected: --unknown",
       " render"},
      {{"--unknown", "render", file},
       "The following argument was not expected: --unknown",
       " render"},
      {{"render", file, "-p"}, "The following argument was not expected: -p", " render"},
      {{"render", file, "--plian"},
       "The following argument was not expected: --plian (did you mean --plain?)",
       " render"},
      {{"render", file, "--app-nam=x"},
       "The following argument was not expected: --app-nam=x (did you mean --app-name?)",
       " render"},
      {{"render", file, "more"}, "The following argument was not expected: more", " render"},
      {{"save", file, "--plain"}, "The following argument was not expected: --plain", " save"},
      {{"render", file, "--app-name"}, "--app-name: 1 required TEXT missing", " render"},
      // A switch with a value was once taken for the switch.
      {{"render", file, "--plain=3"}, "--plain takes no value", " render"},
      {{"probe", "--json=no"}, "--json takes no value", " probe"},
      {{"run", "--customer", "Kelvane", "--save=yes"}, "--save takes no value", " run"},
      {{"save", file, "--json", "--quiet"}, "give either --json or --quiet", " save"},
      {{"--app-name", "", "save", file}, "--app-name: \"\" is not a folder name", " save"},
      {{"--app-name", ".", "save", file}, "--app-name: \".\" is not a folder name", " save"},
      {{"save", file, "--app-name", ".."}, "--app-name: \"..\" is not a folder name", " save"},
      {{"save", "--app-name", "a/b", file}, "--app-name: \"a/b\" is not a folder name", " save"},
      {{"save", "--app-name", "/", file}, "--app-name: \"/\" is not a folder name", " save"},
      {{"save", "--app-name", "a\tb", file},
       "--app-name: \"a\\x09b\" is not a folder name",
       " save"},
  };
  for (const auto& row : rows) {
    expectFailure(row.arguments, 2,
                  std::string(row.message) + "; see ztreport" + row.help + " --help");
  }
}

TEST_F(ReportProgramTest, RefusesAWrongDescription) {
  Inbox inbox;
  const std::string url = inbox.configurationUrl();
  const std::pair<std::string, const char*> rows[] = {
      {"", "line 1, column 1: "},
      {"{\"configurationUrl\":\n\"" + url + "\" \"pools\"}", "line 2, column "},
      {"7", "expected an object"},
      {describedReport(url, R"("company": "Kelvane", )"), "/company: "},
      {describedReport(url, R"("customerId": "Kelvane", )"), "/customerId: "},
      {R"({"configurationUrl": ")" + url + R"(", "pools": [{"kind": "generic"}, {"kind": "generic",
          "fields": [{"name": "A", "type": "none"}, {"name": "A", "type": "integer", "value": 2147483648}]}]})",
       "/pools/1/fields/1/value: 2147483648 is out of range"},
  };
  for (const auto& [content, place] : rows) {
    const std::string file = program.write("wrong.json", content);
    for (const char* command : {"render", "save", "send"}) {
      for (const std::string& argument : {file, std::string("-")}) {
        const Finished result = program.run({command, argument}, {.input = file});
        EXPECT_EQ(result, (Finished{2, "", result.errors}));
        EXPECT_THAT(
            result.errors,
            StartsWith("ztreport: " + (argument == "-" ? "standard input" : file) + ": " + place));
      }
    }
  }
  EXPECT_EQ(program.fileCount(), 0U);
  EXPECT_EQ(inbox.reports().size(), 0U);
}

TEST_F(ReportProgramTest, DeliversNothingWithoutPoolsOrServer) {
  const std::string noPools = program.write(
      "a.json", std::string(R"({"configurationUrl": ")") + kUnreachable + R"(", "pools": []})");
  for (const char* command : {"send", "save"}) {
    expectFailure({command, noPools}, 2,
                  noPools + ": /pools: a report without a pool has no text to deliver");
  }
  const std::string noServer = program.write("b.json", describedReport());
  const std::string wrongServer = program.write("c.json", describedReport("ftp://ada:secret@h/"));
  expectFailure({"send", wrongServer}, 2,
                wrongServer + ": /configurationUrl: ftp://h/ is not an http or https URL");
  const std::string message = ": /configurationUrl: absent, and no --config-url is given";
  expectFailure({"send", noServer}, 2, noServer + message);
  expectFailure({"send", "-"}, 2, "standard input" + message, {.input = noServer});
}

TEST_F(ReportProgramTest, SaysWhichFileCannotBeRead) {
  const std::string absent = program.path("absent.json");
  const std::string folder = program.folder();
  for (const char* command : {"render", "send", "save"}) {
    expectFailure({command, absent}, 3, absent + ": No such file or directory");
    expectFailure({command, folder}, 3, folder + ": Is a directory");
    expectFailure({command, ""}, 3, ": No such file or directory");
  }
  // Read errors after opening: these were once reported without the name, or not at all.
  expectFailure({"render", "/proc/self/mem"}, 3, "/proc/self/mem: Input/output error");
  expectFailure({"render", "-"}, 3, "standard input: Is a directory", {.input = folder});
}

TEST_F(ReportProgramTest, SaysWhenItsOutputCannotBeWritten) {
  const std::string file = program.write("report.json", describedReport());
  const SubprocessOptions full{.output = "/dev/full"};
  const std::vector<std::string> rows[] = {
      {"render", file}, {"render", "--plain", file}, {"--help"},
      {"--version"},    {"render", "--help"},        {"resend", "--config-url", kUnreachable}};
  for (const auto& arguments : rows) {
    expectFailure(arguments, 3, "standard output cannot be written", full);
  }
  EXPECT_EQ(program.run({"save", file}, full), refused(3, "standard output cannot be written"));
  EXPECT_EQ(program.stored().size(), 1U);
}

TEST_F(ReportProgramTest, PrintsItsHelp) {
  const std::pair<const char*, std::vector<std::string>> rows[] = {
      {" [OPTIONS] COMMAND", {}},    {" [OPTIONS] FILE", {"render"}}, {" [OPTIONS] FILE", {"send"}},
      {" [OPTIONS] FILE", {"save"}}, {" [OPTIONS]", {"run"}},         {" [OPTIONS]", {"resend"}},
      {" [OPTIONS]", {"store"}},     {" [OPTIONS] FILE", {"show"}},   {" [OPTIONS]", {"probe"}},
      {" [OPTIONS]", {"listen"}},    {" [OPTIONS]", {"doctor"}},
  };
  for (auto [usage, arguments] : rows) {
    const std::string name = arguments.empty() ? "ztreport" : "ztreport " + arguments.front();
    arguments.emplace_back("--help");
    const Finished help = program.run(arguments);
    EXPECT_EQ(help, done(help.output));
    EXPECT_THAT(help.output, HasSubstr("\nUsage: " + name + usage + "\n"));
    EXPECT_THAT(help.output,
                HasSubstr("\n  -h,--help                       Print this help and exit\n"));
    EXPECT_THAT(help.output, HasSubstr("\nExamples:\n  $ ztreport "));
    arguments.back() = "-h";
    EXPECT_EQ(program.run(arguments), help);
  }
}

TEST_F(ReportProgramTest, PrintsItsVersion) {
  EXPECT_EQ(program.run({"--version"}), done("ztreport " ZTPORTAL_VERSION "\n"));
  EXPECT_EQ(program.run({"render", "--version"}), done("ztreport " ZTPORTAL_VERSION "\n"));
  EXPECT_EQ(program.run({"--app-name", "Setup", "--version"}),
            done("ztreport " ZTPORTAL_VERSION "\n"));
}

}  // namespace
}  // namespace zt::test
