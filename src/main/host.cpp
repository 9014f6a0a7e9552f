#include "main/host.h"

#include <iostream>

#include "bridge/link_scope.h"

namespace rulmon {

platform::SchemeResponse to_scheme_response(content::Response response) {
  platform::SchemeResponse out;
  out.status = response.status;
  out.reason = std::string(content::reason_phrase(response.status));
  auto add = [&](const std::string& name, const std::string& value) {
    if (content::sendable_header_value(value)) out.headers.emplace_back(name, value);
  };
  add("Content-Type", std::string(response.header("Content-Type")));
  for (const auto& [name, value] : response.headers) {
    if (name != "Content-Type") add(name, value);
  }
  out.body = std::move(response.body);
  return out;
}

void start_hook(platform::Shell& app) {
  platform::Window* window = app.find_window("main");
  if (!window) return;
  try {
    window->set_fullscreen(false);
  } catch (...) {
  }
  try {
    window->maximize();
  } catch (...) {
  }
}

bridge::BridgeConfig bridge_config(const AppDescription& description) {
  bridge::BridgeConfig config;
  config.product_name = description.product_name;
  config.version = description.version.to_string();
  config.window_label = description.window.label;
  config.page_origin = description.origin;
  return config;
}

std::function<bool(const platform::Navigation& navigation)> navigation_rule(const AppDescription& description,
                                                                            platform::Launcher& launcher) {
  return [scheme = description.scheme, &launcher](const platform::Navigation& navigation) {
    const std::string_view address = navigation.address;
    // The same rule as the content server's: an address it would answer
    // with the entry page for every file must not become the window's page.
    if (content::content_path(address, scheme)) return true;
    // Only a link the learner follows goes out: scripts, timers, frames,
    // objects, refreshes and forms would launch the opener unasked.
    const bool web = address.starts_with("http://") || address.starts_with("https://");
    if (web && navigation.link && navigation.user_gesture && address.size() <= bridge::kMaxOpenedAddress &&
        bridge::in_link_scope(address)) {
      const std::string text(address);
      if (auto error = launcher.open_default(text)) std::cerr << "cannot open " << text << ": " << *error << std::endl;
    }
    return false;
  };
}

platform::WebViewOptions web_view_options(const AppDescription& description, const content::ContentTable& table,
                                          bridge::Bridge& bridge) {
  platform::WebViewOptions view;
  view.scheme = description.scheme;
  view.start_url = description.start_address();
  view.user_scripts = bridge.init_scripts();
  // The addresses the navigation rule lets the window show, so every page it shows has its bridge.
  view.user_script_scope = content::content_root(description.scheme);
  view.message_channel = std::string(bridge::kMessageHandlerName);
  view.on_message = [&bridge](std::string_view text, std::string_view origin) { bridge.receive_message(text, origin); };
  // The page's start script applies the stored theme before its first frame;
  // the window waits for that frame rather than showing the toolkit's colour.
  view.show_limit = std::chrono::milliseconds(3000);
  view.on_window_event = [&bridge](std::string_view name, std::string_view payload) {
    bridge.emit_window_event(name, payload);
  };
  view.on_request = [&table, scheme = description.scheme,
                     origin = description.origin](std::string_view address) -> std::optional<platform::SchemeResponse> {
    auto response = content::serveContent(table, address, std::cerr, {scheme, origin});
    if (!response) return std::nullopt;
    return to_scheme_response(std::move(*response));
  };
  return view;
}

}  // namespace rulmon
