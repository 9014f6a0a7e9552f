// Pieces shared by the bridge's sources and its tests; not part of the
// library's interface.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace rulmon::bridge {

using nlohmann::json;

// Longest JSON answer written literally; longer objects and arrays go
// through JSON.parse, which engines parse faster than a literal.
inline constexpr std::size_t kLiteralReplyLimit = 10240;

// Where the refusal texts send a developer for the list of host services.
inline constexpr std::string_view kServicesDocLink = "src/bridge/README.md#host-services";
inline constexpr std::string_view kOriginsDocLink = "src/bridge/README.md#allowed-origins";

// JSON text of `value`; invalid UTF-8 is replaced rather than thrown on.
std::string to_json_text(const json& value);

// Script that hands `value` to the page's one-shot callback "_" + id, or
// warns on the console when the page no longer has it.
std::string reply_script(std::uint32_t callback_id, const json& value);

// Script that writes `text` to the page's console as an error.
std::string console_error_script(std::string_view text);

// "scheme://host[:port]" of an address, lower-cased; empty when the text
// has no scheme and authority.
std::string origin_of(std::string_view address);

// Event names and window labels: letters, digits, "-", "/", ":" and "_".
bool is_valid_event_name(std::string_view name);

// Names of the page's injected globals.
struct ScriptNames {
  std::string invoke_key;
  std::string window_label;
  std::string listeners;  // window property: the page's listener table
  std::string deliver;    // window property: the page's delivery function
};

std::string post_message_script();
std::string metadata_script(const ScriptNames& names);
std::string main_bridge_script(const ScriptNames& names);

// Scripts the Event service runs in the page.
std::string listen_script(const ScriptNames& names, std::string_view event,
                          const json& window_label, std::uint64_t id,
                          std::uint32_t handler);
std::string unlisten_script(const ScriptNames& names, std::string_view event,
                            std::uint64_t id);
std::string deliver_script(const ScriptNames& names, std::string_view event,
                           const json& window_label, const json& payload);

}  // namespace rulmon::bridge
