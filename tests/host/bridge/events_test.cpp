// Event service, host side: listener ids, which windows get an emit, and
// that the page's table is updated before the answer arrives.
#include <gtest/gtest.h>

#include "fake_host.h"

namespace rulmon::bridge::testing {
namespace {

// Event deliveries are scripts that begin by indexing window, while reply scripts begin with a
// function wrapper; this is how the two are told apart.
bool is_delivery(const std::string& script) { return script.rfind("window[\"", 0) == 0; }

// The page's listener table is written before the id is answered. Ids are unsigned, and a later
// listen gets a larger one.
TEST(Events, ListenUpdatesThePageBeforeAnsweringItsId) {
  Harness h;
  h.call("Event", {{"cmd", "listen"}, {"event", "tick"}, {"windowLabel", nullptr}, {"handler", 77}});
  auto scripts = h.scripts();
  ASSERT_EQ(scripts.size(), 2u);
  EXPECT_FALSE(parse_reply(scripts[0])) << "listener table first";
  EXPECT_NE(scripts[0].find("handler:77"), std::string::npos);
  const auto first = parse_reply(scripts[1]);
  ASSERT_TRUE(first);
  ASSERT_TRUE(first->value.is_number_unsigned());

  h.call("Event", {{"cmd", "listen"}, {"event", "tick"}, {"windowLabel", "main"}, {"handler", 78}});
  const auto second = h.replies();
  ASSERT_EQ(second.size(), 1u);
  EXPECT_GT(second[0].value.get<std::uint64_t>(), first->value.get<std::uint64_t>());
}

// A null label reaches every window, and main reaches the fake window; another label reaches none.
TEST(Events, EmitReachesTheNamedWindowOrEveryWindow) {
  struct Case {
    json label;
    bool delivered;
  } cases[] = {{nullptr, true}, {"main", true}, {"other", false}};
  for (const auto& c : cases) {
    Harness h;
    h.call("Event", {{"cmd", "emit"}, {"event", "app:ready"}, {"windowLabel", c.label}, {"payload", {{"n", 1}}}});
    int deliveries = 0;
    for (const auto& s : h.scripts()) {
      if (!is_delivery(s)) continue;
      ++deliveries;
      // The delivered value is the text between the first ]( and the last two characters, parsed
      // as JSON.
      const json sent = json::parse(s.substr(s.find("](") + 2, s.size() - s.find("](") - 4));
      EXPECT_EQ(sent, (json{{"event", "app:ready"}, {"windowLabel", c.label}, {"payload", {{"n", 1}}}}));
    }
    EXPECT_EQ(deliveries, c.delivered ? 1 : 0) << c.label;
  }
}

TEST(Events, WindowEventsReachThePageOnlyWhenItListensForThem) {
  Harness h;
  h.bridge.emit_window_event("resize", R"({"width":800,"height":600})");
  EXPECT_TRUE(h.scripts().empty()) << "no listener: nothing runs in the page";

  h.call("Event", {{"cmd", "listen"}, {"event", "host://resize"}, {"windowLabel", nullptr}, {"handler", 5}});
  h.call("Event", {{"cmd", "listen"}, {"event", "host://focus"}, {"windowLabel", nullptr}, {"handler", 6}});
  // Drains the scripts the two listen calls produced, so only the emits are counted below.
  h.scripts();
  h.bridge.emit_window_event("resize", R"({"width":800,"height":600})");
  h.bridge.emit_window_event("focus", "not json");
  h.bridge.emit_window_event("move", R"({"x":1,"y":2})");
  const auto scripts = h.scripts();
  ASSERT_EQ(scripts.size(), 2u);
  EXPECT_NE(scripts[0].find(R"("event":"host://resize")"), std::string::npos);
  EXPECT_NE(scripts[0].find(R"("payload":{"height":600,"width":800})"), std::string::npos);
  EXPECT_NE(scripts[1].find(R"("payload":null)"), std::string::npos);
}

}  // namespace
}  // namespace rulmon::bridge::testing
