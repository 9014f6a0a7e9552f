// Fuzzes the content handler with arbitrary request addresses: it must never
// crash, must always answer (the table has index.html) with exactly the two
// headers, and must keep the key and text invariants.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "content/pack.h"
#include "content/serve.h"
#include "content/text.h"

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
  return 0;
}
