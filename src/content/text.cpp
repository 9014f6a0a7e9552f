/*
 * Byte-level UTF-8 repair and percent-decoding. percent_decode turns escapes into raw bytes and
 * passes the result through repair_utf8, so its output is well-formed UTF-8 whatever bytes the
 * escapes produce.
 */
#include "content/text.h"

namespace rulmon::content {

namespace {

// U+FFFD encoded as UTF-8.
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string repair_utf8(std::string_view in) {
  std::string out;
  out.reserve(in.size());
  const auto* s = reinterpret_cast<const unsigned char*>(in.data());
  const std::size_t n = in.size();
  std::size_t i = 0;
  while (i < n) {
    // Copy runs of ASCII in one go; they dominate served pages.
    std::size_t start = i;
    while (i < n && s[i] < 0x80) ++i;
    out.append(in.data() + start, i - start);
    if (i >= n) break;

    unsigned char c = s[i];
    std::size_t need;
    // The lead byte narrows the second byte's range. E0 needs A0..BF and F0 needs 90..BF, which
    // excludes overlong forms. F4 caps it at 8F to stay within U+10FFFF. Later bytes always take
    // 80..BF.
    unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    if (c >= 0xC2 && c <= 0xDF) {
      need = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
      need = 2;
      if (c == 0xE0) lo = 0xA0;
      if (c == 0xED) hi = 0x9F;  // no surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
      need = 3;
      if (c == 0xF0) lo = 0x90;
      if (c == 0xF4) hi = 0x8F;
    } else {
      // C0, C1, F5..FF and stray continuation bytes start no sequence, so each gets one
      // replacement.
      out += kReplacement;
      ++i;
      continue;
    }
    std::size_t j = 1;
    // Stops at the first byte out of range or at the end of input. j then counts the lead byte
    // plus the valid continuation bytes read.
    for (; j <= need && i + j < n; ++j) {
      unsigned char b = s[i + j];
      unsigned char l = j == 1 ? lo : 0x80, h = j == 1 ? hi : 0xBF;
      if (b < l || b > h) break;
    }
    if (j == need + 1) {
      out.append(in.data() + i, need + 1);
    } else {
      out += kReplacement;  // the valid prefix read so far is one ill-formed subpart
    }
    // Advancing by j leaves the offending byte unread, so it is examined again as a new lead. For
    // example, E2 82 41 yields one U+FFFD and then "A".
    i += j;
  }
  return out;
}

std::string percent_decode(std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && hex_value(text[i + 1]) >= 0 && hex_value(text[i + 2]) >= 0) {
      bytes += static_cast<char>(hex_value(text[i + 1]) * 16 + hex_value(text[i + 2]));
      i += 2;
    } else {
      bytes += text[i];
    }
  }
  return repair_utf8(bytes);
}

}  // namespace rulmon::content
