/*
 * Guesses a MIME type from a file's first bytes. sniff_type tries these checks in order and the
 * first match wins: the RIFF container forms, a BMP whose header-size field holds one of a fixed
 * set of values, the fixed-offset signatures of kMagic, an ISO media "ftyp" box, and finally
 * markup after an optional byte-order mark and white space. An empty view means nothing matched.
 * Every check first confirms that the span is long enough, so short or empty input falls through
 * to the empty result.
 */
#include "content/sniff.h"

#include <array>
#include <cstring>

namespace rulmon::content {

namespace {

using Bytes = std::span<const std::uint8_t>;

// True when `magic` occurs at byte `at`. A span too short to hold it never matches, so callers
// need no length check of their own.
bool starts_with(Bytes b, std::size_t at, std::string_view magic) {
  return b.size() >= at + magic.size() && std::memcmp(b.data() + at, magic.data(), magic.size()) == 0;
}

// One signature: the bytes expected at `offset` and the type they name.
struct Magic {
  std::size_t offset;
  std::string_view bytes;
  std::string_view type;
};

using namespace std::string_view_literals;

// Tried in order, first match wins. The `sv` literals keep embedded zero bytes as part of each
// signature's length.
constexpr std::array kMagic{
    Magic{0, "\x89PNG\r\n\x1A\n"sv, "image/png"sv},
    Magic{0, "\xFF\xD8\xFF"sv, "image/jpeg"sv},
    Magic{0, "GIF87a"sv, "image/gif"sv},
    Magic{0, "GIF89a"sv, "image/gif"sv},
    Magic{0, "\x00\x00\x01\x00"sv, "image/vnd.microsoft.icon"sv},
    Magic{0, "wOFF"sv, "font/woff"sv},
    Magic{0, "wOF2"sv, "font/woff2"sv},
    Magic{0, "\x00\x01\x00\x00\x00"sv, "font/ttf"sv},
    Magic{0, "OTTO"sv, "font/otf"sv},
    Magic{0, "PK\x03\x04"sv, "application/zip"sv},
    Magic{0, "\x1F\x8B"sv, "application/gzip"sv},
    Magic{0, "7z\xBC\xAF\x27\x1C"sv, "application/x-7z-compressed"sv},
    Magic{0, "%PDF-"sv, "application/pdf"sv},
    Magic{0, "{\\rtf"sv, "application/rtf"sv},
    Magic{0, "\x1A\x45\xDF\xA3"sv, "video/webm"sv},
    Magic{0, "OggS"sv, "audio/ogg"sv},
    Magic{0, "ID3"sv, "audio/mpeg"sv},
    Magic{0, "fLaC"sv, "audio/flac"sv},
    Magic{0, "\x00asm"sv, "application/wasm"sv},
};

// Leading tags that mark a document as HTML, after optional white space;
// each must be followed by a blank or ">" (the browsers' sniffing rule).
constexpr std::array kHtmlTags{
    "<!DOCTYPE HTML"sv, "<HTML"sv, "<HEAD"sv,  "<SCRIPT"sv, "<IFRAME"sv, "<H1"sv,   "<DIV"sv, "<FONT"sv,
    "<TABLE"sv,         "<A"sv,    "<STYLE"sv, "<TITLE"sv,  "<B"sv,      "<BODY"sv, "<BR"sv,  "<P"sv,
    "<!--"sv,
};

bool is_blank(std::uint8_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }

// Only ASCII a-z in the data are upper-cased before comparing, so the tags must be spelt in
// capitals. "<!--" needs nothing after it. Every other tag needs one more byte, a space or ">", so
// "<A" at the very end of the input, or "<ABBR", is not HTML.
bool matches_tag_ci(Bytes b, std::size_t at, std::string_view tag) {
  if (b.size() < at + tag.size()) return false;
  for (std::size_t i = 0; i < tag.size(); ++i) {
    std::uint8_t c = b[at + i];
    if (c >= 'a' && c <= 'z') c = static_cast<std::uint8_t>(c - 'a' + 'A');
    if (c != static_cast<std::uint8_t>(tag[i])) return false;
  }
  if (tag == "<!--") return true;
  if (b.size() == at + tag.size()) return false;
  std::uint8_t next = b[at + tag.size()];
  return next == ' ' || next == '>';
}

// Returns "text/xml" for an "<?xml" opening and "text/html" for a kHtmlTags opening, otherwise an
// empty view.
std::string_view sniff_markup(Bytes b) {
  std::size_t at = 0;
  if (starts_with(b, 0, "\xEF\xBB\xBF")) at = 3;  // byte-order mark
  while (at < b.size() && is_blank(b[at])) ++at;
  if (starts_with(b, at, "<?xml")) return "text/xml";
  for (auto tag : kHtmlTags) {
    if (matches_tag_ci(b, at, tag)) return "text/html";
  }
  return {};
}

// ISO base media files: a "ftyp" box naming the brand.
std::string_view sniff_iso_media(Bytes b) {
  // The brand is bytes 8 to 11, so 12 bytes are needed. Any brand not listed counts as MP4 video:
  // for example "isom" at offset 8 gives "video/mp4".
  if (!starts_with(b, 4, "ftyp") || b.size() < 12) return {};
  std::string_view brand(reinterpret_cast<const char*>(b.data() + 8), 4);
  if (brand == "avif" || brand == "avis") return "image/avif";
  if (brand == "heic" || brand == "heix" || brand == "mif1") return "image/heif";
  if (brand == "M4A ") return "audio/mp4";
  if (brand == "qt  ") return "video/quicktime";
  return "video/mp4";
}

// "BM" alone would catch text files; require a known header size too.
bool is_bmp(Bytes b) {
  if (!starts_with(b, 0, "BM") || b.size() < 18) return false;
  // A little-endian 32-bit value at bytes 14 to 17. For example, bytes 28 00 00 00 give 40, which
  // is accepted.
  std::uint32_t header = b[14] | (b[15] << 8) | (b[16] << 16) | (static_cast<std::uint32_t>(b[17]) << 24);
  return header == 12 || header == 40 || header == 52 || header == 56 || header == 108 || header == 124;
}

}  // namespace

// RIFF is checked first because its type is told only by the form name at byte 8. A RIFF file of
// another form falls on through the remaining checks.
std::string_view sniff_type(Bytes b) {
  if (starts_with(b, 0, "RIFF") && b.size() >= 12) {
    if (starts_with(b, 8, "WEBP")) return "image/webp";
    if (starts_with(b, 8, "WAVE")) return "audio/wav";
    if (starts_with(b, 8, "AVI ")) return "video/x-msvideo";
  }
  if (is_bmp(b)) return "image/bmp";
  for (const auto& m : kMagic) {
    if (starts_with(b, m.offset, m.bytes)) return m.type;
  }
  if (auto t = sniff_iso_media(b); !t.empty()) return t;
  return sniff_markup(b);
}

}  // namespace rulmon::content
