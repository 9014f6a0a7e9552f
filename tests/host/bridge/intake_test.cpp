// Message intake: what is dropped, what is refused before any service runs.
#include <gtest/gtest.h>

#include <algorithm>

#include "fake_host.h"

namespace rulmon::bridge::testing {
namespace {

// Callback 11 answers success and 12 answers failure, so each test can tell which path answered.
json message(std::string cmd) { return {{"cmd", std::move(cmd)}, {"callback", 11}, {"error", 12}}; }

// Each bad key is dropped with exactly one stderr line that never contains the real key. No script
// reaches the page and no worker thread starts.
TEST(Intake, MessagesWithoutTheRightKeyGetNoAnswerAndOneLine) {
  struct Case {
    const char* name;
    json key;
  } cases[] = {{"missing", nullptr}, {"wrong", "0000000000000000000"}, {"empty", ""}};
  for (const auto& c : cases) {
    Harness h;
    json m = message("host");
    m["__hostModule"] = "App";
    m["message"] = {{"cmd", "getAppName"}};
    m["__HOST_INVOKE_KEY__"] = c.key;
    ::testing::internal::CaptureStderr();
    h.post(m);
    const auto scripts = h.scripts();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(scripts.empty()) << c.name;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << c.name << ": " << err;
    EXPECT_EQ(err.find(h.bridge.invoke_key()), std::string::npos) << "the key must not be written out";
    EXPECT_EQ(BridgeTestAccess::worker_threads(h.bridge), 0u) << "no service ran";
  }
}

// These are refused before any key check. They are: not an object, a missing cmd or callback, a
// callback below zero or past the 32-bit range, or a cmd or key of the wrong type. Each gets one
// console error and no reply, even though none carries the run's key.
TEST(Intake, UnparseableMessagesWriteOneConsoleErrorAndNoAnswer) {
  const char* bodies[] = {
      "not json",
      "[1,2]",
      R"({"callback":1,"error":2})",
      R"({"cmd":"host","error":2})",
      R"({"cmd":"host","callback":-1,"error":2})",
      R"({"cmd":"host","callback":4294967296,"error":2})",
      R"({"cmd":7,"callback":1,"error":2})",
      R"({"cmd":"host","callback":1,"error":2,"__HOST_INVOKE_KEY__":5})",
  };
  for (const char* body : bodies) {
    Harness h;
    h.bridge.receive_message(body, "host://localhost/");
    const auto scripts = h.scripts();
    ASSERT_EQ(scripts.size(), 1u) << body;
    EXPECT_EQ(scripts[0].rfind("console.error(\"JSON error: ", 0), 0u) << scripts[0];
    EXPECT_FALSE(parse_reply(scripts[0])) << body;
  }
}

// An Event "emit" whose payload nests `levels` arrays, as the page's text.
std::string nested_emit(Harness& h, std::size_t levels, const std::string& inner = "") {
  // Built as text, so nesting past what the bridge takes in still reaches it unchanged.
  return R"({"cmd":"host","callback":1,"error":2,"__hostModule":"Event","__HOST_INVOKE_KEY__":)" +
         json(h.bridge.invoke_key()).dump() + R"(,"message":{"cmd":"emit","event":"deep","payload":)" +
         std::string(levels, '[') + inner + std::string(levels, ']') + "}}";
}

TEST(Intake, MessagesNestedDeeperThanTheLimitAreRefusedLikeMalformedOnes) {
  // The message and its "message" object are two levels; the payload's arrays add the rest.
  const std::size_t deepest_payload = kMaxMessageDepth - 2;
  // One level over the limit and a far deeper payload both get the same console error.
  for (const std::size_t levels : {deepest_payload + 1, std::size_t{80000}}) {
    Harness h;
    h.bridge.receive_message(nested_emit(h, levels), "host://localhost/");
    const auto scripts = h.scripts();
    ASSERT_EQ(scripts.size(), 1u) << levels;
    EXPECT_EQ(scripts[0], "console.error(\"JSON error: nesting deeper than 128 levels\");") << levels;
    EXPECT_EQ(BridgeTestAccess::worker_threads(h.bridge), 0u) << "no service ran";
  }

  // At the limit the event is delivered and answered; brackets inside texts do not count.
  for (const std::string& inner : {std::string(), json(std::string(1000, '[')).dump()}) {
    Harness h;
    h.bridge.receive_message(nested_emit(h, deepest_payload, inner), "host://localhost/");
    const auto replies = h.replies();
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].id, 1u);
    // An emit is answered on its success callback with null.
    EXPECT_EQ(replies[0].value, nullptr);
  }
}

// A plugin: command names its plugin as the text up to a bar, which is empty when nothing follows
// the colon, hence the two spaces. Any other command is named in full, and host without a module
// is refused too, each on the error callback.
TEST(Intake, CommandsWithoutAModuleAreRefused) {
  struct Case {
    const char* cmd;
    const char* answer;
  } cases[] = {
      {"plugin:fs|read_file", "plugin fs not found"},
      {"plugin:dialog", "plugin dialog not found"},
      {"plugin:", "plugin  not found"},
      {"doSomething", "command doSomething not found"},
      {"host", "command host not found"},
  };
  for (const auto& c : cases) {
    Harness h;
    h.post(message(c.cmd));
    const auto replies = h.replies();
    ASSERT_EQ(replies.size(), 1u) << c.cmd;
    EXPECT_EQ(replies[0].id, 12u);
    EXPECT_EQ(replies[0].value, c.answer);
  }
}

// The page-load notice and the platform's mouse texts produce no script at all.
TEST(Intake, PageLoadNoticeAndPlatformMouseTextsAreQuiet) {
  Harness h;
  json notice = message("__initialized");
  notice["url"] = "host://localhost/";
  h.post(notice);
  h.bridge.receive_message("__WEBVIEW_LEFT_MOUSE_DOWN__", "host://localhost/");
  h.bridge.receive_message("__WEBVIEW_MOUSE_MOVE__", "host://localhost/");
  EXPECT_TRUE(h.scripts().empty());
}

TEST(Intake, OnlyTheContentOriginMayCallTheHost) {
  struct Case {
    const char* sender;
    bool allowed;
  } cases[] = {
      {"host://localhost/", true},
      {"host://localhost", true},
      {"HOST://LocalHost/settings?x=1#y", true},
      {"host://localhost.example.com/", false},
      {"host://localhost@example.com/", false},
      {"host://localhostx/", false},
      {"https://host.localhost/", false},
      {"https://example.com/host://localhost/", false},
      {"about:blank", false},
      {"", false},
  };
  for (const auto& c : cases) {
    Harness h;
    json m = message("host");
    m["__hostModule"] = "App";
    m["message"] = {{"cmd", "getAppName"}};
    h.post(m, c.sender);
    const auto replies = h.replies();
    ASSERT_EQ(replies.size(), 1u) << c.sender;
    if (c.allowed) {
      EXPECT_EQ(replies[0].id, 11u) << c.sender;
      EXPECT_EQ(replies[0].value, "Rulmon");
    } else {
      EXPECT_EQ(replies[0].id, 12u) << c.sender;
      EXPECT_EQ(replies[0].value.get<std::string>().rfind("Scope not defined for window `main` and URL `", 0), 0u)
          << replies[0].value;
    }
  }
}

}  // namespace
}  // namespace rulmon::bridge::testing
