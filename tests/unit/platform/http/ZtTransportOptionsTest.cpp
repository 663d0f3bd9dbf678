// SPDX-License-Identifier: Apache-2.0
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

#include "tests/support/TemporaryFolder.h"
#include "ztportal/platform/http/ZtTransportOptions.h"

namespace {

using std::chrono_literals::operator""ms;
using testing::IsEmpty;
using testing::StartsWith;
using Change = std::function<void(ZtTransportOptions&)>;

class ZtTransportOptionsTest : public testing::Test {
 protected:
  static std::string problemAfter(const Change& change) {
    ZtTransportOptions options;
    change(options);
    return options.problem();
  }

  zt::test::TemporaryFolder folder;
  std::string certificate = folder.write("certificate.pem",
                                         "-----BEGIN CERTIFICATE-----\n"
                                         "-----END CERTIFICATE-----\n");
  std::string key = folder.write("key.pem",
                                 "-----BEGIN EC PRIVATE KEY-----\n"
                                 "-----END EC PRIVATE KEY-----\n");
  std::string both = folder.write("both.pem",
                                  "-----BEGIN CERTIFICATE-----\n-----END CERTIFICATE-----\n"
                                  "-----BEGIN PRIVATE KEY-----\n-----END PRIVATE KEY-----\n");
};

TEST_F(ZtTransportOptionsTest, TheDefaultsAndTheseValuesAreRight) {
  const Change rows[] = {
      [](auto&) {},
      [this](auto& options) { options.authorityFile = certificate; },
      [this](auto& options) { options.authorityFolder = folder.path(); },
      [this](auto& options) { options.clientCertificate = both; },
      [this](auto& options) {
        options.clientCertificate = certificate;
        options.clientKey = key;
      },
      [](auto& options) { options.proxy = ""; },
      [](auto& options) { options.proxy = "proxy.example.com"; },
      [](auto& options) { options.proxy = "http://user:p@ss@proxy.example.com:3128"; },
      [](auto& options) { options.proxy = "SOCKS5h://[::1]:1080/"; },
      [](auto& options) { options.noProxy = "localhost,.example.com"; },
      [](auto& options) { options.timeout = 1ms; },
      [](auto& options) {
        options.timeout = 0ms;
        options.idleTimeout = 1ms;
      },
      [](auto& options) {
        options.headers = {
            {"Authorization", "Bearer abc"}, {"X-Empty", ""}, {"X-Name", "\xC3\xA4"}};
      },
  };
  int row = 0;
  for (const Change& change : rows) EXPECT_THAT(problemAfter(change), IsEmpty()) << "row " << row++;
}

TEST_F(ZtTransportOptionsTest, AWrongValueIsNamed) {
  const std::string missing = folder.path("missing.pem");
  const struct {
    Change change;
    const char* start;
  } rows[] = {
      {[&](auto& options) { options.authorityFile = missing; }, "authorityFile: /"},
      {[this](auto& options) { options.authorityFile = folder.path(); }, "authorityFile: /"},
      {[this](auto& options) { options.authorityFile = key; }, "authorityFile: /"},
      {[&](auto& options) { options.authorityFolder = missing; }, "authorityFolder: /"},
      {[this](auto& options) { options.authorityFolder = certificate; }, "authorityFolder: /"},
      {[&](auto& options) { options.clientCertificate = missing; }, "clientCertificate: /"},
      {[this](auto& options) { options.clientCertificate = key; }, "clientCertificate: /"},
      {[this](auto& options) { options.clientCertificate = certificate; }, "clientKey: /"},
      {[this](auto& options) { options.clientKey = key; }, "clientKey: there is no"},
      {[this](auto& options) {
         options.clientCertificate = certificate;
         options.clientKey = certificate;
       },
       "clientKey: /"},
      {[](auto& options) { options.proxy = "ftp://proxy.example.com"; }, "proxy: "},
      {[](auto& options) { options.proxy = "http://"; }, "proxy: "},
      {[](auto& options) { options.proxy = "http://:3128"; }, "proxy: "},
      {[](auto& options) { options.proxy = "http://user@"; }, "proxy: "},
      {[](auto& options) { options.proxy = "two words"; }, "proxy: "},
      {[](auto& options) { options.proxy = "http://a\n"; }, "proxy: "},
      {[](auto& options) { options.noProxy = "a\nb"; }, "noProxy: "},
      {[](auto& options) { options.timeout = -1ms; }, "timeout: less"},
      {[](auto& options) { options.timeout = 0ms; }, "timeout: without"},
      {[](auto& options) { options.connectTimeout = -1ms; }, "connectTimeout: "},
      {[](auto& options) { options.idleTimeout = -1ms; }, "idleTimeout: "},
      {[](auto& options) {
         options.headers = {{"", "x"}};
       },
       "headers: a name"},
      {[](auto& options) {
         options.headers = {{"A B", "x"}};
       },
       "headers: a name"},
      {[](auto& options) {
         options.headers = {{"A:", "x"}};
       },
       "headers: a name"},
      {[](auto& options) {
         options.headers = {{"A\r\nB", "x"}};
       },
       "headers: a name"},
      {[](auto& options) {
         options.headers = {{"Content-TYPE", "x"}};
       },
       "headers: Content-TYPE"},
      {[](auto& options) {
         options.headers = {{"X-A", "b\r\nHost: c"}};
       },
       "headers: X-A has"},
  };
  for (const auto& row : rows) EXPECT_THAT(problemAfter(row.change), StartsWith(row.start));
}

// A proxy's URL contains a password.
TEST_F(ZtTransportOptionsTest, NoPasswordIsRepeated) {
  const std::string problem =
      problemAfter([](auto& options) { options.proxy = "ftp://user:secret@proxy.example.com"; });
  EXPECT_THAT(problem, testing::Not(testing::HasSubstr("secret")));
}

}  // namespace
