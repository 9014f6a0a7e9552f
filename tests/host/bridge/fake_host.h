// Test doubles for the platform layer, and a harness that drives a Bridge
// the way the event loop does.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "bridge/bridge.h"
#include "bridge/bridge_impl.h"

namespace rulmon::bridge::testing {

using nlohmann::json;

class FakeWindow : public WindowOps {
 public:
  double scale_factor() override { return 1.5; }
  PhysicalPosition inner_position() override { return {-8, 30}; }
  PhysicalPosition outer_position() override { return {-8, 0}; }
  PhysicalSize inner_size() override { return {1920, 1050}; }
  PhysicalSize outer_size() override { return {1920, 1080}; }
  bool is_fullscreen() override { return fullscreen; }
  bool is_minimized() override { return false; }
  bool is_maximized() override { return maximized; }
  bool is_focused() override { return true; }
  bool is_decorated() override { return true; }
  bool is_resizable() override { return true; }
  bool is_maximizable() override { return true; }
  bool is_minimizable() override { return true; }
  bool is_closable() override { return true; }
  bool is_visible() override { return true; }
  std::string title() override { return "Rulmon"; }
  std::optional<Monitor> current_monitor() override { return monitors.front(); }
  std::optional<Monitor> primary_monitor() override { return std::nullopt; }
  std::vector<Monitor> available_monitors() override { return monitors; }
  Theme theme() override { return Theme::dark; }
  void maximize() override {
    if (closed) throw std::runtime_error("webview not found: invalid label or it was closed");
    maximized = true;
  }
  void set_fullscreen(bool on) override {
    if (closed) throw std::runtime_error("webview not found: invalid label or it was closed");
    fullscreen = on;
  }

  bool fullscreen = false;
  bool maximized = false;
  bool closed = false;  // setters fail the way the host's window adapter does
  std::vector<Monitor> monitors{Monitor{"HDMI-1", {1920, 1080}, {0, 0}, 1.5}};
};

// Main-thread tasks wait in a queue until the test runs them.
class FakeChannel : public PageChannel {
 public:
  void evaluate_script(const std::string& script) override;
  bool post_to_main(std::function<void()> task) override;
  void exit_process(int code) override;

  // Runs queued tasks on the calling thread; returns how many ran.
  std::size_t run_tasks();
  std::vector<std::string> take_scripts();

  enum class Mode { run, refuse, drop };
  // The next `failing_posts` posts are refused or dropped per `mode`.
  std::atomic<Mode> mode = Mode::run;
  std::atomic<int> failing_posts = 0;
  std::atomic<int> exit_code = -1;  // -1: the process was not ended

 private:
  std::mutex mutex_;
  std::deque<std::function<void()>> tasks_;
  std::vector<std::string> scripts_;
};

class FakeLauncher : public Launcher {
 public:
  std::optional<std::string> open_default(const std::string& uri) override;
  std::optional<std::string> open_with(const std::string& program, const std::string& uri) override;

  std::mutex mutex;
  std::vector<std::string> opened;  // "default <uri>" or "<program> <uri>"
  std::optional<std::string> failure;
};

// One answer the page received: callback id and value.
struct Reply {
  std::uint32_t id = 0;
  json value;
  bool parse_form = false;  // written through JSON.parse
};

// Reads the callback id and value back out of a reply script; nothing for
// other scripts.
std::optional<Reply> parse_reply(const std::string& script);

BridgeConfig test_config();

struct Harness {
  Harness();

  // Posts `message` as the page would, with the run's key unless it
  // already has a "__HOST_INVOKE_KEY__" field (null removes it).
  void post(json message, std::string_view sender = "host://localhost/");
  // A service call with fresh callback ids (odd: success, even: failure).
  std::uint32_t call(const std::string& module, json message);
  // Runs main-thread tasks until the workers are idle and nothing is queued.
  void settle();
  // Settles, then returns every script the page got since the last call.
  std::vector<std::string> scripts();
  std::vector<Reply> replies();

  FakeWindow window;
  FakeChannel channel;
  FakeLauncher launcher;
  Bridge bridge;
  std::uint32_t next_id = 1;
};

}  // namespace rulmon::bridge::testing
