// Scripts that carry answers and diagnostics back into the page.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace rulmon::bridge {

using nlohmann::json;

// Longest JSON answer written literally; longer objects and arrays go
// through JSON.parse, which engines parse faster than a literal.
inline constexpr std::size_t kLiteralReplyLimit = 10240;

// JSON text of `value`; invalid UTF-8 is replaced rather than thrown on.
std::string to_json_text(const json& value);

// Script that hands `value` to the page's one-shot callback "_" + id, or
// warns on the console when the page no longer has it.
std::string reply_script(std::uint32_t callback_id, const json& value);

// Script that writes `text` to the page's console as an error.
std::string console_error_script(std::string_view text);

}  // namespace rulmon::bridge
