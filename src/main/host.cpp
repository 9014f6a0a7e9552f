#include "main/host.h"

#include <atomic>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <stdexcept>

#include "content/content_table.h"
#include "main/app_description.h"

#ifdef RULMON_WITH_BRIDGE
#include "bridge/bridge.h"
#endif

namespace rulmon {

namespace {

platform::WindowOptions window_options(const AppDescription& d) {
  platform::WindowOptions w;
  w.label = d.window.label;
  w.title = d.window.title;
  w.width = d.window.inner_width;
  w.height = d.window.inner_height;
  w.resizable = d.window.resizable;
  w.minimizable = d.window.minimizable;
  w.maximizable = d.window.maximizable;
  w.closable = d.window.closable;
  w.decorated = d.window.decorated;
  w.visible = d.window.visible;
  w.focused = d.window.focused;
  w.fullscreen = d.window.fullscreen;
  w.maximized = d.window.maximized;
  w.icon_width = kIconSize;
  w.icon_height = kIconSize;
  w.icon_rgba = d.icon;
  return w;
}

#ifdef RULMON_WITH_BRIDGE

// The bridge's view of the window "main", looked up anew on every call so a
// closed window is noticed.
class WindowOpsAdapter final : public bridge::WindowOps {
 public:
  WindowOpsAdapter(std::atomic<platform::Shell*>& shell, std::string label) : shell_(shell), label_(std::move(label)) {}

  double scale_factor() override { return window().scale_factor(); }
  bridge::PhysicalPosition inner_position() override { return position(window().inner_position()); }
  bridge::PhysicalPosition outer_position() override { return position(window().outer_position()); }
  bridge::PhysicalSize inner_size() override { return size(window().inner_size()); }
  bridge::PhysicalSize outer_size() override { return size(window().outer_size()); }
  bool is_fullscreen() override { return window().is_fullscreen(); }
  bool is_minimized() override { return window().is_minimized(); }
  bool is_maximized() override { return window().is_maximized(); }
  bool is_focused() override { return window().is_focused(); }
  bool is_decorated() override { return window().is_decorated(); }
  bool is_resizable() override { return window().is_resizable(); }
  bool is_maximizable() override { return window().is_maximizable(); }
  bool is_minimizable() override { return window().is_minimizable(); }
  bool is_closable() override { return window().is_closable(); }
  bool is_visible() override { return window().is_visible(); }
  std::string title() override { return window().title(); }
  std::optional<bridge::Monitor> current_monitor() override { return monitor(window().current_monitor()); }
  std::optional<bridge::Monitor> primary_monitor() override { return monitor(window().primary_monitor()); }
  std::vector<bridge::Monitor> available_monitors() override {
    std::vector<bridge::Monitor> out;
    for (const auto& m : window().available_monitors()) out.push_back(*monitor(m));
    return out;
  }
  bridge::Theme theme() override { return window().dark_theme() ? bridge::Theme::dark : bridge::Theme::light; }
  void maximize() override { window().maximize(); }
  void set_fullscreen(bool on) override { window().set_fullscreen(on); }

 private:
  platform::Window& window() {
    platform::Shell* shell = shell_.load();
    platform::Window* w = shell ? shell->find_window(label_) : nullptr;
    if (!w) throw std::runtime_error("webview not found: invalid label or it was closed");
    return *w;
  }
  static bridge::PhysicalPosition position(platform::Position p) { return {p.x, p.y}; }
  static bridge::PhysicalSize size(platform::Size s) { return {s.width, s.height}; }
  static std::optional<bridge::Monitor> monitor(const std::optional<platform::Monitor>& m) {
    if (!m) return std::nullopt;
    return bridge::Monitor{m->name, size(m->size), position(m->position), m->scale_factor};
  }

  std::atomic<platform::Shell*>& shell_;
  std::string label_;
};

class PageChannelAdapter final : public bridge::PageChannel {
 public:
  PageChannelAdapter(std::atomic<platform::Shell*>& shell, std::string label)
      : shell_(shell), label_(std::move(label)) {}

  void evaluate_script(const std::string& script) override {
    platform::Shell* shell = shell_.load();
    if (platform::Window* w = shell ? shell->find_window(label_) : nullptr) w->evaluate_script(script);
  }
  bool post_to_main(std::function<void()> task) override {
    platform::Shell* shell = shell_.load();
    return shell && shell->post(std::move(task));
  }

 private:
  std::atomic<platform::Shell*>& shell_;
  std::string label_;
};

#endif  // RULMON_WITH_BRIDGE

}  // namespace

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

int host_main() {
  // Declared first so the bridge's workers stop before the shell goes away.
  std::unique_ptr<platform::Shell> shell;
  std::atomic<platform::Shell*> shell_ref{nullptr};
  try {
    const AppDescription description = build_app_description();
    platform::WebViewOptions view;

#ifdef RULMON_WITH_BRIDGE
    WindowOpsAdapter window_ops(shell_ref, description.window.label);
    PageChannelAdapter channel(shell_ref, description.window.label);
    bridge::SystemLauncher launcher;
    bridge::BridgeConfig config;
    config.product_name = description.product_name;
    config.version = description.version.to_string();
    config.window_label = description.window.label;
    config.link_pattern = description.link_pattern;
    config.page_origin = description.origin;
    bridge::Bridge bridge(std::move(config), window_ops, channel, launcher);
    view.user_scripts = bridge.init_scripts();
    view.message_channel = std::string(bridge::kMessageHandlerName);
    view.on_message = [&bridge](std::string_view text, std::string_view origin) {
      bridge.receive_message(text, origin);
    };
#else
    view.message_channel = "rulmonHost";
#endif

    shell = platform::create_shell();
    shell_ref = shell.get();

    view.scheme = description.scheme;
    view.start_url = description.start_address();
#ifdef RULMON_TEST_BUILD
    // Test builds may open another page of the fixture content.
    if (const char* path = std::getenv("RULMON_TEST_START_PATH")) view.start_url = description.origin + path;
    view.on_load_finished = [](std::string_view address) {
      std::cerr << "page loaded: " << address << std::endl;
    };
    // WebKitWebDriver starts the browser with its inspector server address set.
    view.automation = std::getenv("WEBKIT_INSPECTOR_SERVER") != nullptr;
    view.automation_name = description.product_name;
    view.automation_version[0] = static_cast<int>(description.version.major);
    view.automation_version[1] = static_cast<int>(description.version.minor);
    view.automation_version[2] = static_cast<int>(description.version.patch);
#endif
    view.data_dir = platform::data_folder(description.application_id);
    view.on_request = [scheme = description.scheme,
                       origin = description.origin](std::string_view address) -> std::optional<platform::SchemeResponse> {
      auto response = content::serveContent(content::embedded_content(), address, std::cerr, {scheme, origin});
      if (!response) return std::nullopt;
      return to_scheme_response(std::move(*response));
    };

    platform::WindowOptions window = window_options(description);
#ifdef RULMON_WITH_BRIDGE
    window.on_event = [&bridge](std::string_view name, std::string_view payload) {
      bridge.emit_window_event(name, payload);
    };
#endif
    shell->create_window(std::move(window), std::move(view));
    start_hook(*shell);
    return shell->run();
  } catch (const std::exception& e) {
    std::cerr << "running the application failed: " << e.what() << std::endl;
    return 101;
  }
}

}  // namespace rulmon
