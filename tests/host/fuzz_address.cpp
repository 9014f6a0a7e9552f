// Fuzzes the content handler and the window's navigation rule with arbitrary
// addresses. The handler must never crash, must always answer (the table has
// index.html) with exactly the two headers, and must keep the key and text
// invariants. The rule must agree with the handler on what is the content
// origin, hand only a followed link within the link-opening scope and the
// length limit to the opener, and decide an address of any length without
// deep recursion (the seeds include addresses longer than the limit).
#include <cstdint>
#include <cstdlib>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "bridge/link_scope.h"
#include "content/pack.h"
#include "content/serve.h"
#include "content/text.h"
#include "fake_shell.h"
#include "main/host.h"

namespace {

using rulmon::content::PackedContent;

const PackedContent& packed() {
  static const PackedContent p = [] {
    auto bytes = [](std::string s) { return std::vector<std::uint8_t>(s.begin(), s.end()); };
    return rulmon::content::pack({{"/index.html", bytes("<!doctype html><p>\xff entry</p>")},
                                  {"/data/variants/v5.json", bytes("{\"v\":5}")},
                                  {"/a b.html", bytes("<p>space</p>")},
                                  {"/dir/index.html", bytes("<p>dir</p>")},
                                  {"/logo.svg", bytes("<svg/>")}},
                                 1);
  }();
  return p;
}

void check(bool ok) {
  if (!ok) std::abort();
}

void check_navigation(std::string_view address) {
  static const rulmon::AppDescription description = rulmon::build_app_description();
  static rulmon::testing::RecordingLauncher launcher;
  static const auto rule = rulmon::navigation_rule(description, launcher);
  const bool on_origin = rulmon::content::content_path(address, description.scheme).has_value();
  const bool may_open = (address.starts_with("http://") || address.starts_with("https://")) &&
                        address.size() <= rulmon::bridge::kMaxOpenedAddress && rulmon::bridge::in_link_scope(address);
  for (const bool link : {false, true}) {
    for (const bool gesture : {false, true}) {
      launcher.opened.clear();
      rulmon::platform::Navigation navigation;
      navigation.address = address;
      navigation.link = link;
      navigation.user_gesture = gesture;
      check(rule(navigation) == on_origin);
      const bool opens = !on_origin && link && gesture && may_open;
      check(launcher.opened == (opens ? std::vector<std::string>{std::string(address)} : std::vector<std::string>{}));
    }
  }
  // The hand-written scope check is the pattern's decision; the regex
  // matcher is only trusted with short texts.
  static const std::regex pattern(std::string(rulmon::bridge::kLinkPattern), std::regex::ECMAScript);
  if (address.size() <= 64) {
    check(rulmon::bridge::in_link_scope(address) == std::regex_search(address.begin(), address.end(), pattern));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const auto view = packed().view();
  std::string_view address(reinterpret_cast<const char*>(data), size);

  std::ostringstream diagnostics;
  auto response = rulmon::content::serveContent(view.table, address, diagnostics);
  check(response.has_value());
  check(response->status == 200 && response->headers.size() == 2);
  check(response->header("Access-Control-Allow-Origin") == "host://localhost");
  check(!response->header("Content-Type").empty());
  std::string line = diagnostics.str();
  check(line.empty() || (line.starts_with("Asset `") && line.ends_with("\n")));

  std::string key = rulmon::content::normalize_key(address);
  check(key.starts_with("/"));
  check(key == "/" || !key.ends_with("/"));
  check(key.find("//") == std::string::npos && key.find("/./") == std::string::npos);
  check(key.find('\\') == std::string::npos);

  std::string decoded = rulmon::content::percent_decode(address);
  check(rulmon::content::repair_utf8(decoded) == decoded);

  check_navigation(address);
  return 0;
}
