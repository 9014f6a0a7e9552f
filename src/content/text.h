// Byte-level text helpers for request addresses and served pages.
#pragma once

#include <string>
#include <string_view>

namespace rulmon::content {

// Replaces every ill-formed UTF-8 sequence with U+FFFD (one per maximal
// ill-formed subpart, as browsers do); well-formed text comes back unchanged.
std::string repair_utf8(std::string_view bytes);

// RFC 3986 percent-decoding; a "%" not followed by two hex digits stays as
// it is. The decoded bytes are then repaired as UTF-8.
std::string percent_decode(std::string_view text);

}  // namespace rulmon::content
