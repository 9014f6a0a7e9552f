// Message intake: parse, key check, origin check, then the services or a
// refusal.
#include "bridge/bridge.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "bridge/bridge_impl.h"
#include "bridge/origin.h"

namespace rulmon::bridge {

namespace {

// Texts the platform's own page script may post; they concern frameless
// windows only, and the window has a frame.
constexpr std::string_view kMouseDownNotice = "__WEBVIEW_LEFT_MOUSE_DOWN__";
constexpr std::string_view kMouseMoveNotice = "__WEBVIEW_MOUSE_MOVE__";

// Where the origin refusal sends a developer.
constexpr std::string_view kOriginsDocLink = "src/bridge/README.md#allowed-origins";

// Thrown by the field readers and parse_message and caught only in receive, where its text goes to
// the page's console, since no callback id is known yet.
struct ParseError {
  std::string text;
};

// The whole parsed object stays in body, so a service call can read fields beyond these. Key and
// module stay optional because a missing key and a missing module each take their own path in
// receive.
struct PageMessage {
  json body;
  std::string cmd;
  std::uint32_t callback = 0;
  std::uint32_t error = 0;
  std::optional<std::string> key;
  std::optional<std::string> module;
};

// A required field. Negatives and fractions fail is_number_unsigned, and a value over the 32-bit
// range, such as 4294967296, is refused before the narrowing get.
std::uint32_t read_u32(const json& body, const char* field) {
  const auto it = body.find(field);
  if (it == body.end()) throw ParseError{std::string("missing field `") + field + "`"};
  if (!it->is_number_unsigned() || it->get<std::uint64_t>() > std::numeric_limits<std::uint32_t>::max()) {
    throw ParseError{std::string("invalid type for field `") + field + "`: expected an unsigned 32-bit number"};
  }
  return it->get<std::uint32_t>();
}

// An absent field gives nothing; a field that is present but not a string, null included, throws.
std::optional<std::string> read_optional_text(const json& body, const char* field) {
  const auto it = body.find(field);
  if (it == body.end()) return std::nullopt;
  if (!it->is_string()) throw ParseError{std::string("invalid type for field `") + field + "`: expected a string"};
  return it->get<std::string>();
}

// The depth check comes before json::parse, so too deep a text is refused without being parsed.
// cmd is checked first, so a message missing several fields reports cmd.
PageMessage parse_message(std::string_view text) {
  PageMessage m;
  if (!within_nesting_limit(text)) {
    throw ParseError{"nesting deeper than " + std::to_string(kMaxMessageDepth) + " levels"};
  }
  try {
    m.body = json::parse(text);
  } catch (const json::exception& e) {
    throw ParseError{e.what()};
  }
  if (!m.body.is_object()) throw ParseError{"invalid type: expected a message object"};
  auto cmd = read_optional_text(m.body, "cmd");
  if (!cmd) throw ParseError{"missing field `cmd`"};
  m.cmd = std::move(*cmd);
  m.callback = read_u32(m.body, "callback");
  m.error = read_u32(m.body, "error");
  m.key = read_optional_text(m.body, "__HOST_INVOKE_KEY__");
  m.module = read_optional_text(m.body, "__hostModule");
  return m;
}

void log_line(const char* text) { std::fprintf(stderr, "rulmon: %s\n", text); }

}  // namespace

// Counts only openers outside strings. Inside a string a backslash skips the next character, so an
// escaped quote does not end it. A closer at depth zero is ignored, which keeps the unsigned depth
// from wrapping. For {"a":[1]} the depth peaks at 2, and the 129th open bracket returns false at
// once. Balance is left to the parser.
bool within_nesting_limit(std::string_view text) {
  std::size_t depth = 0;
  bool in_string = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (in_string) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        in_string = false;
      }
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxMessageDepth) return false;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return true;
}

// page_origin is reduced once here and compared with each sender's origin. The listener map and
// the deliver function get fresh random names each run.
Bridge::Impl::Impl(BridgeConfig config_in, platform::Shell& shell_in, platform::Launcher& launcher_in,
                   const RandomFill& random)
    : config(std::move(config_in)), shell(shell_in), launcher(launcher_in), page_origin(origin_of(config.page_origin)) {
  names.invoke_key = generate_invoke_key(random);
  names.window_label = config.window_label;
  names.listeners = random_uuid(random);
  names.deliver = random_uuid(random);
}

// Set in the body, before any member is destroyed, so workers still finishing while the pool (the
// last member, so destroyed first) stops can read it.
Bridge::Impl::~Impl() { closing = true; }

void Bridge::Impl::receive(std::string_view body, std::string_view sender) {
  // These fixed texts are dropped before parsing, so they never show up as JSON errors.
  if (body == kMouseDownNotice || body == kMouseMoveNotice) return;

  PageMessage m;
  try {
    m = parse_message(body);
  } catch (const ParseError& e) {
    evaluate_in_page(console_error_script("JSON error: " + e.text));
    return;
  }

  // Neither key is written out: the expected one is a secret, and the
  // received one is whatever the sender chose.
  if (!m.key) {
    log_line("dropped a page message without the invoke key field");
    return;
  }
  if (*m.key != names.invoke_key) {
    log_line("dropped a page message with a wrong invoke key");
    return;
  }

  // Page-load notice: the host has no page-load handlers.
  if (m.cmd == "__initialized") return;

  // The whole origin must match; an address that merely starts like the
  // content origin (another host, a user-info part) is someone else's.
  if (page_origin.empty() || origin_of(sender) != page_origin) {
    // The refusal goes to the error callback. It comes after the key check, so a message without
    // the right key gets no answer at all.
    evaluate_in_page(reply_script(m.error, "Scope not defined for window `" + config.window_label + "` and URL `" +
                                               std::string(sender) + "`. See " + std::string(kOriginsDocLink) +
                                               " for the origins that may call the host."));
    return;
  }

  // Service calls run on the pool, with body moved into the task. A ServiceError or any other
  // exception answers the error callback with its text, and an empty result from call_service
  // sends no answer.
  if (m.module) {
    pool.submit(
        [this, module = std::move(*m.module), body = std::move(m.body), callback = m.callback, error = m.error] {
          try {
            if (auto answer = call_service(module, body)) reply(callback, *answer);
          } catch (const ServiceError& e) {
            reply(error, e.text);
          } catch (const std::exception& e) {
            reply(error, e.what());
          }
        });
    return;
  }

  // The plugin name lies between the seven-character "plugin:" and the first '|', so
  // "plugin:fs|read" is refused as "plugin fs not found".
  if (m.cmd.starts_with("plugin:")) {
    std::string_view name(m.cmd);
    name.remove_prefix(7);
    name = name.substr(0, name.find('|'));
    evaluate_in_page(reply_script(m.error, "plugin " + std::string(name) + " not found"));
    return;
  }
  evaluate_in_page(reply_script(m.error, "command " + m.cmd + " not found"));
}

// Callable from workers: the script is built on the calling thread, and only its run is posted to
// the main thread.
void Bridge::Impl::reply(std::uint32_t callback_id, const json& value) {
  run_in_page(reply_script(callback_id, value));
}

void Bridge::Impl::run_in_page(std::string script) {
  shell.post([this, script = std::move(script)] { evaluate_in_page(script); });
}

// When the window is gone, the script is dropped without notice.
void Bridge::Impl::evaluate_in_page(const std::string& script) {
  if (platform::Window* w = shell.find_window(config.window_label)) w->evaluate_script(script);
}

platform::Window& Bridge::Impl::window() {
  platform::Window* w = shell.find_window(config.window_label);
  if (!w) throw std::runtime_error("webview not found: invalid label or it was closed");
  return *w;
}

Bridge::Bridge(BridgeConfig config, platform::Shell& shell, platform::Launcher& launcher, const RandomFill& random)
    : impl_(std::make_unique<Impl>(std::move(config), shell, launcher, random)) {}

Bridge::~Bridge() = default;

// The post-message script must run first, because the main script reads the __HOST_POST_MESSAGE__
// it defines.
std::vector<std::string> Bridge::init_scripts() const {
  return {post_message_script(), metadata_script(impl_->names), main_bridge_script(impl_->names)};
}

void Bridge::receive_message(std::string_view body, std::string_view sender) { impl_->receive(body, sender); }

void Bridge::emit_window_event(std::string_view name, std::string_view payload_json) {
  const std::string event = "host://" + std::string(name);
  {
    // Only events the page listens to reach it; before the page has
    // registered any (or while it is still loading) nothing is run there.
    std::lock_guard lock(impl_->listeners_mutex);
    const bool heard = std::any_of(impl_->listeners.begin(), impl_->listeners.end(),
                                   [&](const auto& entry) { return entry.second.event == event; });
    if (!heard) return;
  }
  // Invalid payload text is parsed without throwing and delivered as null. The lock above is held
  // only for the listener check, not while the script runs.
  json payload = json::parse(payload_json, nullptr, false);
  if (payload.is_discarded()) payload = nullptr;
  impl_->evaluate_in_page(deliver_script(impl_->names, event, impl_->config.window_label, payload));
}

const std::string& Bridge::invoke_key() const { return impl_->names.invoke_key; }

}  // namespace rulmon::bridge
