/*
 * Builds the scripts that carry answers into the page. Values are serialized once with
 * to_json_text. reply_script then wraps that text in a call to the page's numbered callback.
 */
#include "bridge/reply.h"

namespace rulmon::bridge {

std::string to_json_text(const json& value) { return value.dump(-1, ' ', false, json::error_handler_t::replace); }

std::string reply_script(std::uint32_t callback_id, const json& value) {
  std::string argument = to_json_text(value);
  // Only objects and arrays switch to JSON.parse; a long string or number stays a literal whatever
  // its size.
  if (argument.size() > kLiteralReplyLimit && (argument.front() == '{' || argument.front() == '[')) {
    std::string quoted = to_json_text(json(argument));
    if (quoted.size() < (std::size_t{1} << 30) - 2) argument = "JSON.parse(" + quoted + ")";
  }
  const std::string id = std::to_string(callback_id);
  std::string script;
  script.reserve(argument.size() + 200);
  // For callback 7 the script looks up window["_7"]; the warning covers a page that no longer
  // defines it.
  script += "(function(){var f=window[\"_" + id + "\"];if(typeof f===\"function\"){f(";
  script += argument;
  script += ")}else{console.warn(\"callback id " + id +
            " not found: the page was probably reloaded while the host was answering\")}})();";
  return script;
}

std::string console_error_script(std::string_view text) {
  return "console.error(" + to_json_text(json(std::string(text))) + ");";
}

}  // namespace rulmon::bridge
