// Host services: answers and refusal texts, worker threads, main-thread
// order and process exit.
#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "bridge/link_scope.h"
#include "fake_host.h"

namespace rulmon::bridge::testing {
namespace {

// Suffix that each 'not in the allowlist' refusal ends with; module-not-enabled texts and argument
// errors go without it.
const std::string kDocs = " (src/bridge/README.md#host-services)";

// Builds a Window module 'manage' message. A null label leaves the field out entirely, so tests
// can see that a missing label and an empty one are both answered as the main window, while an
// unknown label such as 'settings' is refused.
json manage(json cmd, json label = "main") {
  json data = {{"cmd", std::move(cmd)}};
  if (!label.is_null()) data["label"] = std::move(label);
  return {{"cmd", "manage"}, {"data", data}};
}

// One call and its expected outcome: ok means the answer arrives on the call's success callback;
// otherwise the answer is the refusal text on the error callback.
struct Case {
  const char* module;
  json message;
  bool ok;
  json answer;
};

// Each case gets its own Harness, so window state and opened addresses from one case cannot leak
// into the next. The error callback's id is taken to be one more than the id call returns, and a
// refused call must not have reached the launcher.
void check(const std::vector<Case>& cases) {
  for (const auto& c : cases) {
    Harness h;
    const std::uint32_t id = h.call(c.module, c.message);
    const auto replies = h.replies();
    ASSERT_EQ(replies.size(), 1u) << c.module << " " << c.message;
    EXPECT_EQ(replies[0].id, c.ok ? id : id + 1) << c.module << " " << c.message << " -> " << replies[0].value;
    EXPECT_EQ(replies[0].value, c.answer) << c.module << " " << c.message;
    EXPECT_TRUE(c.ok || h.launcher.opened.empty()) << c.module << " " << c.message << " was handed on";
  }
}

// The prefix is 23 characters, so this address is exactly kMaxOpenedAddress long, which
// EnabledCommandsAnswer asserts is 8192.
const std::string longest = "https://example.com/?q=" + std::string(kMaxOpenedAddress - 23, 'a');

// Returns part repeated the given number of times; used to build addresses out of multi-byte
// characters.
std::string repeat(std::string_view part, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) out += part;
  return out;
}

TEST(Services, EnabledCommandsAnswer) {
  ASSERT_EQ(longest.size(), 8192u);
  const json monitor = {{"name", "HDMI-1"},
                        {"size", {{"width", 1920}, {"height", 1080}}},
                        {"position", {{"x", 0}, {"y", 0}}},
                        {"scaleFactor", 1.5}};
  // The expected values are those of the fake window and monitors: for example scale factor 1.5,
  // inner position (-8, 30) and no primary monitor. The with value 'xdg-open' is accepted for a
  // mailto address.
  check({
      {"App", {{"cmd", "getAppVersion"}}, true, "0.1.3"},
      {"App", {{"cmd", "getAppName"}}, true, "Rulmon"},
      {"App", {{"cmd", "getHostVersion"}}, true, std::string(kHostVersion)},
      {"Notification", {{"cmd", "requestNotificationPermission"}}, true, "denied"},
      {"Notification", {{"cmd", "isNotificationPermissionGranted"}}, true, false},
      {"Window", manage({{"type", "isFullscreen"}}), true, false},
      {"Window", manage({{"type", "isDecorated"}}, nullptr), true, true},
      {"Window", manage({{"type", "isMaximized"}}, ""), true, false},
      {"Window", manage({{"type", "scaleFactor"}}), true, 1.5},
      {"Window", manage({{"type", "innerPosition"}}), true, {{"x", -8}, {"y", 30}}},
      {"Window", manage({{"type", "outerSize"}}), true, {{"width", 1920}, {"height", 1080}}},
      {"Window", manage({{"type", "title"}}), true, "Rulmon"},
      {"Window", manage({{"type", "theme"}}), true, "dark"},
      {"Window", manage({{"type", "currentMonitor"}}), true, monitor},
      {"Window", manage({{"type", "primaryMonitor"}}), true, nullptr},
      {"Window", manage({{"type", "availableMonitors"}}), true, json::array({monitor})},
      {"Window", manage({{"type", "maximize"}}), true, nullptr},
      {"Window", manage({{"type", "setFullscreen"}, {"payload", true}}), true, nullptr},
      {"Shell", {{"cmd", "open"}, {"path", "https://example.com/a?b=c"}}, true, nullptr},
      {"Shell", {{"cmd", "open"}, {"path", "mailto:info@example.com"}, {"with", "xdg-open"}}, true, nullptr},
      // As long as a followed link may be.
      {"Shell", {{"cmd", "open"}, {"path", longest}}, true, nullptr},
      {"Event", {{"cmd", "emit"}, {"event", "tick"}, {"windowLabel", nullptr}}, true, nullptr},
      {"Event", {{"cmd", "unlisten"}, {"event", "tick"}, {"eventId", 99}}, true, nullptr},
  });
}

TEST(Services, RefusalTexts) {
  const std::string scope =
      "failed to open: Scoped command argument at position 0 was found, but failed regex validation "
      R"(^((mailto:\w+)|(tel:\w+)|(https?://\w+)).+)";
  const std::string too_long = "failed to open: the address is longer than 8192 bytes";
  const std::string bad_name = "Event name must include only alphanumeric characters, `-`, `/`, `:` and `_`.";
  const std::string bad_label = "Window label must include only alphanumeric characters, `-`, `/`, `:` and `_`.";
  // Modules outside the allowlist entirely get the 'not enabled' text; enabled modules refuse
  // single commands by name, unknown manage types get the bare 'window' text, and toggleMaximize
  // needs both maximize and unmaximize. The getAppName case is the one allowed call in the list.
  // 'mailto:a' plus 8192 letters is 8200 bytes, past the limit like the others.
  check({
      {"Dialog",
       {{"cmd", "confirmDialog"}},
       false,
       "The `Dialog` module is not enabled. You must enable one of its APIs in the allowlist."},
      {"Fs", json::object(), false,
       "The `Fs` module is not enabled. You must enable one of its APIs in the allowlist."},
      {"App", {{"cmd", "show"}}, false, "'app > show' not in the allowlist" + kDocs},
      {"App", {{"cmd", "hide"}}, false, "'app > hide' not in the allowlist" + kDocs},
      {"Process", {{"cmd", "relaunch"}}, false, "'process > relaunch' not in the allowlist" + kDocs},
      {"Window", {{"cmd", "createWebview"}}, false, "'window > create' not in the allowlist" + kDocs},
      {"Window", manage({{"type", "setTitle"}, {"payload", "x"}}), false,
       "'window > setTitle' not in the allowlist" + kDocs},
      {"Window", manage({{"type", "startDragging"}}), false, "'window > startDragging' not in the allowlist" + kDocs},
      {"Window", manage({{"type", "toggleMaximize"}}), false,
       "'window > maximize and window > unmaximize' not in the allowlist" + kDocs},
      {"Window", manage({{"type", "teleport"}}), false, "'window' not in the allowlist" + kDocs},
      {"Window", manage({{"type", "isFullscreen"}}, "settings"), false,
       "webview not found: invalid label or it was closed"},
      {"Window", manage({{"type", "setFullscreen"}, {"payload", "yes"}}), false,
       "invalid type for field `payload`: expected a boolean"},
      {"Window", {{"cmd", "manage"}}, false, "missing field `data`"},
      {"Shell", {{"cmd", "execute"}}, false, "'shell > execute or shell > sidecar' not in the allowlist" + kDocs},
      {"Shell",
       {{"cmd", "executeAndReturn"}},
       false,
       "'shell > execute or shell > sidecar' not in the allowlist" + kDocs},
      {"Shell", {{"cmd", "stdinWrite"}}, false, "'shell > execute or shell > sidecar' not in the allowlist" + kDocs},
      {"Shell", {{"cmd", "killChild"}}, false, "'shell > execute or shell > sidecar' not in the allowlist" + kDocs},
      {"Shell",
       {{"cmd", "open"}, {"path", "https://example.com"}, {"with", "sh -c reboot"}},
       false,
       "unknown program name: sh -c reboot"},
      {"Shell", {{"cmd", "open"}, {"path", "file:///etc/passwd"}}, false, scope},
      {"Shell", {{"cmd", "open"}, {"path", "https://"}}, false, scope},
      {"Shell", {{"cmd", "open"}, {"path", "javascript:alert(1)//https://x"}}, false, scope},
      // Longer than a followed link may be; checked without exhausting a worker's stack.
      {"Shell", {{"cmd", "open"}, {"path", longest + "a"}}, false, too_long},
      {"Shell", {{"cmd", "open"}, {"path", "mailto:a" + std::string(kMaxOpenedAddress, 'a')}}, false, too_long},
      {"Shell", {{"cmd", "open"}, {"path", "https://example.com/?q=" + std::string(1 << 20, 'a')}}, false, too_long},
      // Bytes of UTF-8 are counted: 4,108 characters, 8,193 bytes.
      {"Shell", {{"cmd", "open"}, {"path", "https://example.com/?q=" + repeat("\u00e9", 4085)}}, false, too_long},
      // The launcher takes a C string: it would open only the part before the NUL.
      {"Shell",
       {{"cmd", "open"}, {"path", std::string("https://example.com/asked") + '\0' + "/rest"}},
       false,
       "failed to open: the address contains a NUL character"},
      {"Notification",
       {{"cmd", "notification"}, {"options", {{"title", "x"}}}},
       false,
       "'notification > all' not in the allowlist" + kDocs},
      {"Event", {{"cmd", "emit"}, {"event", "a b"}}, false, bad_name},
      {"Event",
       {{"cmd", "listen"}, {"event", "tick"}, {"windowLabel", "main window"}, {"handler", 1}},
       false,
       bad_label},
      {"App", {{"cmd", "getAppName"}}, true, "Rulmon"},
      {"App", json::object(), false, "missing field `cmd`"},
      {"App", {{"cmd", "fly"}}, false, "unknown command `fly` of module `App`"},
  });
}

// Without with, and with 'start', the launcher records the address under 'default'; a named
// program such as firefox is recorded by its name. A multiset is compared because calls may finish
// in any order.
TEST(Services, ShellOpenHandsTheAddressToTheRightProgram) {
  Harness h;
  h.call("Shell", {{"cmd", "open"}, {"path", "https://example.com/x"}});
  h.call("Shell", {{"cmd", "open"}, {"path", "tel:998901234567"}, {"with", "start"}});
  h.call("Shell", {{"cmd", "open"}, {"path", "https://example.com/y"}, {"with", "firefox"}});
  EXPECT_EQ(h.replies().size(), 3u);
  std::multiset<std::string> opened(h.launcher.opened.begin(), h.launcher.opened.end());
  EXPECT_EQ(opened, (std::multiset<std::string>{"default https://example.com/x", "default tel:998901234567",
                                                "firefox https://example.com/y"}));

  // The system's own text, with the paths of its programs, stays out of the page.
  h.launcher.failure = "Failed to execute child process “/usr/bin/xdg-open” (No such file or directory)";
  // Both the default program and a named one get the same generic refusal on the error callback
  // when the launcher fails, instead of the launcher's own text.
  for (const json& with : {json(nullptr), json("firefox")}) {
    json message = {{"cmd", "open"}, {"path", "https://example.com/z"}};
    if (with.is_string()) message["with"] = with;
    const std::uint32_t id = h.call("Shell", message);
    const auto replies = h.replies();
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].id, id + 1);
    EXPECT_EQ(replies[0].value, "failed to open: the system could not open the address") << with;
  }
}

// The setter is answered on its callback before the getter is sent, so the getter's true shows the
// change was applied to the fake window in call order.
TEST(Services, WindowRequestsRunOnTheMainThreadInOrder) {
  Harness h;
  const std::uint32_t set = h.call("Window", manage({{"type", "setFullscreen"}, {"payload", true}}));
  // The page waits for the setter's answer before it asks again.
  auto first = h.replies();
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].id, set);
  const std::uint32_t ask = h.call("Window", manage({{"type", "isFullscreen"}}));
  const auto second = h.replies();
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(second[0].id, ask);
  EXPECT_EQ(second[0].value, true);
  EXPECT_TRUE(h.window.fullscreen);
}

// refuse and drop are two ways the shell fails to deliver a post to the main thread; each gives
// its own text on the error callback, for a getter and a setter alike.
TEST(Services, WindowRequestsThatCannotReachTheMainThreadFail) {
  struct Case {
    FakeShell::Mode mode;
    json type;
    const char* answer;
  } cases[] = {
      {FakeShell::Mode::refuse, "isFullscreen", "failed to send message to the webview"},
      {FakeShell::Mode::refuse, "maximize", "failed to send message to the webview"},
      {FakeShell::Mode::drop, "isFullscreen", "failed to send message to the webview: the window was closed"},
  };
  for (const auto& c : cases) {
    Harness h;
    h.shell.mode = c.mode;
    h.shell.failing_posts = 1;  // the window request; the answer gets through
    const std::uint32_t id = h.call("Window", manage({{"type", c.type}}));
    const auto replies = h.replies();
    ASSERT_EQ(replies.size(), 1u) << c.type;
    EXPECT_EQ(replies[0].id, id + 1);
    EXPECT_EQ(replies[0].value, c.answer);
  }
}

// failing_setters makes the fake window's setters fail; the call is still answered with null on
// its success callback, and collecting the replies must not throw.
TEST(Services, SettersOnAWindowClosedMeanwhileLeaveTheMainThreadRunning) {
  for (const json& type : {json{{"type", "maximize"}}, json{{"type", "setFullscreen"}, {"payload", true}}}) {
    Harness h;
    h.window.failing_setters = true;
    const std::uint32_t id = h.call("Window", manage(type));
    std::vector<Reply> replies;
    ASSERT_NO_THROW(replies = h.replies()) << type;
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].id, id);
    EXPECT_EQ(replies[0].value, nullptr);
  }
}

// The exit is never answered, so any reply found must belong to one of the five getAppName calls
// queued ahead of it.
TEST(Services, ProcessExitEndsWithTheCodeAndAnswersNothing) {
  Harness h;
  for (int i = 0; i < 5; ++i) h.call("App", {{"cmd", "getAppName"}});
  h.call("Process", {{"cmd", "exit"}, {"exitCode", 0}});
  h.settle();
  EXPECT_EQ(h.shell.exit_code, 0);
  // The other calls may or may not have been answered before; the exit itself never is.
  for (const auto& r : h.replies()) EXPECT_EQ(r.value, "Rulmon");

  // A negative code is handed to the shell unchanged.
  Harness negative;
  negative.call("Process", {{"cmd", "exit"}, {"exitCode", -3}});
  EXPECT_TRUE(negative.replies().empty());
  EXPECT_EQ(negative.shell.exit_code, -3);
}

// Only whole numbers from -2147483648 to 2147483647 end the process; one past either end, larger
// unsigned values, exponent and fraction forms, a quoted number and a boolean are refused on the
// error callback and leave exit_code at -1.
TEST(Services, ProcessExitTakesOnlySignedThirtyTwoBitCodes) {
  // The page's text, so numbers beyond every C++ integer type reach the host as written.
  const struct {
    const char* code;
    // -1 marks a refused case; no accepted case uses -1 as its code.
    int exit_code;  // -1: refused
  } cases[] = {
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"2147483648", -1},
      {"-2147483649", -1},
      {"4294967295", -1},
      {"9223372036854775808", -1},
      {"18446744073709551615", -1},
      {"1e3", -1},
      {"0.5", -1},
      {"\"0\"", -1},
      {"true", -1},
  };
  for (const auto& c : cases) {
    Harness h;
    // The message is assembled as text so the exit code reaches the bridge exactly as written; it
    // carries the bridge's own invoke key and callback 1, error 2, which is why refusals are
    // expected on id 2.
    h.bridge.receive_message(R"({"cmd":"host","callback":1,"error":2,"__hostModule":"Process","__HOST_INVOKE_KEY__":)" +
                                 json(h.bridge.invoke_key()).dump() + R"(,"message":{"cmd":"exit","exitCode":)" +
                                 c.code + "}}",
                             "host://localhost/");
    const auto replies = h.replies();
    if (c.exit_code != -1) {
      EXPECT_EQ(h.shell.exit_code, c.exit_code) << c.code;
      EXPECT_TRUE(replies.empty()) << c.code;
      continue;
    }
    EXPECT_EQ(h.shell.exit_code, -1) << c.code << " must not end the process";
    ASSERT_EQ(replies.size(), 1u) << c.code;
    EXPECT_EQ(replies[0].id, 2u);
    EXPECT_EQ(replies[0].value, "invalid type for field `exitCode`: expected a signed 32-bit number") << c.code;
  }
}

// The pool has no threads until the first call and then holds hardware_concurrency threads, or one
// when that reports zero. 300 alternating Window and App calls must give 300 replies whose
// distinct ids equal the 300 ids sent, so no call is answered twice or skipped.
TEST(Services, WorkerPoolStartsAtTheFirstCallAndAnswersEachCallOnce) {
  Harness h;
  EXPECT_EQ(BridgeTestAccess::worker_threads(h.bridge), 0u);
  constexpr int kCalls = 300;
  std::set<std::uint32_t> expected;
  for (int i = 0; i < kCalls; ++i) {
    expected.insert(
        h.call(i % 2 ? "App" : "Window", i % 2 ? json{{"cmd", "getAppName"}} : manage({{"type", "title"}})));
  }
  const auto replies = h.replies();
  std::multiset<std::uint32_t> answered;
  for (const auto& r : replies) answered.insert(r.id);
  EXPECT_EQ(answered.size(), static_cast<std::size_t>(kCalls));
  EXPECT_EQ(std::set<std::uint32_t>(answered.begin(), answered.end()), expected);
  EXPECT_EQ(BridgeTestAccess::worker_threads(h.bridge), std::max(1u, std::thread::hardware_concurrency()));
}

}  // namespace
}  // namespace rulmon::bridge::testing
