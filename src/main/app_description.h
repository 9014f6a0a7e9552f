// The compiled-in description of the application: package information,
// the one window, content and security settings. Built once at start and
// read-only afterwards.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/webview.h"

namespace rulmon {

struct SemanticVersion {
  std::uint64_t major = 0, minor = 0, patch = 0;
  std::string pre_release;     // empty when none
  std::string build_metadata;  // empty when none

  std::string to_string() const;
  friend bool operator==(const SemanticVersion&, const SemanticVersion&) = default;
};

// Parses "MAJOR.MINOR.PATCH[-PRE][+BUILD]"; throws std::invalid_argument.
SemanticVersion parse_semantic_version(std::string_view text);

struct HttpAddress {
  std::string scheme, host;
  std::uint16_t port = 0;
};

// Parses "http://HOST:PORT[/]"; throws std::invalid_argument.
HttpAddress parse_http_address(std::string_view text);

inline constexpr int kIconSize = 16;

struct AppDescription {
  // Package information.
  std::string product_name;
  SemanticVersion version;
  std::string description;
  std::string application_id;  // reverse-domain; names the web view's data folder

  platform::WindowDefinition window;

  // Content and security.
  std::string content_folder;       // the page build compiled in, relative to the sources
  std::string scheme;               // private content scheme
  std::string origin;               // the page's origin, no final "/"
  HttpAddress development_address;  // carried; the running program never uses it
  bool freeze_prototype = false;
  std::string link_pattern;  // addresses that may go to the system's opener (bridge::in_link_scope)

  std::array<std::uint8_t, kIconSize * kIconSize * 4> icon{};  // RGBA, row by row

  // The address the window opens: the origin root when the entry is "index.html".
  std::string start_address() const;
};

// Builds the description from the compiled-in values; throws on a bad value.
AppDescription build_app_description();

}  // namespace rulmon
