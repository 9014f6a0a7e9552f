// The host services the page may call, and the refusals of everything else.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <future>
#include <limits>
#include <set>

#include "bridge/bridge_impl.h"
#include "bridge/link_scope.h"

namespace rulmon::bridge {

namespace {

using namespace std::string_literals;

// Where the allow-list refusals send a developer for the list of host services.
constexpr std::string_view kServicesDocLink = "src/bridge/README.md#host-services";

// Every check below refuses by throwing ServiceError with its text, so a refused call never
// reaches the code after the check.
[[noreturn]] void refuse(std::string text) { throw ServiceError{std::move(text)}; }

// Locale-independent: the GUI toolkit switches the process to the user's locale.
bool ascii_alnum(unsigned char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Event names and window labels: letters, digits, "-", "/", ":" and "_".
bool is_valid_event_name(std::string_view name) {
  // An empty name passes, since all_of holds over no characters.
  return std::all_of(name.begin(), name.end(),
                     [](unsigned char c) { return ascii_alnum(c) || c == '-' || c == '/' || c == ':' || c == '_'; });
}

// Yields, for example, "'app > show' not in the allowlist", followed by the services doc link in
// parentheses.
[[noreturn]] void not_allowed(std::string_view name) {
  std::string text = "'";
  text.append(name).append("' not in the allowlist (").append(kServicesDocLink).append(")");
  refuse(std::move(text));
}

// A field present with the value null still counts as present here; only a missing key is refused.
const json& field(const json& object, const char* name) {
  const auto it = object.find(name);
  if (it == object.end()) refuse("missing field `"s + name + "`");
  return *it;
}

const json& object_field(const json& object, const char* name) {
  const json& value = field(object, name);
  if (!value.is_object()) refuse("invalid type for field `"s + name + "`: expected an object");
  return value;
}

std::string text_field(const json& object, const char* name) {
  const json& value = field(object, name);
  if (!value.is_string()) refuse("invalid type for field `"s + name + "`: expected a string");
  return value.get<std::string>();
}

// Text, or null when absent or null.
json optional_text_field(const json& object, const char* name) {
  // Absent and explicit null are treated alike, so callers test is_string() to tell "given" from
  // "not given".
  const auto it = object.find(name);
  if (it == object.end() || it->is_null()) return nullptr;
  if (!it->is_string()) refuse("invalid type for field `"s + name + "`: expected a string or null");
  return *it;
}

std::uint64_t unsigned_field(const json& object, const char* name, std::uint64_t max) {
  const json& value = field(object, name);
  // Negative numbers and floats fail is_number_unsigned. A value above `max` gets the same
  // "unsigned number" text.
  if (!value.is_number_unsigned() || value.get<std::uint64_t>() > max) {
    refuse("invalid type for field `"s + name + "`: expected an unsigned number");
  }
  return value.get<std::uint64_t>();
}

[[noreturn]] void unknown_command(const std::string& module, const std::string& cmd) {
  refuse("unknown command `" + cmd + "` of module `" + module + "`");
}

using platform::Monitor;
using platform::Window;

json position_json(platform::Position p) { return {{"x", p.x}, {"y", p.y}}; }
json size_json(platform::Size s) { return {{"width", s.width}, {"height", s.height}}; }

json monitor_json(const Monitor& m) {
  return {{"name", m.name},
          {"size", size_json(m.size)},
          {"position", position_json(m.position)},
          {"scaleFactor", m.scale_factor}};
}

json monitor_json(const std::optional<Monitor>& m) { return m ? monitor_json(*m) : json(nullptr); }

using Getter = json (*)(Window&);

// Built once on the first call. The transparent comparator lets find take the std::string type
// without a second map type. Each getter reads the window and must run on the main thread, which
// window_manage arranges through on_main.
const std::map<std::string, Getter, std::less<>>& window_getters() {
  static const std::map<std::string, Getter, std::less<>> getters = {
      {"scaleFactor", [](Window& w) { return json(w.scale_factor()); }},
      {"innerPosition", [](Window& w) { return position_json(w.inner_position()); }},
      {"outerPosition", [](Window& w) { return position_json(w.outer_position()); }},
      {"innerSize", [](Window& w) { return size_json(w.inner_size()); }},
      {"outerSize", [](Window& w) { return size_json(w.outer_size()); }},
      {"isFullscreen", [](Window& w) { return json(w.is_fullscreen()); }},
      {"isMinimized", [](Window& w) { return json(w.is_minimized()); }},
      {"isMaximized", [](Window& w) { return json(w.is_maximized()); }},
      {"isFocused", [](Window& w) { return json(w.is_focused()); }},
      {"isDecorated", [](Window& w) { return json(w.is_decorated()); }},
      {"isResizable", [](Window& w) { return json(w.is_resizable()); }},
      {"isMaximizable", [](Window& w) { return json(w.is_maximizable()); }},
      {"isMinimizable", [](Window& w) { return json(w.is_minimizable()); }},
      {"isClosable", [](Window& w) { return json(w.is_closable()); }},
      {"isVisible", [](Window& w) { return json(w.is_visible()); }},
      {"title", [](Window& w) { return json(w.title()); }},
      {"currentMonitor", [](Window& w) { return monitor_json(w.current_monitor()); }},
      {"primaryMonitor", [](Window& w) { return monitor_json(w.primary_monitor()); }},
      {"availableMonitors",
       [](Window& w) {
         // Answers an empty array when the window reports no monitors.
         json list = json::array();
         for (const auto& m : w.available_monitors()) list.push_back(monitor_json(m));
         return list;
       }},
      {"theme", [](Window& w) { return json(w.theme() == platform::Theme::dark ? "dark" : "light"); }},
  };
  return getters;
}

// Window operations this host knows but does not allow.
bool is_known_window_type(std::string_view type) {
  // These names only select the refusal text in window_manage; none of them is carried out.
  static const std::set<std::string, std::less<>> known = {"center",
                                                           "requestUserAttention",
                                                           "setResizable",
                                                           "setMaximizable",
                                                           "setMinimizable",
                                                           "setClosable",
                                                           "setTitle",
                                                           "unmaximize",
                                                           "minimize",
                                                           "unminimize",
                                                           "show",
                                                           "hide",
                                                           "close",
                                                           "setDecorations",
                                                           "setShadow",
                                                           "setEffects",
                                                           "setAlwaysOnTop",
                                                           "setContentProtected",
                                                           "setSize",
                                                           "setMinSize",
                                                           "setMaxSize",
                                                           "setPosition",
                                                           "setFocus",
                                                           "setIcon",
                                                           "setSkipTaskbar",
                                                           "setCursorGrab",
                                                           "setCursorVisible",
                                                           "setCursorIcon",
                                                           "setCursorPosition",
                                                           "setIgnoreCursorEvents",
                                                           "startDragging",
                                                           "print"};
  return known.contains(type);
}

// Programs a Shell "open" may name. "open" and "start" are the default
// handler's names on other systems; here they mean the same.
constexpr std::array<std::string_view, 11> kOpenPrograms = {"open",          "start",    "xdg-open", "gio",
                                                            "gnome-open",    "kde-open", "wslview",  "firefox",
                                                            "google-chrome", "chromium", "safari"};

}  // namespace

// Checks the module, reads message.cmd, then dispatches on both. Each branch answers with a value,
// answers std::nullopt for a process exit (the page gets no reply), or throws a refusal. Known but
// disabled commands get the allow-list text, and anything else gets unknown_command.
std::optional<json> Bridge::Impl::call_service(const std::string& module, const json& body) {
  static const std::set<std::string, std::less<>> modules = {"App",   "Process", "Window",
                                                             "Shell", "Event",   "Notification"};
  // The module is checked before the body is read, so an unknown module is refused even with a
  // malformed body.
  if (!modules.contains(module)) {
    refuse("The `" + module + "` module is not enabled. You must enable one of its APIs in the allowlist.");
  }
  // A body without an object "message", or a message without a string "cmd", is refused here for
  // every enabled module.
  const json& message = object_field(body, "message");
  const std::string cmd = text_field(message, "cmd");

  if (module == "App") {
    if (cmd == "getAppVersion") return json(config.version);
    if (cmd == "getAppName") return json(config.product_name);
    if (cmd == "getHostVersion") return json(std::string(kHostVersion));
    if (cmd == "show" || cmd == "hide") not_allowed("app > " + cmd);
    unknown_command(module, cmd);
  }
  if (module == "Process") {
    if (cmd == "exit") {
      const json& code = field(message, "exitCode");
      // Read an unsigned number as such: above the signed 64-bit range it
      // would otherwise wrap into the allowed one.
      constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
      constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
      // The two reads cover JSON's two integer forms. 5 and 2147483647 pass through the unsigned
      // branch, and -1 through the signed one. 2147483648, 1.5 and "3" are all refused.
      const bool in_range = code.is_number_unsigned() ? code.get<std::uint64_t>() <= static_cast<std::uint64_t>(kMax)
                                                      : code.is_number_integer() && code.get<std::int64_t>() >= kMin &&
                                                            code.get<std::int64_t>() <= kMax;
      if (!in_range) refuse("invalid type for field `exitCode`: expected a signed 32-bit number");
      // After the range check the value fits int, whichever integer form it was stored in.
      shell.exit_process(static_cast<int>(code.get<std::int64_t>()));
      // Reached only when an overriding exit_process returns; the call is then left unanswered.
      return std::nullopt;
    }
    if (cmd == "relaunch") not_allowed("process > relaunch");
    unknown_command(module, cmd);
  }
  if (module == "Window") {
    if (cmd == "manage") return window_manage(message);
    if (cmd == "createWebview") not_allowed("window > create");
    unknown_command(module, cmd);
  }
  if (module == "Shell") {
    if (cmd == "open") return shell_open(message);
    if (cmd == "execute" || cmd == "executeAndReturn" || cmd == "stdinWrite" || cmd == "killChild") {
      not_allowed("shell > execute or shell > sidecar");
    }
    unknown_command(module, cmd);
  }
  // event_command refuses its own unknown commands.
  if (module == "Event") return event_command(cmd, message);
  // Notification
  if (cmd == "requestNotificationPermission") return json("denied");
  if (cmd == "isNotificationPermissionGranted") return json(false);
  if (cmd == "notification") not_allowed("notification > all");
  unknown_command(module, cmd);
}

// The operation type is validated before the label, so an unsupported type is refused whatever
// label the page sends. The two setters are queued and answered with null at once. Getters wait
// for the main thread and answer its result.
json Bridge::Impl::window_manage(const json& message) {
  const json& data = object_field(message, "data");
  const json& operation = object_field(data, "cmd");
  const std::string type = text_field(operation, "type");

  const auto getter = window_getters().find(type);
  const bool setter = type == "maximize" || type == "setFullscreen";
  if (getter == window_getters().end() && !setter) {
    // A refused type gets the most specific text available: toggleMaximize has its own, known
    // types name themselves, and anything else names just "window".
    if (type == "toggleMaximize") not_allowed("window > maximize and window > unmaximize");
    if (is_known_window_type(type)) not_allowed("window > " + type);
    not_allowed("window");
  }

  const json label = optional_text_field(data, "label");
  // An absent, null or empty label all mean this window; any other label must equal
  // config.window_label.
  if (label.is_string() && !label.get<std::string>().empty() && label.get<std::string>() != config.window_label) {
    refuse("webview not found: invalid label or it was closed");
  }

  if (type == "maximize") {
    // The null answer goes back before the window has maximized; a later failure is dropped by
    // queue_on_main.
    queue_on_main([](Window& w) { w.maximize(); });
    return nullptr;
  }
  if (type == "setFullscreen") {
    const json& payload = field(operation, "payload");
    // Only true or false are accepted; 0, 1 or a string is refused.
    if (!payload.is_boolean()) refuse("invalid type for field `payload`: expected a boolean");
    const bool on = payload.get<bool>();
    queue_on_main([on](Window& w) { w.set_fullscreen(on); });
    return nullptr;
  }
  // `getter` is valid here, because both setter types have already returned.
  const Getter get = getter->second;
  return on_main([get](Window& w) { return get(w); });
}

// Runs `op` on the main thread and blocks the calling thread until its answer is ready. The result
// or exception travels back through a promise.
json Bridge::Impl::on_main(std::function<json(Window&)> op) {
  auto promise = std::make_shared<std::promise<json>>();
  auto answer = promise->get_future();
  // The task holds the only reference to the promise: if the loop drops the
  // task unrun, the promise breaks and this wait ends.
  const bool posted = shell.post([this, promise = std::move(promise), op = std::move(op)] {
    try {
      promise->set_value(op(window()));
    } catch (...) {
      promise->set_exception(std::current_exception());
    }
  });
  if (!posted) refuse("failed to send message to the webview");
  // Waits in 50 ms steps rather than one blocking wait, so a shutdown that sets `closing` ends the
  // wait within about 50 ms.
  while (answer.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
    if (closing) refuse("failed to receive message from the webview: the host is shutting down");
  }
  try {
    // An exception set by the task is rethrown as it is. A dropped task breaks the promise, which
    // surfaces here as std::future_error.
    return answer.get();
  } catch (const std::future_error&) {
    refuse("failed to send message to the webview: the window was closed");
  }
}

// Used for setters whose answer has already been sent. Only std::exception is swallowed; other
// throws still propagate out of the task.
void Bridge::Impl::queue_on_main(std::function<void(Window&)> op) {
  // The page already has its answer; a setter that fails later (the window
  // closed meanwhile) is dropped rather than taking the event loop down.
  auto task = [this, op = std::move(op)] {
    try {
      op(window());
    } catch (const std::exception&) {
    }
  };
  // A loop that no longer takes tasks is refused here, before the page gets its null answer.
  if (!shell.post(std::move(task))) {
    refuse("failed to send message to the webview");
  }
}

json Bridge::Impl::shell_open(const json& message) {
  const std::string path = text_field(message, "path");
  const json with = optional_text_field(message, "with");
  if (with.is_string()) {
    const std::string program = with.get<std::string>();
    // Exact, case-sensitive match against kOpenPrograms; "Firefox" is refused.
    if (std::find(kOpenPrograms.begin(), kOpenPrograms.end(), program) == kOpenPrograms.end()) {
      refuse("unknown program name: " + program);
    }
  }
  if (!in_link_scope(path)) {
    refuse("failed to open: Scoped command argument at position 0 was found, but failed regex validation " +
           std::string(kLinkPattern));
  }
  if (path.size() > kMaxOpenedAddress) {
    refuse("failed to open: the address is longer than " + std::to_string(kMaxOpenedAddress) + " bytes");
  }
  // The launcher is handed a C string, which would end at the NUL and open
  // some other address than the one checked.
  if (path.find('\0') != std::string::npos) refuse("failed to open: the address contains a NUL character");
  std::optional<std::string> failure;
  // No program, "open" or "start" go to the default handler; every other listed name, "xdg-open"
  // included, is started by name with the address as its argument.
  if (!with.is_string() || with == "open" || with == "start") {
    failure = launcher.open_default(path);
  } else {
    failure = launcher.open_with(with.get<std::string>(), path);
  }
  if (failure) {
    // The system's text names its own programs and files: it goes to the
    // diagnostics, and the page gets the program's own words.
    std::fprintf(stderr, "rulmon: the system could not open an address: %s\n", failure->c_str());
    refuse("failed to open: the system could not open the address");
  }
  return nullptr;
}

json Bridge::Impl::event_command(const std::string& cmd, const json& message) {
  // The command is checked first, so an unknown command is refused even when the event name is
  // invalid.
  if (cmd != "listen" && cmd != "unlisten" && cmd != "emit") unknown_command("Event", cmd);
  const std::string event = text_field(message, "event");
  if (!is_valid_event_name(event)) {
    refuse("Event name must include only alphanumeric characters, `-`, `/`, `:` and `_`.");
  }
  if (cmd == "unlisten") {
    // Any unsigned 64-bit id is accepted; erasing an id that is not recorded changes nothing, and
    // the page script still runs.
    const std::uint64_t id = unsigned_field(message, "eventId", std::numeric_limits<std::uint64_t>::max());
    {
      std::lock_guard lock(listeners_mutex);
      listeners.erase(id);
    }
    run_in_page(unlisten_script(names, event, id));
    return nullptr;
  }

  // Only listen and emit read the window label; unlisten returned above without it.
  const json label = optional_text_field(message, "windowLabel");
  if (label.is_string() && !is_valid_event_name(label.get<std::string>())) {
    refuse("Window label must include only alphanumeric characters, `-`, `/`, `:` and `_`.");
  }
  if (cmd == "listen") {
    // The cast cannot truncate, because unsigned_field has already capped the value at the 32-bit
    // maximum.
    const auto handler =
        static_cast<std::uint32_t>(unsigned_field(message, "handler", std::numeric_limits<std::uint32_t>::max()));
    // The new id is recorded for the host and is also the answer the page receives.
    const std::uint64_t id = next_listener_id++;
    {
      std::lock_guard lock(listeners_mutex);
      listeners[id] = Listener{event, label};
    }
    run_in_page(listen_script(names, event, label, id, handler));
    return id;
  }

  // emit: the host has no listeners of its own, so only the page's get it,
  // in the named window or, for no name, in every window (there is one).
  const auto payload_it = message.find("payload");
  // An absent payload is delivered as null.
  const json payload = payload_it == message.end() ? json(nullptr) : *payload_it;
  // A label naming another window delivers nothing, yet the answer is still null.
  if (label.is_null() || label == config.window_label) {
    run_in_page(deliver_script(names, event, label, payload));
  }
  return nullptr;
}

}  // namespace rulmon::bridge
