// The page-to-host channel: injected scripts, message intake, host services
// and answers through one-shot callbacks in the page.
//
// Threads: the constructor, init_scripts, receive_message and
// emit_window_event run on the main (event-loop) thread. Accepted service
// calls run on a worker pool (one thread per logical processor, started at
// the first call); window operations and answers are posted back to the
// main thread through platform::Shell::post.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/invoke_key.h"
#include "platform/launcher.h"
#include "platform/webview.h"

namespace rulmon::bridge {

// Name of the WebKit script message handler the page posts to
// (window.webkit.messageHandlers.<name>.postMessage). The platform layer
// registers a handler under this name and passes every text to
// Bridge::receive_message.
inline constexpr std::string_view kMessageHandlerName = "rulmonHost";

// Version of this host library, answered by App "getHostVersion".
inline constexpr std::string_view kHostVersion = "1.0.0";

// Values of the application description the bridge reads.
struct BridgeConfig {
  std::string product_name;           // "Rulmon"
  std::string version;                // "0.1.3"
  std::string window_label = "main";  // the one window
  // Origin (scheme and host) of the embedded content; only pages on it may
  // call the host.
  std::string page_origin = "host://localhost";
};

class Bridge {
 public:
  // Draws the invoke key and the per-run names of the event functions.
  // Throws std::runtime_error("failed to generate invoke key") when the
  // system random source fails; the caller treats it as fatal. The window is looked up in `shell` by
  // its label on every use, so a closed window is noticed. The interfaces
  // must outlive the Bridge.
  Bridge(BridgeConfig config, platform::Shell& shell, platform::Launcher& launcher,
         const RandomFill& random = system_random);
  // Waits for running service calls and stops the workers.
  ~Bridge();

  Bridge(const Bridge&) = delete;
  Bridge& operator=(const Bridge&) = delete;

  // Scripts to inject into the top frame at document start, in this order.
  // The same texts (and key) serve every page load of the run.
  std::vector<std::string> init_scripts() const;

  // Takes one text posted by the page. `sender` is the sending page's
  // current address (an origin alone also works); only its scheme, host and
  // port are compared with the content origin. Main thread only.
  // Process "exit" never answers: it calls platform::Shell::exit_process
  // from a worker thread.
  void receive_message(std::string_view body, std::string_view sender);

  // Delivers one of the window's own events ("resize", "move",
  // "close-requested", "focus", ...) to page listeners of "host://" + name.
  // `payload_json` is JSON text ("null" when there is none). Main thread.
  void emit_window_event(std::string_view name, std::string_view payload_json);

  // The run's invoke key (20 characters). For tests; never log or show it.
  const std::string& invoke_key() const;

 private:
  friend struct BridgeTestAccess;
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace rulmon::bridge
