// Scripts that carry answers back into the page, and small text helpers.
#include <algorithm>

#include "bridge/internal.h"

namespace rulmon::bridge {

namespace {

// Locale-independent: the GUI toolkit switches the process to the user's locale.
bool ascii_alnum(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

std::string to_json_text(const json& value) {
  return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::string reply_script(std::uint32_t callback_id, const json& value) {
  std::string argument = to_json_text(value);
  if (argument.size() > kLiteralReplyLimit && (argument.front() == '{' || argument.front() == '[')) {
    std::string quoted = to_json_text(json(argument));
    if (quoted.size() < (std::size_t{1} << 30) - 2) argument = "JSON.parse(" + quoted + ")";
  }
  const std::string id = std::to_string(callback_id);
  std::string script;
  script.reserve(argument.size() + 200);
  script += "(function(){var f=window[\"_" + id + "\"];if(typeof f===\"function\"){f(";
  script += argument;
  script += ")}else{console.warn(\"callback id " + id +
            " not found: the page was probably reloaded while the host was answering\")}})();";
  return script;
}

std::string console_error_script(std::string_view text) {
  return "console.error(" + to_json_text(json(std::string(text))) + ");";
}

std::string origin_of(std::string_view address) {
  const auto colon = address.find(':');
  if (colon == std::string_view::npos || colon == 0) return {};
  std::string scheme(address.substr(0, colon));
  for (char c : scheme) {
    if (!(ascii_alnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.')) return {};
  }
  std::string_view rest = address.substr(colon + 1);
  if (rest.substr(0, 2) != "//") return {};
  rest.remove_prefix(2);
  std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  if (const auto at = authority.rfind('@'); at != std::string_view::npos) {
    authority.remove_prefix(at + 1);
  }
  if (authority.empty()) return {};
  std::string origin = scheme + "://" + std::string(authority);
  std::transform(origin.begin(), origin.end(), origin.begin(), [](char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  });
  return origin;
}

bool is_valid_event_name(std::string_view name) {
  return std::all_of(name.begin(), name.end(), [](unsigned char c) {
    return ascii_alnum(c) || c == '-' || c == '/' || c == ':' || c == '_';
  });
}

}  // namespace rulmon::bridge
