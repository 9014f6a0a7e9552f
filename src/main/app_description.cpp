/*
 * Builds the compiled-in AppDescription and parses its two text values. build_app_description
 * fills fixed strings and runs parse_semantic_version and parse_http_address on literals. A
 * malformed literal therefore surfaces as std::invalid_argument from the build call rather than as
 * a bad field. The build stops in the preprocessor unless RULMON_APPLICATION_ID is defined.
 */
#include "main/app_description.h"

#include <cctype>
#include <charconv>
#include <stdexcept>

#include "bridge/link_scope.h"

#ifndef RULMON_APPLICATION_ID
#error "RULMON_APPLICATION_ID must name the application identifier"
#endif

namespace rulmon {

namespace {

// Sized at 16 × 16 pixels × 4 channels = 1024 bytes. An initializer longer than that fails to
// compile.
constexpr std::array<std::uint8_t, kIconSize * kIconSize * 4> kIcon{
#include "main/icon_rgba.inc"
};

// Accepts only a decimal number that spans the whole text and fits in 64 bits, with no leading
// zero unless the text is "0" itself. "07", "", "1x" and values past 2^64-1 all throw, quoting
// `whole`.
std::uint64_t parse_number(std::string_view text, std::string_view whole) {
  std::uint64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() ||
      (text.size() > 1 && text.front() == '0')) {
    throw std::invalid_argument("invalid version \"" + std::string(whole) + "\"");
  }
  return value;
}

// True for one or more dot-separated parts, each non-empty and made of letters, digits and "-".
// "a..b", ".a" and "a." are rejected.
bool valid_identifiers(std::string_view text) {
  if (text.empty()) return false;
  std::size_t start = 0;
  for (;;) {
    std::size_t end = text.find('.', start);
    std::string_view part = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (part.empty()) return false;
    for (char c : part) {
      if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-')) return false;
    }
    if (end == std::string_view::npos) return true;
    start = end + 1;
  }
}

}  // namespace

std::string SemanticVersion::to_string() const {
  std::string s = std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
  if (!pre_release.empty()) s += "-" + pre_release;
  if (!build_metadata.empty()) s += "+" + build_metadata;
  return s;
}

SemanticVersion parse_semantic_version(std::string_view text) {
  SemanticVersion v;
  std::string_view core = text;
  // The build part is cut off first, so a "-" inside it is not taken for the pre-release start.
  // For example, "1.2.3-rc.1+b-7" gives build "b-7", pre-release "rc.1" and core "1.2.3".
  if (auto plus = core.find('+'); plus != std::string_view::npos) {
    v.build_metadata = std::string(core.substr(plus + 1));
    core = core.substr(0, plus);
    if (!valid_identifiers(v.build_metadata))
      throw std::invalid_argument("invalid version \"" + std::string(text) + "\"");
  }
  if (auto dash = core.find('-'); dash != std::string_view::npos) {
    v.pre_release = std::string(core.substr(dash + 1));
    core = core.substr(0, dash);
    if (!valid_identifiers(v.pre_release)) throw std::invalid_argument("invalid version \"" + std::string(text) + "\"");
  }
  std::size_t d1 = core.find('.');
  std::size_t d2 = d1 == std::string_view::npos ? d1 : core.find('.', d1 + 1);
  if (d2 == std::string_view::npos) throw std::invalid_argument("invalid version \"" + std::string(text) + "\"");
  v.major = parse_number(core.substr(0, d1), text);
  v.minor = parse_number(core.substr(d1 + 1, d2 - d1 - 1), text);
  v.patch = parse_number(core.substr(d2 + 1), text);
  return v;
}

HttpAddress parse_http_address(std::string_view text) {
  auto fail = [&] { return std::invalid_argument("invalid address \"" + std::string(text) + "\""); };
  auto sep = text.find("://");
  if (sep == std::string_view::npos) throw fail();
  HttpAddress a;
  a.scheme = std::string(text.substr(0, sep));
  if (a.scheme != "http" && a.scheme != "https") throw fail();
  std::string_view rest = text.substr(sep + 3);
  if (rest.ends_with('/')) rest.remove_suffix(1);
  // The last colon splits host from port, so a bracketed address keeps its inner colons. A path
  // after the port makes the port text non-numeric, and parsing fails.
  auto colon = rest.rfind(':');
  if (colon == std::string_view::npos || colon == 0) throw fail();
  a.host = std::string(rest.substr(0, colon));
  std::string_view port = rest.substr(colon + 1);
  // Parsing straight into the 16-bit field makes ports above 65535 fail as out of range. Port 0 is
  // refused as well.
  auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), a.port);
  if (port.empty() || ec != std::errc() || end != port.data() + port.size() || a.port == 0) throw fail();
  return a;
}

std::string AppDescription::start_address() const {
  if (window.entry == "index.html") return origin + "/";
  return origin + "/" + window.entry;
}

AppDescription build_app_description() {
  AppDescription d;
  d.product_name = "Rulmon";
  d.version = parse_semantic_version("0.1.3");
  d.description = "Rulmon desktop app";
  d.application_id = RULMON_APPLICATION_ID;

  d.content_folder = "../dist";
  d.scheme = "host";
  // The secure origin of the private scheme as this web view spells it.
  d.origin = "host://localhost";
  d.development_address = parse_http_address("http://127.0.0.1:8080");
  d.link_pattern = std::string(bridge::kLinkPattern);
  d.icon = kIcon;
  return d;
}

}  // namespace rulmon
