// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "tools/ztreport/network/WebAddress.h"

namespace zt::tools {
namespace {

TEST(WebAddressTest, HasTheUsualPortOfItsScheme) {
  const struct {
    std::optional<WebAddress> address;
    const char* host;
    int port;
    const char* shown;
  } rows[] = {
      {webAddress("http://a.example/x"), "a.example", 80, "http://a.example/x"},
      {webAddress("HTTPS://a.example"), "a.example", 443, "https://a.example/"},
      {webAddress("https://a.example:80/"), "a.example", 80, "https://a.example:80/"},
      {webAddress("http://u:p@[::1]:8025/x"), "::1", 8025, "http://[::1]:8025/x"},
      {proxyAddress("a.example"), "a.example", 1080, "http://a.example/"},
      {proxyAddress("u:p@a.example:3128"), "a.example", 3128, "http://a.example:3128/"},
      {proxyAddress("https://a.example"), "a.example", 443, "https://a.example/"},
      {proxyAddress("socks5h://a.example"), "a.example", 1080, "socks5h://a.example/"},
  };
  for (const auto& row : rows) {
    ASSERT_TRUE(row.address) << row.shown;
    EXPECT_EQ(row.address->host, row.host) << row.shown;
    EXPECT_EQ(row.address->port, row.port) << row.shown;
    EXPECT_EQ(row.address->shown, row.shown);
  }
  EXPECT_FALSE(webAddress("a.example"));
  EXPECT_FALSE(webAddress("file:///x"));
  EXPECT_FALSE(proxyAddress("http://["));
}

TEST(WebAddressTest, KnowsUserAndPassword) {
  const auto address = webAddress("http://ada:a%40b@a.example/");
  ASSERT_TRUE(address);
  EXPECT_EQ(address->user, "ada");
  EXPECT_EQ(address->password, "a@b");
}

TEST(WebAddressTest, ShowsNoPassword) {
  const std::pair<const char*, const char*> rows[] = {
      {"http://ada:secret@a.example/x", "http://a.example/x"},
      {"http://a.example/x@y", "http://a.example/x@y"},
      {"notaurl", "notaurl"},
      {"ftp://ada:secret@a.example/", "ftp://a.example/"},
      {"ada:secret@a.example", "a.example"},
      {"http://ada:sec ret@a.example", "http://a.example"},
      {"http://ada:s/e@c@a.example", "http://a.example"},
  };
  for (const auto& [url, shown] : rows) EXPECT_EQ(shownUrl(url), shown);
}

}  // namespace
}  // namespace zt::tools
