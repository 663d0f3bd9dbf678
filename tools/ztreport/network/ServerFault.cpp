// SPDX-License-Identifier: Apache-2.0
#include "tools/ztreport/network/ServerFault.h"

#include <algorithm>
#include <array>
#include <memory>

#include "tools/ztreport/network/WebAddress.h"

namespace zt::tools {

namespace {

/// The library's request for the server's version.
constexpr const char* kVersionRequest =
    "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\""
    " xmlns:SOAP-ENC=\"http://schemas.xmlsoap.org/soap/encoding/\""
    " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
    " xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">"
    "  <SOAP-ENV:Body>"
    "    <getVersionInfo xmlns:m=\"http://reporting.kelvane.example/portal\""
    " SOAP-ENV:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding\"/>"
    "  </SOAP-ENV:Body>"
    "</SOAP-ENV:Envelope>";

constexpr const char* kLogin =
    "if you have a user name and a password for it, put them in the URL: "
    "http://USER:PASSWORD@HOST/...";

/// What a status means (RFC 9110), and what to do about it.
struct Meaning {
  long status;
  const char* meaning;
  const char* remedy;
};
constexpr std::array<Meaning, 7> kMeanings{{
    {401, "it asks for a user name and a password", kLogin},
    {403, "it refuses access", kLogin},
    {404, "it has nothing at this URL", "correct the path of the URL"},
    {407, "the proxy asks for a user name and a password",
     "put them in the variable that selects the proxy: http://USER:PASSWORD@PROXY:PORT"},
    {429, "it got too many requests", "wait, and send less often"},
    {502, "the server behind it does not respond", "start the reporting server behind it"},
    {503, "it is not available now", "wait until the server is available again"},
}};

constexpr const char* kServersLog = "look for the reason in the server's log";

bool isBlank(const ZtString& value) {
  return value.view().find_first_not_of(" \t\r\n") == std::string_view::npos;
}

std::string noXml(const ZtXMLError& error) {
  std::string reason = "the response is not XML (";
  if (error.line != 0) {
    reason.append("line ").append(std::to_string(error.line));
    reason.append(", column ").append(std::to_string(error.column)).append(": ");
  }
  return reason + std::string(error.reason) + ")";
}

/// " (redirected to A, then to B)"
std::string redirectsOf(const Response& response) {
  std::string text;
  for (const std::string& url : response.redirects) {
    text += (text.empty() ? " (redirected to " : ", then to ") + url;
  }
  return text.empty() ? "" : text + ")";
}

struct Document {
  std::optional<Fault> fault;
  std::shared_ptr<ZtXMLDocument> xml;
};

/// The XML document in the response to a request. `usual` is what to do about a fault that has no
/// remedy of its own.
Document documentAt(const std::string& url, const std::optional<std::string>& body,
                    const std::string& usual) {
  const Response response = request(url, body);
  Document document;
  if (response.failure) {
    document.fault = response.failure;
  } else if (response.status < 200 || response.status > 299) {
    document.fault = statusFault(response, body ? "POST" : "GET", body ? body->size() : 0);
  } else {
    ZtXMLError error;
    document.xml = ZtXMLDocument::parse(response.body, ZtXMLKeep::Content, &error);
    if (document.xml == nullptr) document.fault = Fault{noXml(error), ""};
  }
  if (document.fault) {
    document.fault->reason += redirectsOf(response);
    if (document.fault->remedy.empty()) document.fault->remedy = usual;
  }
  return document;
}

}  // namespace

Fault statusFault(const Response& response, const std::string& method, std::size_t size) {
  const long status = response.status;
  const std::string reason = "the server responds with status " + std::to_string(status);
  if (status == 405) {
    return {reason + ": it accepts no " + method + " at this URL", "correct the path of the URL"};
  }
  if (status == 413) {
    return {reason + ": a request of " + std::to_string(size) + " bytes is too large for it",
            "raise the limit for requests of the server, or of the proxy in front of it"};
  }
  const auto* const row = std::ranges::find(kMeanings, status, &Meaning::status);
  Fault fault = row != kMeanings.end() ? Fault{reason + ": " + row->meaning, row->remedy}
                                       : Fault{reason, status >= 500 ? kServersLog : ""};
  if (response.retryAfter.count() > 0) {
    fault.reason += "; try again after " + std::to_string(response.retryAfter.count()) + " s";
  }
  return fault;
}

std::optional<Fault> configurationFault(const std::string& url) {
  const Document document = documentAt(
      url, std::nullopt,
      "open " + shownUrl(url) +
          " in a browser on this machine; it must show the customer's configuration document");
  if (document.fault) return document.fault;
  const auto reportUrl = ZtUtils::childNamed(*document.xml->rootElement(), "defSOAP");
  if (reportUrl && !isBlank(reportUrl->text())) return std::nullopt;
  return Fault{
      "the configuration names no report URL: its root element has no <defSOAP> element with text",
      "add the URL to the customer's configuration document"};
}

std::optional<Fault> versionFault(const std::string& url) {
  const std::string shown = shownUrl(url);
  const Document document = documentAt(url, kVersionRequest,
                                       "check that the server at " + shown +
                                           " is running, and that no firewall blocks this machine");
  if (document.fault) return document.fault;
  const auto version = ZtUtils::childNamed(document.xml->documentNode(), "versioninfo");
  if (version && !isBlank(version->text())) return std::nullopt;
  return Fault{"the response is not a <versioninfo> element with text",
               "check that " + shown + " is a reporting server"};
}

bool isInTestMode(ZtPortalData& document) {
  if (document.pools().empty()) document.addPool("TEST_MODE", ZtDate::now());
  return document.getSoapString().find(std::string(document.customerId()) + "_Test</CustomerID>") !=
         std::string::npos;
}

std::string serverUrlOf(ZtPortalData& document) {
  return std::string(isInTestMode(document) ? document.reportTestUrl() : document.reportUrl());
}

}  // namespace zt::tools
