// A shell and window that stand in for the toolkit backend in unit tests:
// they answer from fields, record what is asked of them and keep posted
// tasks until the test runs them.
#pragma once

#include <atomic>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/launcher.h"
#include "platform/webview.h"

namespace rulmon::testing {

class FakeWindow : public platform::Window {
 public:
  const std::string& label() const override { return label_; }
  double scale_factor() const override { return 1.5; }
  platform::Position inner_position() const override { return {-8, 30}; }
  platform::Position outer_position() const override { return {-8, 0}; }
  platform::Size inner_size() const override { return {1920, 1050}; }
  platform::Size outer_size() const override { return {1920, 1080}; }
  bool is_fullscreen() const override { return fullscreen; }
  bool is_minimized() const override { return false; }
  bool is_maximized() const override { return maximized; }
  bool is_focused() const override { return true; }
  bool is_decorated() const override { return true; }
  bool is_resizable() const override { return true; }
  bool is_maximizable() const override { return true; }
  bool is_minimizable() const override { return true; }
  bool is_closable() const override { return true; }
  bool is_visible() const override { return true; }
  std::string title() const override { return "Rulmon"; }
  std::optional<platform::Monitor> current_monitor() const override { return monitors.front(); }
  std::optional<platform::Monitor> primary_monitor() const override { return std::nullopt; }
  std::vector<platform::Monitor> available_monitors() const override { return monitors; }
  platform::Theme theme() const override { return platform::Theme::dark; }
  void set_fullscreen(bool on) override;
  void maximize() override;
  void evaluate_script(const std::string& script) override;
  std::string current_address() const override { return "host://localhost/"; }

  // Scripts run in the page since the last call.
  std::vector<std::string> take_scripts();

  std::string label_ = "main";
  bool fullscreen = false;
  bool maximized = false;
  bool failing_setters = false;    // setters fail, as on a window being destroyed
  bool fail_fullscreen = false;    // only leaving or entering full screen fails
  std::vector<std::string> calls;  // "fullscreen on", "fullscreen off", "maximize"
  std::vector<platform::Monitor> monitors{platform::Monitor{"HDMI-1", {1920, 1080}, {0, 0}, 1.5}};

 private:
  std::mutex mutex_;
  std::vector<std::string> scripts_;
};

// Main-thread tasks wait in a queue until the test runs them.
class FakeShell : public platform::Shell {
 public:
  explicit FakeShell(FakeWindow* w = nullptr) : window(w) {}

  platform::Window& create_window(const platform::WindowDefinition&, const platform::Icon&,
                                  platform::WebViewOptions) override;
  platform::Window* find_window(std::string_view label) override;
  bool post(std::function<void()> task) override;
  int run() override { return 0; }
  void exit_process(int code) override { exit_code = code; }

  // Runs queued tasks on the calling thread; returns how many ran.
  std::size_t run_tasks();

  FakeWindow* window = nullptr;  // what find_window finds, by its label

  enum class Mode { run, refuse, drop };
  // The next `failing_posts` posts are refused or dropped per `mode`.
  std::atomic<Mode> mode = Mode::run;
  std::atomic<int> failing_posts = 0;
  std::atomic<int> exit_code = -1;  // -1: the process was not ended

 private:
  std::mutex mutex_;
  std::deque<std::function<void()>> tasks_;
};

// Records the addresses handed to the system opener; opening with a named
// program is not available.
class RecordingLauncher final : public platform::Launcher {
 public:
  std::optional<std::string> open_default(const std::string& uri) override {
    opened.push_back(uri);
    return std::nullopt;
  }
  std::optional<std::string> open_with(const std::string&, const std::string&) override { return "not here"; }
  std::vector<std::string> opened;
};

}  // namespace rulmon::testing
