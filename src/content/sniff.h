// Content-type detection from a file's leading bytes.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace rulmon::content {

// The MIME type named by the leading bytes (pictures, fonts, archives,
// documents, audio/video containers, HTML and XML markup), or an empty view
// when nothing is recognised. Plain text, scripts, style sheets and JSON are
// deliberately not guessed: their type comes from the file name.
std::string_view sniff_type(std::span<const std::uint8_t> bytes);

}  // namespace rulmon::content
