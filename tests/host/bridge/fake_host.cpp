/*
 * Fakes behind the bridge tests: FakeLauncher records each open request under its mutex and
 * returns whatever failure is set. parse_reply reads a reply script back into an id and a value.
 * Harness builds a Bridge over the fake shell and window. Its post adds the run's key, call wraps
 * a service message with a pair of callback ids, and settle runs queued main-thread tasks until
 * the bridge's workers are idle, after which scripts and replies collect what the page received.
 */
#include "fake_host.h"

#include <chrono>
#include <thread>

#include "bridge/bridge_impl.h"

namespace rulmon::bridge::testing {

std::optional<std::string> FakeLauncher::open_default(const std::string& uri) {
  std::lock_guard lock(mutex);
  opened.push_back("default " + uri);
  return failure;
}

std::optional<std::string> FakeLauncher::open_with(const std::string& program, const std::string& uri) {
  std::lock_guard lock(mutex);
  opened.push_back(program + " " + uri);
  return failure;
}

std::optional<Reply> parse_reply(const std::string& script) {
  static const std::string head = "(function(){var f=window[\"_";
  static const std::string call = "\"];if(typeof f===\"function\"){f(";
  static const std::string tail = ")}else{console.warn(";
  if (script.rfind(head, 0) != 0) return std::nullopt;
  const auto id_end = script.find(call, head.size());
  // The argument ends at the last occurrence of the tail, so the same text inside the value cannot
  // cut it short.
  const auto arg_end = script.rfind(tail);
  if (id_end == std::string::npos || arg_end == std::string::npos) return std::nullopt;
  Reply r;
  r.id = static_cast<std::uint32_t>(std::stoul(script.substr(head.size(), id_end - head.size())));
  std::string arg = script.substr(id_end + call.size(), arg_end - id_end - call.size());
  static const std::string parse = "JSON.parse(";
  // This form carries the value as a JSON string literal. For JSON.parse("[1]") the final
  // parenthesis is dropped, the literal decodes to the text [1], and that text is parsed again.
  if (arg.rfind(parse, 0) == 0) {
    r.parse_form = true;
    arg = json::parse(arg.substr(parse.size(), arg.size() - parse.size() - 1)).get<std::string>();
  }
  r.value = json::parse(arg);
  return r;
}

BridgeConfig test_config() {
  BridgeConfig c;
  c.product_name = "Rulmon";
  c.version = "0.1.3";
  return c;
}

Harness::Harness() : bridge(test_config(), shell, launcher) {}

void Harness::post(json message, std::string_view sender) {
  if (!message.contains("__HOST_INVOKE_KEY__")) message["__HOST_INVOKE_KEY__"] = bridge.invoke_key();
  // A null key means send none: the field is removed rather than sent as null.
  if (message["__HOST_INVOKE_KEY__"].is_null()) message.erase("__HOST_INVOKE_KEY__");
  bridge.receive_message(message.dump(), sender);
}

std::uint32_t Harness::call(const std::string& module, json message) {
  const std::uint32_t id = next_id;
  next_id += 2;
  post({{"cmd", "host"}, {"callback", id}, {"error", id + 1}, {"__hostModule", module}, {"message", message}});
  return id;
}

void Harness::settle() {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  for (;;) {
    // Idleness is read before draining, so a task a worker queued just before going idle still
    // runs in this pass before the loop may return.
    const bool idle = BridgeTestAccess::idle(bridge);
    if (shell.run_tasks() == 0 && idle) return;
    if (std::chrono::steady_clock::now() > deadline) throw std::runtime_error("bridge did not settle");
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
}

std::vector<std::string> Harness::scripts() {
  settle();
  return window.take_scripts();
}

std::vector<Reply> Harness::replies() {
  std::vector<Reply> out;
  for (const auto& s : scripts()) {
    if (auto r = parse_reply(s)) out.push_back(std::move(*r));
  }
  return out;
}

}  // namespace rulmon::bridge::testing
