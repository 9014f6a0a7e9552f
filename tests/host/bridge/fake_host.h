// A harness that drives a Bridge over the fake shell the way the event
// loop does, and a launcher that records what it was asked to open.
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
#include "fake_shell.h"

namespace rulmon::bridge::testing {

using nlohmann::json;

using rulmon::testing::FakeShell;
using rulmon::testing::FakeWindow;

class FakeLauncher : public platform::Launcher {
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
  FakeShell shell{&window};
  FakeLauncher launcher;
  Bridge bridge;
  std::uint32_t next_id = 1;
};

}  // namespace rulmon::bridge::testing
