// Scripts the bridge injects into the page at document start, and those
// the Event service runs there. Values go in as JSON literals.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "bridge/reply.h"

namespace rulmon::bridge {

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

std::string listen_script(const ScriptNames& names, std::string_view event, const json& window_label, std::uint64_t id,
                          std::uint32_t handler);
std::string unlisten_script(const ScriptNames& names, std::string_view event, std::uint64_t id);
std::string deliver_script(const ScriptNames& names, std::string_view event, const json& window_label,
                           const json& payload);

}  // namespace rulmon::bridge
