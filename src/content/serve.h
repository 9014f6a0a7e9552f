// Answers the web view's content requests from the content table.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "content/content_table.h"

namespace rulmon::content {

struct Response {
  int status = 200;
  std::vector<std::pair<std::string, std::string>> headers;  // "Content-Type" among them
  std::vector<std::uint8_t> body;

  std::string_view header(std::string_view name) const;
};

struct ServeOptions {
  std::string_view scheme = "host";              // the private content scheme
  std::string_view origin = "host://localhost";  // the page's origin, no final "/"
};

// The opening of every address of the content origin: scheme +
// "://localhost/". The web view gives the bridge's scripts to the pages
// whose address begins with it, so content_path, which takes no other
// address, never lets the window show a page without its bridge.
std::string content_root(std::string_view scheme);

// The path of an address of the content origin: what follows
// scheme + "://localhost" up to any query or fragment, "/" and all;
// nothing for any other address. Scheme and host are compared exactly, as
// the web view hands them on, so the host in other letters, a user part or
// a port is another origin. The root without its "/" is another address
// too: the web view keeps it as spelt, outside content_root. What the
// window may show and what the content is served for are both decided here.
std::optional<std::string_view> content_path(std::string_view address, std::string_view scheme);

// "/" + components of `path` split at "/" and "\", without empty and "."
// components ("/" when none is left). ".." is kept: keys are only looked up.
std::string normalize_key(std::string_view path);

// The decompressed file stored under the normalised `path`, or nothing when
// the key is absent or its stream does not decode. Decodes on every call.
std::optional<std::vector<std::uint8_t>> getContent(const ContentTable& table, std::string_view path);

// The content type for a file asked for as `asked_path` whose bytes are `body`.
std::string_view content_type(std::string_view asked_path, std::span<const std::uint8_t> body);

// Answers one request address (in the scheme's own form, "host://localhost/...").
// Missing files fall back to path.html, path/index.html and index.html, with
// one line on `diagnostics` per request; nothing is returned only when even
// index.html is missing.
std::optional<Response> serveContent(const ContentTable& table, std::string_view address, std::ostream& diagnostics,
                                     const ServeOptions& options = {});

// Standard reason phrase of an HTTP status ("OK" when none is known).
std::string_view reason_phrase(int status);

// Whether a header value may be sent: visible ASCII and tab only.
bool sendable_header_value(std::string_view value);

}  // namespace rulmon::content
