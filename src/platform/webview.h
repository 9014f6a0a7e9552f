// The one seam between the host and the system's web view: a window with a
// web view, a private content scheme answered by the host, scripts injected
// at document start, a page-to-host message channel, script evaluation,
// posting work to the main thread and ending the process. The core owns
// these types; a toolkit backend (src/platform/gtk) implements them and a
// fake in the tests stands in for it. Everything above it is plain C++.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rulmon::platform {

// A failure to set up or run the web-view shell.
class PlatformError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Position {
  std::int32_t x = 0, y = 0;
};
struct Size {
  std::uint32_t width = 0, height = 0;
};
struct Monitor {
  std::string name;
  Size size;          // physical pixels
  Position position;  // physical pixels
  double scale_factor = 1.0;
};

enum class Theme { light, dark };

// The one window as the application describes it.
struct WindowDefinition {
  std::string label = "main";
  std::string title = "Rulmon";
  std::string entry = "index.html";
  int inner_width = 1280, inner_height = 900;  // logical pixels; no position, not centred
  bool fullscreen = true, maximized = true;
  bool resizable = true, minimizable = true, maximizable = true, closable = true;
  bool decorated = true, visible = true, focused = true;
  bool transparent = false, always_on_top = false, content_protected = false, skip_taskbar = false;
  bool file_drop = true;
  // No theme, user agent or extra browser arguments: the system's own apply.
};

// Square window icon, 8-bit RGBA row by row from the top; the window keeps its own copy.
struct Icon {
  int size = 0;
  std::span<const std::uint8_t> rgba;
};

struct SchemeResponse {
  int status = 200;
  std::string reason;
  std::vector<std::pair<std::string, std::string>> headers;  // "Content-Type" first
  std::vector<std::uint8_t> body;
};

// Answers one request of the content scheme (its address, "scheme://host/path?query");
// nothing means the request fails like a failed network request.
using ContentHandler = std::function<std::optional<SchemeResponse>(std::string_view address)>;

// A navigation the view is about to make, with what the view can tell of
// its cause.
struct Navigation {
  std::string_view address;
  // Made by following a link (the learner's click or key, or a script's
  // click() on one), not by a script, a refresh, a form, a frame or an
  // embedded object loading an address.
  bool link = false;
  // The learner's input started it (a click or key, or a script that it ran).
  bool user_gesture = false;
};

// One text posted by the page, with the origin ("scheme://host[:port]") of the
// address the sending view shows.
using MessageHandler = std::function<void(std::string_view text, std::string_view sender_origin)>;

struct WebViewOptions {
  std::string scheme;                             // the private content scheme, secure and CORS-enabled
  std::string start_url;                          // usually the scheme's origin root
  std::optional<std::filesystem::path> data_dir;  // none: the web view's default location
  // Run in order at document start, top frame only, in every page whose
  // address begins with `user_script_scope` ("scheme://host/"; query and
  // fragment aside) and in no page of another origin. The root spelt
  // without its "/" does not begin with it, and the web view keeps that
  // spelling as it is: such a page gets none.
  std::vector<std::string> user_scripts;
  std::string user_script_scope;
  // The page posts texts with window.webkit.messageHandlers.<name>.postMessage.
  std::string message_channel;
  ContentHandler on_request;
  MessageHandler on_message;
  // The window's own events: "resize" {width, height}, "move" {x, y},
  // "focus", "blur" (null), "scale-change" {scaleFactor, size},
  // "theme-changed" ("light" or "dark"); payloads are JSON text, physical pixels.
  std::function<void(std::string_view name, std::string_view payload_json)> on_window_event;
  // Asked before the view or a frame in it goes to another address (a link,
  // a script, a dropped file); false keeps the page where it is. None:
  // every address.
  std::function<bool(const Navigation& navigation)> on_navigation;
  // Called with the address each time the main frame finishes loading.
  std::function<void(std::string_view address)> on_load_finished;
  // Above zero: a window the definition makes visible is first shown once the
  // first page of `user_script_scope` has been parsed, so that its first frame
  // is the page's own (with the page's background standing in for the
  // toolkit's until the view has drawn), or after this long at the latest.
  // Zero: shown at once.
  std::chrono::milliseconds show_limit{0};
  // Called with what a context menu offers just before it shows ("copy",
  // "copy-link", ...); with none, no menu shows. Test builds report it.
  std::function<void(const std::vector<std::string>& items)> on_context_menu;
  // Lets a WebDriver session drive this view (test builds only): the name
  // and version the session reports for the application.
  bool automation = false;
  std::string automation_name;
  int automation_version[3] = {0, 0, 0};
};

// A window with its web view. Every member runs on the main thread only.
// Setters make the request and return; the window manager may apply it later.
class Window {
 public:
  virtual ~Window() = default;

  virtual const std::string& label() const = 0;

  virtual double scale_factor() const = 0;
  virtual Position inner_position() const = 0;
  virtual Position outer_position() const = 0;
  virtual Size inner_size() const = 0;
  virtual Size outer_size() const = 0;
  virtual bool is_fullscreen() const = 0;
  virtual bool is_minimized() const = 0;
  virtual bool is_maximized() const = 0;
  virtual bool is_focused() const = 0;
  virtual bool is_decorated() const = 0;
  virtual bool is_resizable() const = 0;
  virtual bool is_maximizable() const = 0;
  virtual bool is_minimizable() const = 0;
  virtual bool is_closable() const = 0;
  virtual bool is_visible() const = 0;
  virtual std::string title() const = 0;
  virtual std::optional<Monitor> current_monitor() const = 0;
  virtual std::optional<Monitor> primary_monitor() const = 0;
  virtual std::vector<Monitor> available_monitors() const = 0;
  virtual Theme theme() const = 0;

  // Borderless full screen on the window's current monitor, or back.
  virtual void set_fullscreen(bool on) = 0;
  virtual void maximize() = 0;

  // Runs `script` in the page's main frame; the result is not awaited.
  virtual void evaluate_script(const std::string& script) = 0;
  // The address the web view shows now.
  virtual std::string current_address() const = 0;
};

// The process's web-view shell: its event loop runs on the thread that made it.
class Shell {
 public:
  virtual ~Shell() = default;

  // Creates the window and its web view, which starts loading `start_url`.
  virtual Window& create_window(const WindowDefinition& window, const Icon& icon, WebViewOptions view) = 0;
  // nullptr when no open window has this label.
  virtual Window* find_window(std::string_view label) = 0;

  // Queues `task` to run on the main thread after earlier posts. Safe from
  // any thread. False once the event loop has ended: the task is then
  // destroyed unrun, as are tasks still queued when the loop ends.
  virtual bool post(std::function<void()> task) = 0;

  // Runs the event loop until the last window is closed; returns the exit
  // code. An exception thrown by a handler ends the loop and leaves run().
  virtual int run() = 0;

  // Ends the whole process at once with `code`, from any thread: the
  // standard streams are flushed, no close handler runs and nothing queued
  // is run. (A test double may return instead.)
  virtual void exit_process(int code) = 0;
};

// The shell of this system's web view. Throws PlatformError when it cannot
// start (no display, for example).
std::unique_ptr<Shell> create_shell();

// The folder for the web view's profile: the user's local application-data
// folder joined with `application_id`; nothing when it cannot be determined.
std::optional<std::filesystem::path> data_folder(std::string_view application_id);

}  // namespace rulmon::platform
