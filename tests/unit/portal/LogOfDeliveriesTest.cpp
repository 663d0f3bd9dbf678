// SPDX-License-Identifier: Apache-2.0
#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/CallingField.h"
#include "tests/support/CollectedLog.h"
#include "tests/support/FailingFiles.h"
#include "tests/unit/portal/PortalTest.h"
#include "ztportal/report/ZtReport.h"

// What a host's log handler gets to know about reports. Without one, all of this is silent.

namespace zt::test {
namespace {

using ::testing::AllOf;
using ::testing::Each;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

class LogOfDeliveriesTest : public PortalTest {
 public:
  using PortalTest::configuration;
  using PortalTest::cutOff;
  using PortalTest::inStore;
  using PortalTest::makeDocumentWithPool;
  using PortalTest::platform;
  using PortalTest::report;
  using PortalTest::version;

  void failAt(FailingFiles::Operation operation) {
    files.failAlways(operation);
    platform.replacedFiles = &files;
  }
  void putIntoStore(const std::string& name, const std::string& content) {
    platform.files_.createFolders(kReports);
    platform.files_.write(inStore(name), content);
  }

  FailingFiles files{platform.files_};
};

/// The messages with "ID" in place of report IDs.
std::vector<std::string> withoutIds(std::vector<std::string> lines) {
  static const std::regex kId("[{][0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}[}]");
  for (std::string& line : lines) line = std::regex_replace(line, kId, "ID");
  return lines;
}

struct Event {
  const char* name;
  void (*happen)(LogOfDeliveriesTest& test);
  std::vector<std::string> messages;
};

std::ostream& operator<<(std::ostream& stream, const Event& event) { return stream << event.name; }

class LogOfDeliveriesTable : public LogOfDeliveriesTest,
                             public testing::WithParamInterface<Event> {};

TEST_P(LogOfDeliveriesTable, HasTheMessages) {
  const CollectedLog logged;
  GetParam().happen(*this);
  EXPECT_EQ(withoutIds(logged.lines()), GetParam().messages);
}

using Test = LogOfDeliveriesTest;

const std::string kSavedFile = std::string(kReports) + "/ID.ztr";

const Event kEvents[] = {
    {"Accepted",
     [](Test& test) { test.makeDocumentWithPool()->reportToServer(); },
     {"info report: accepted by http://report.test/soap"}},
    {"Refused",
     [](Test& test) {
       test.report = HttpResponse{503};
       test.makeDocumentWithPool()->reportToServer();
     },
     {"warning report: not accepted by http://report.test/soap: The server responded with HTTP "
      "status 503.",
      "info store: saved in " + kSavedFile}},
    {"NotSaved",
     [](Test& test) {
       test.failAt(FailingFiles::Operation::Write);
       test.makeDocumentWithPool()->saveReport();
     },
     {"error store: the report cannot be saved: No space left on device"}},
    {"NoConfiguration",
     [](Test& test) {
       test.cutOff();
       test.makeDocumentWithPool()->reportToServer();
     },
     {"warning configuration: There is no configuration with a URL for reports: No complete "
      "response arrived.",
      "warning report: not sent: There is no configuration with a URL for reports: No complete "
      "response arrived.",
      "info store: saved in " + kSavedFile}},
    {"ConfigurationWithoutUrl",
     [](Test& test) {
       test.configuration = HttpResponse{200, "<configuration/>"};
       test.makeDocumentWithPool();
     },
     {"warning configuration: There is no configuration with a URL for reports: The response is "
      "not the expected one."}},
    {"LocalCopy",
     [](Test& test) {
       test.platform.files_.write(
           kLocalCopy, "<configuration><defSOAP>http://report.test/soap</defSOAP></configuration>");
       test.makeDocumentWithPool("Kelvane", true);
     },
     {"debug configuration: the local copy is used"}},
    {"NoLocalCopy",
     [](Test& test) { test.makeDocumentWithPool("Kelvane", true); },
     {"debug configuration: there is no local copy that is well-formed XML"}},
    {"NoVersion",
     [](Test& test) {
       test.version = HttpResponse{404};
       test.makeDocumentWithPool();
     },
     {"warning configuration: The server has not told its version: The server responded with HTTP "
      "status 404."}},
    {"NoServerWanted", [](Test&) { ZtPortalData::initWithValues("", false, "", "", ""); }, {}},
    {"FileNotWritten",
     [](Test& test) {
       test.failAt(FailingFiles::Operation::Write);
       test.makeDocumentWithPool()->reportToFile("/report.xml");
     },
     {"error report: /report.xml cannot be written: No space left on device"}},
    {"NoText",
     [](Test& test) {
       auto document = test.makeDocumentWithPool();
       document->pools().front()->fields()->mutableFields()->push_back(
           std::make_shared<CallingField>([] { throw ZtException("FIELD", "secret"); }));
       document->generateXml(nullptr, true);
     },
     {"error report: the report has no text: a field has failed with FIELD"}},
    {"ResendOfAMalformedFile",
     [](Test& test) {
       test.putIntoStore("bad.ztr", "<a>");
       test.makeDocumentWithPool()->sendSavedReports();
     },
     {"warning store: " + std::string(kReports) +
      "/bad.ztr is not sent: The file cannot be read or is not well-formed XML."}},
    {"ResendOffline",
     [](Test& test) {
       test.version = HttpResponse{};
       test.putIntoStore("good.ztr", "<a/>");
       test.makeDocumentWithPool()->sendSavedReports();
     },
     {"warning configuration: The server has not told its version: No complete response arrived.",
      "warning configuration: The server has not told its version: No complete response arrived.",
      "warning report: not sent: The server has not told its version: No complete response "
      "arrived."}},
    {"ResentFileThatStays",
     [](Test& test) {
       test.putIntoStore("good.ztr", "<a/>");
       test.failAt(FailingFiles::Operation::Remove);
       test.makeDocumentWithPool()->sendSavedReports();
     },
     {"info report: accepted by http://report.test/soap",
      "warning store: " + std::string(kReports) +
          "/good.ztr cannot be removed: No space left on device"}},
    {"StoreNotListed",
     [](Test& test) {
       test.failAt(FailingFiles::Operation::List);
       test.makeDocumentWithPool()->sendSavedReports();
     },
     {"warning store: " + std::string(kReports) + " cannot be listed: No space left on device"}},
    {"NoStoreFolder",
     [](Test& test) {
       test.failAt(FailingFiles::Operation::CreateFolders);
       test.makeDocumentWithPool()->saveReport();
     },
     {"warning store: the folder /home/user/.local/share/Kelvane/Setup cannot be created: No space "
      "left on device",
      "error store: the report cannot be saved: No space left on device"}},
    {"NoName",
     [](Test&) {
       ZtHost::setBundleInfo({{"CFBundleName", nullptr}});
       ZtPortalData::reportFolder();
       ZtPortalData::reportFolder();
     },
     {"warning store: there is no store, because the host has no name"}},
    {"NameReplaced",
     [](Test&) {
       ZtHost::setBundleInfo({{"CFBundleName", "../Other"}});
       ZtPortalData::reportFolder();
       ZtPortalData::reportFolder();
     },
     {"warning store: the name of the host is not one of a folder; the store of "
      "ztportal_unit_test is used"}},
    {"CompanionsNotFound",
     [](Test& test) {
       test.platform.runningApplications_.onList = throwZtException;
       ZtPortalData::runningCompanions();
     },
     {"warning configuration: companions cannot be found: of a test"}},
    {"UnknownCustomer",
     [](Test&) { ZtReport::initWithCustomerAndGuid("nobody", nullptr); },
     {"error report: there is no report: the customer is unknown"}},
    {"LostFacts",
     [](Test& test) {
       test.platform.subprocesses_.answer = "";
       auto run = ZtReport::initWithCustomerAndGuid(REP_CUSTOMERID_ZT, nullptr);
       (*run->installDataString())["EDITION"] = "secret";
       run->sendReport(false);
     },
     {"warning inventory: the user's rights are unknown: dscl is missing or does not know the home "
      "folder",
      "error report: the facts are lost, because the run was not started",
      "info store: saved in " + kSavedFile}},
    {"InventoryEndsEarly",
     [](Test& test) {
       test.platform.installedApplications_.onAsk = [](std::string_view) { throwZtException(); };
       test.platform.subprocesses_.onRun = throwZtException;
       ZtPortalPoolComputerSystem::initWithValues(ZtDate(), true);
     },
     {"warning inventory: the user's rights are unknown: of a test",
      "warning inventory: the inventory is incomplete: of a test"}},
};

INSTANTIATE_TEST_SUITE_P(LogOfDeliveries, LogOfDeliveriesTable, testing::ValuesIn(kEvents),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(LogOfDeliveriesTest, ContainsNoPasswordAndNoValue) {
  const CollectedLog logged;
  configuration = HttpResponse{200,
                               "<configuration><defSOAP>http://ada:secret@report.test/soap"
                               "</defSOAP></configuration>"};
  report = HttpResponse{200, "secret"};
  auto document =
      ZtPortalData::initWithValues("http://ada:secret@config.test/", false, "secret", "secret", "");
  document->addPool("secret", ZtDate())->addString("secret", "secret");
  document->reportToServer();
  document->sendSavedReports();
  configuration = HttpResponse{};
  ZtPortalData::initWithValues("http://ada:secret@config.test/", false, "", "", "");
  EXPECT_THAT(logged.lines(), Not(IsEmpty()));
  EXPECT_THAT(logged.lines(), Each(AllOf(Not(HasSubstr("secret")), Not(HasSubstr("ada")))));
}

}  // namespace
}  // namespace zt::test
