// Application description, start hook and response transport, without a window.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <stdexcept>
#include <string>

#include "bridge/link_scope.h"
#include "content/content_table.h"
#include "fake_shell.h"
#include "main/app_description.h"
#include "main/host.h"

namespace rulmon {
namespace {

// Pins every compiled-in field, so any changed default shows up here. The window starts both
// fullscreen and maximized, which the start hook tests below resolve by leaving full screen and
// then maximizing.
TEST(AppDescription, CarriesTheCompiledInValues) {
  const AppDescription d = build_app_description();
  EXPECT_EQ(d.product_name, "Rulmon");
  EXPECT_EQ(d.version, (SemanticVersion{0, 1, 3, "", ""}));
  EXPECT_EQ(d.version.to_string(), "0.1.3");
  EXPECT_EQ(d.description, "Rulmon desktop app");
  EXPECT_EQ(d.application_id, RULMON_APPLICATION_ID);
  // The id must be two or more dot-separated labels of lowercase letters, digits and hyphens, so
  // a.b passes, while a single label or any uppercase letter fails.
  EXPECT_TRUE(std::regex_match(d.application_id, std::regex(R"([a-z0-9-]+(\.[a-z0-9-]+)+)")));

  EXPECT_EQ(d.window.label, "main");
  EXPECT_EQ(d.window.title, "Rulmon");
  EXPECT_EQ(d.window.entry, "index.html");
  EXPECT_EQ(d.window.inner_width, 1280);
  EXPECT_EQ(d.window.inner_height, 900);
  EXPECT_TRUE(d.window.fullscreen && d.window.maximized && d.window.resizable && d.window.decorated);
  EXPECT_TRUE(d.window.visible && d.window.focused && d.window.file_drop);
  EXPECT_FALSE(d.window.transparent || d.window.always_on_top || d.window.content_protected || d.window.skip_taskbar);

  EXPECT_EQ(d.content_folder, "../dist");
  EXPECT_EQ(d.scheme, "host");
  EXPECT_EQ(d.origin, "host://localhost");
  // The start address is the origin with a trailing slash; the navigation rule below refuses the
  // bare origin, so the slash matters.
  EXPECT_EQ(d.start_address(), "host://localhost/");
  EXPECT_EQ(d.development_address.scheme, "http");
  EXPECT_EQ(d.development_address.host, "127.0.0.1");
  EXPECT_EQ(d.development_address.port, 8080);
  EXPECT_FALSE(d.freeze_prototype);

  EXPECT_EQ(d.icon.size(), 1024u);
  // The icon must be exactly 1024 bytes and not all zero, so a buffer left unfilled fails.
  EXPECT_TRUE(std::any_of(d.icon.begin(), d.icon.end(), [](auto b) { return b != 0; }));
}

TEST(AppDescription, LinkPatternAllowsWebMailAndTelephoneOnly) {
  const AppDescription d = build_app_description();
  EXPECT_EQ(d.link_pattern, R"(^((mailto:\w+)|(tel:\w+)|(https?://\w+)).+)");
  // The hand-written check in the bridge must keep this exact pattern text.
  EXPECT_EQ(d.link_pattern, bridge::kLinkPattern);
  const std::regex pattern(d.link_pattern, std::regex::ECMAScript);
  struct Case {
    std::string address;
    bool allowed;
  };
  const Case cases[] = {
      {"https://rulmon.uz/help", true},
      {"http://example.org", true},
      {"mailto:info@rulmon.uz", true},
      {"tel:998901234567", true},
      {"https://ab", true},
      {"https://a-", true},
      {"http://_\t", true},
      {"https://a\n", false},
      {"https://a\rb", false},
      {"https://a", false},
      {"https://-ab", false},
      {"https://\xc3\xa9t", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"https://", false},
      {"ftp://x.org/a", false},
      {"tel:+998", false},
      {" https://x.org", false},
      {"HTTPS://x.org", false},
      {"", false},
      // Long addresses are decided without a backtracking matcher's one
      // stack frame per character.
      {"https://example.com/?q=" + std::string(1 << 20, 'a'), true},
      {"https://" + std::string(1 << 20, '\n'), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(bridge::in_link_scope(c.address), c.allowed) << c.address.substr(0, 40);
    // The hand-written check is the pattern's own decision.
    if (c.address.size() < 100) {
      EXPECT_EQ(std::regex_search(c.address, pattern), c.allowed) << c.address;
    }
  }
}

TEST(SemanticVersion, ParsesOnlyWellFormedVersions) {
  // Round trip: the pre-release and build parts are kept apart and written back in the same form.
  EXPECT_EQ(parse_semantic_version("1.20.3-beta.1+build.5"), (SemanticVersion{1, 20, 3, "beta.1", "build.5"}));
  EXPECT_EQ(parse_semantic_version("1.20.3-beta.1+build.5").to_string(), "1.20.3-beta.1+build.5");
  // Each bad text breaks one rule: empty text, missing patch, leading zero, a non-numeric part,
  // empty pre-release, an empty core part, an empty build identifier, a leading sign.
  for (const char* bad : {"", "1.2", "01.2.3", "1.2.x", "1.2.3-", "1..3", "1.2.3+a..b", "-1.2.3"}) {
    EXPECT_THROW(parse_semantic_version(bad), std::invalid_argument) << bad;
  }
}

using testing::FakeShell;
using testing::FakeWindow;

// The description starts the window both fullscreen and maximized; the hook turns full screen off
// first and only then maximizes.
TEST(StartHook, LeavesFullScreenThenMaximizes) {
  FakeWindow window;
  FakeShell shell;
  shell.window = &window;
  start_hook(shell);
  EXPECT_EQ(window.calls, (std::vector<std::string>{"fullscreen off", "maximize"}));
}

// A failure to leave full screen is swallowed: maximize still runs and nothing throws.
TEST(StartHook, MaximizesEvenWhenLeavingFullScreenFails) {
  FakeWindow window;
  window.fail_fullscreen = true;
  FakeShell shell;
  shell.window = &window;
  EXPECT_NO_THROW(start_hook(shell));
  EXPECT_EQ(window.calls, (std::vector<std::string>{"fullscreen off", "maximize"}));
}

// Covers both a shell with no window set and a window whose label is not main; neither gets any
// call.
TEST(StartHook, DoesNothingWithoutTheMainWindow) {
  FakeWindow other;
  other.label_ = "other";
  FakeShell shell;
  EXPECT_NO_THROW(start_hook(shell));
  shell.window = &other;
  EXPECT_NO_THROW(start_hook(shell));
  EXPECT_TRUE(other.calls.empty());
}

// Every request returns a text rather than nullopt; the test below needs a launcher only to build
// the bridge.
class NoLauncher final : public platform::Launcher {
 public:
  std::optional<std::string> open_default(const std::string&) override { return "not here"; }
  std::optional<std::string> open_with(const std::string&, const std::string&) override { return "not here"; }
};

// The scheme and start address come from the description, while the user scripts come from the
// bridge and are limited to the content root.
TEST(WebViewOptions, ServeTheTableAndGiveTheBridgeOnlyToTheContentOrigin) {
  const AppDescription d = build_app_description();
  FakeWindow window;
  FakeShell shell(&window);
  NoLauncher launcher;
  bridge::Bridge bridge(bridge_config(d), shell, launcher);
  platform::WebViewOptions view = web_view_options(d, content::embedded_content(), bridge);

  EXPECT_EQ(view.scheme, "host");
  EXPECT_EQ(view.start_url, "host://localhost/");
  EXPECT_EQ(view.user_scripts, bridge.init_scripts());
  EXPECT_EQ(view.user_script_scope, "host://localhost/");
  EXPECT_EQ(view.message_channel, "rulmonHost");
  // Shown on the page's first frame, or after a limit should it not come.
  EXPECT_GT(view.show_limit.count(), 0);

  // A request under the origin is served from the embedded table, with Content-Type as the first
  // header, the same order the transport test below checks.
  const auto served = view.on_request("host://localhost/data/t.json");
  ASSERT_TRUE(served);
  EXPECT_EQ(served->status, 200);
  ASSERT_FALSE(served->headers.empty());
  EXPECT_EQ(served->headers[0], (std::pair<std::string, std::string>{"Content-Type", "application/json"}));

  // Posted texts reach the bridge: a malformed one is answered on the page's console.
  view.on_message("not json", "host://localhost/");
  const auto scripts = window.take_scripts();
  ASSERT_EQ(scripts.size(), 1u);
  EXPECT_EQ(scripts[0].rfind("console.error(\"JSON error: ", 0), 0u);
}

TEST(NavigationRule, KeepsTheWindowOnTheProgramAndOpensOnlyFollowedWebLinksOutside) {
  const AppDescription d = build_app_description();
  // Each cause maps onto the link and user_gesture flags below: script sets neither,
  // link_by_script sets only link, gesture_script sets only user_gesture, and learner_link sets
  // both. A web address reaches the launcher only when both are set.
  enum Cause { script, link_by_script, gesture_script, learner_link };
  struct Case {
    std::string address;
    Cause cause;
    bool allowed;
    bool opened;
  };
  // The prefix is 23 characters, so this address is exactly kMaxOpenedAddress long and is opened,
  // while one more character gets it refused.
  const std::string longest = "https://example.com/?q=" + std::string(bridge::kMaxOpenedAddress - 23, 'a');
  const Case cases[] = {
      {"host://localhost/", script, true, false},
      {"host://localhost/#/", learner_link, true, false},
      // The root without its "/", which would show the page without its bridge.
      {"host://localhost", learner_link, false, false},
      {"host://localhost?x", script, false, false},
      {"host://localhost#/", learner_link, false, false},
      {"host://localhost/variant?x=1#top", learner_link, true, false},
      // The content server answers no other spelling of the origin.
      {"HOST://LOCALHOST/settings", learner_link, false, false},
      {"host://LOCALHOST/profile", script, false, false},
      {"host://user@localhost/", script, false, false},
      {"host://localhost.example/", script, false, false},
      {"host://other/", learner_link, false, false},
      {"host://localhost:8080/", script, false, false},
      // Only a link the learner follows goes to the opener: not a script,
      // a timer, a frame, an object, a refresh or a form, even one that a
      // click set off, nor a script's click() on a link.
      {"http://example.com/page", learner_link, false, true},
      {"https://rulmon.uz/", learner_link, false, true},
      {"http://example.com/page", script, false, false},
      {"http://example.com/page", gesture_script, false, false},
      {"http://example.com/page", link_by_script, false, false},
      {"https://", learner_link, false, false},
      {"file:///etc/passwd", learner_link, false, false},
      {"mailto:someone@example.com", learner_link, false, false},
      {"about:blank", script, false, false},
      {"data:text/html,<p>x</p>", script, false, false},
      {"javascript:alert(1)", learner_link, false, false},
      {"", script, false, false},
      // Long addresses: decided in linear time, and too long to hand on.
      {longest, learner_link, false, true},
      {longest + "a", learner_link, false, false},
      {"https://example.com/?q=" + std::string(25'000, 'a'), learner_link, false, false},
      {"https://example.com/?q=" + std::string(1 << 20, 'a'), script, false, false},
      {"host://localhost/?q=" + std::string(1 << 20, 'a'), script, true, false},
  };
  // Guards the length arithmetic above: if the prefix changed, the boundary cases would no longer
  // sit at the limit.
  ASSERT_EQ(longest.size(), bridge::kMaxOpenedAddress);
  for (const Case& c : cases) {
    testing::RecordingLauncher launcher;
    // A fresh launcher per case, so opened lists only this case's request.
    const auto rule = navigation_rule(d, launcher);
    platform::Navigation navigation;
    navigation.address = c.address;
    navigation.link = c.cause == link_by_script || c.cause == learner_link;
    navigation.user_gesture = c.cause == gesture_script || c.cause == learner_link;
    // The cause prints as its enum number, 0 to 3.
    const std::string shown = c.address.substr(0, 60) + " (" + std::to_string(c.cause) + ")";
    EXPECT_EQ(rule(navigation), c.allowed) << shown;
    // A page the window shows is one the bridge's scripts are given to.
    EXPECT_TRUE(!c.allowed || c.address.starts_with(content::content_root(d.scheme))) << shown;
    // Opening is separate from allowing: a followed web link is refused in the window and handed
    // to the launcher instead, and no case in the table is both allowed and opened.
    EXPECT_EQ(launcher.opened, c.opened ? std::vector<std::string>{c.address} : std::vector<std::string>{}) << shown;
  }
}

// Content-Type moves to the front, and the header whose value holds a newline is dropped while a
// tab in a value is kept. A default-constructed Response comes out as 200 with reason OK.
TEST(ResponseTransport, PutsTheTypeFirstAndDropsUnsendableValues) {
  content::Response r;
  r.headers = {{"Access-Control-Allow-Origin", "host://localhost"},
               {"Content-Type", "text/html"},
               {"X-Bad", "line\nbreak"},
               {"X-Tab", "a\tb"}};
  r.body = {'h', 'i'};
  platform::SchemeResponse s = to_scheme_response(std::move(r));
  EXPECT_EQ(s.status, 200);
  EXPECT_EQ(s.reason, "OK");
  using H = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(s.headers,
            (H{{"Content-Type", "text/html"}, {"Access-Control-Allow-Origin", "host://localhost"}, {"X-Tab", "a\tb"}}));
  EXPECT_EQ(s.body, (std::vector<std::uint8_t>{'h', 'i'}));
}

}  // namespace
}  // namespace rulmon
