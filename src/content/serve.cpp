#include "content/serve.h"

#include <brotli/decode.h>

#include <array>

#include "content/sniff.h"
#include "content/text.h"

namespace rulmon::content {

std::string_view Response::header(std::string_view name) const {
  for (const auto& [n, v] : headers) {
    if (n == name) return v;
  }
  return {};
}

std::string content_root(std::string_view scheme) { return std::string(scheme) + "://localhost/"; }

std::optional<std::string_view> content_path(std::string_view address, std::string_view scheme) {
  address = address.substr(0, address.find_first_of("?#"));
  // Up to the root's "/": a host name that merely starts with "localhost"
  // is another host.
  const std::string root = content_root(scheme);
  if (!address.starts_with(root)) return std::nullopt;
  // Keeps the root's final "/", so the path is "/a.js".
  return address.substr(root.size() - 1);
}

// Splits on both "/" and "\\", dropping empty and "." parts, so "a//./b\\c" becomes "/a/b/c" and
// an empty path becomes "/". Running while `start <= size` also handles the last part.
std::string normalize_key(std::string_view path) {
  std::string key;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = path.size();
    std::string_view part = path.substr(start, end - start);
    if (!part.empty() && part != ".") {
      key += '/';
      key += part;
    }
    start = end + 1;
  }
  return key.empty() ? "/" : key;
}

std::optional<std::vector<std::uint8_t>> getContent(const ContentTable& table, std::string_view path) {
  const ContentEntry* entry = table.find(normalize_key(path));
  if (!entry) return std::nullopt;
  auto stream = table.stream(*entry);
  // The buffer is sized to `original_size`; any output of another length counts as failure.
  std::vector<std::uint8_t> out(static_cast<std::size_t>(entry->original_size));
  std::size_t size = out.size();
  if (BrotliDecoderDecompress(stream.size(), stream.data(), &size, out.data()) != BROTLI_DECODER_RESULT_SUCCESS ||
      size != out.size()) {
    return std::nullopt;
  }
  return out;
}

std::string_view content_type(std::string_view asked_path, std::span<const std::uint8_t> body) {
  // For ".svg" paths, and when sniffing yields nothing or "text/plain", the extension table
  // decides.
  if (!asked_path.ends_with(".svg")) {
    if (auto sniffed = sniff_type(body); !sniffed.empty() && sniffed != "text/plain") return sniffed;
  }
  struct Ext {
    std::string_view ext, type;
  };
  static constexpr std::array<Ext, 16> kTypes{{
      {"js", "text/javascript"},
      {"mjs", "text/javascript"},
      {"css", "text/css"},
      {"less", "text/css"},
      {"sass", "text/css"},
      {"styl", "text/css"},
      {"csv", "text/csv"},
      {"html", "text/html"},
      {"ico", "image/vnd.microsoft.icon"},
      {"json", "application/json"},
      {"jsonld", "application/ld+json"},
      {"mp4", "video/mp4"},
      {"bin", "application/octet-stream"},
      {"rtf", "application/rtf"},
      {"svg", "image/svg+xml"},
      {"txt", "text/plain"},
  }};
  std::size_t dot = asked_path.rfind('.');
  // Without a dot the whole path is compared. An unknown extension, e.g. "about", gives
  // "text/html".
  std::string_view ext = dot == std::string_view::npos ? asked_path : asked_path.substr(dot + 1);
  for (const auto& e : kTypes) {
    if (e.ext == ext) return e.type;
  }
  return "text/html";
}

std::optional<Response> serveContent(const ContentTable& table, std::string_view address, std::ostream& diagnostics,
                                     const ServeOptions& options) {
  // Any other address (another host, the root without its "/") gets the entry page.
  std::string_view path = content_path(address, options.scheme).value_or("");
  // Only one trailing "/" is removed.
  if (path.ends_with('/')) path.remove_suffix(1);

  std::string asked = percent_decode(path);
  if (asked.empty()) {
    asked = "index.html";
  } else {
    // Removes the leading "/", so "/a.js" is asked as "a.js".
    asked.erase(0, 1);
  }

  std::string served = asked;
  auto body = getContent(table, served);
  if (!body) {
    diagnostics << ("Asset `" + asked + "` not found; fallback to " + asked + ".html\n") << std::flush;
    // For "about": "about.html", then "about/index.html", then "index.html".
    for (std::string candidate : {asked + ".html", asked + "/index.html", std::string("index.html")}) {
      body = getContent(table, candidate);
      if (body) {
        served = std::move(candidate);
        break;
      }
    }
    if (!body) return std::nullopt;
  }

  if (served.ends_with(".html")) {
    std::string_view text(reinterpret_cast<const char*>(body->data()), body->size());
    std::string repaired = repair_utf8(text);
    // The body is replaced only when the repair changed something.
    if (repaired.size() != text.size() || repaired != text) body->assign(repaired.begin(), repaired.end());
  }

  Response response;
  response.status = 200;
  response.headers.emplace_back("Access-Control-Allow-Origin", std::string(options.origin));
  // The type follows the asked path, not the fallback that was served.
  response.headers.emplace_back("Content-Type", std::string(content_type(asked, *body)));
  response.body = std::move(*body);
  return response;
}

std::string_view reason_phrase(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 204:
      return "No Content";
    case 404:
      return "Not Found";
    case 500:
      return "Internal Server Error";
    default:
      // Any status not listed maps to "OK".
      return "OK";
  }
}

bool sendable_header_value(std::string_view value) {
  for (unsigned char c : value) {
    // Only tab and printable ASCII pass. Other control bytes and bytes above 0x7e make the value
    // unsendable.
    if (c != '\t' && (c < 0x20 || c > 0x7e)) return false;
  }
  return true;
}

}  // namespace rulmon::content
