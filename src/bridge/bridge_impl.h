// The Bridge's state, shared by its sources and visible to its tests.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "bridge/bridge.h"
#include "bridge/bridge_scripts.h"
#include "bridge/reply.h"
#include "bridge/worker_pool.h"

namespace rulmon::bridge {

// Deepest nesting of objects and arrays a page message may have, the
// message object itself counting as one. Answers and events are written
// out recursively on worker threads, so deeper ones are refused at intake
// like any malformed message.
inline constexpr std::size_t kMaxMessageDepth = 128;

// Whether the JSON text nests no deeper than kMaxMessageDepth. Reads the
// text once, without parsing it; brackets inside strings do not count.
bool within_nesting_limit(std::string_view text);

// A refusal or failure of a service call; its text is the answer.
struct ServiceError {
  std::string text;
};

struct Bridge::Impl {
  Impl(BridgeConfig config, platform::Shell& shell, platform::Launcher& launcher, const RandomFill& random);
  ~Impl();

  // Intake of one page message (main thread).
  void receive(std::string_view body, std::string_view sender);

  // Runs one service call; nothing when no answer is due. Worker thread.
  std::optional<json> call_service(const std::string& module, const json& message);
  json window_manage(const json& message);
  json shell_open(const json& message);
  json event_command(const std::string& cmd, const json& message);

  // Answers a callback: the script is built here and run on the main thread.
  void reply(std::uint32_t callback_id, const json& value);
  void run_in_page(std::string script);
  // Runs `script` in the window's page now, when the window is still there. Main thread.
  void evaluate_in_page(const std::string& script);
  // The window, or an error when it is gone. Main thread.
  platform::Window& window();

  // Runs `op` on the main thread and waits for its result.
  json on_main(std::function<json(platform::Window&)> op);
  // Queues `op` on the main thread without waiting.
  void queue_on_main(std::function<void(platform::Window&)> op);

  BridgeConfig config;
  platform::Shell& shell;
  platform::Launcher& launcher;
  ScriptNames names;
  std::string page_origin;

  // Listeners the page registered, as the host knows them.
  struct Listener {
    std::string event;
    json window_label;
  };
  std::mutex listeners_mutex;
  std::map<std::uint64_t, Listener> listeners;
  std::atomic<std::uint64_t> next_listener_id{1};

  std::atomic<bool> closing{false};
  WorkerPool pool;  // last: its threads stop before the rest goes
};

struct BridgeTestAccess {
  static bool idle(Bridge& bridge) { return bridge.impl_->pool.idle(); }
  static std::size_t worker_threads(Bridge& bridge) { return bridge.impl_->pool.started(); }
};

}  // namespace rulmon::bridge
