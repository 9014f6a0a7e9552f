// The composition root of the desktop host: the application description,
// the bridge and the content table put together for the web-view shell.
#pragma once

#include "bridge/bridge.h"
#include "content/serve.h"
#include "main/app_description.h"
#include "platform/launcher.h"
#include "platform/webview.h"

namespace rulmon {

// Called once on the main thread after the window exists and before the
// event loop runs: leaves full screen and maximizes the window "main",
// ignoring whether either request works. Never fails.
void start_hook(platform::Shell& app);

// Builds the description, opens the window and runs the event loop.
// Returns the process's exit code: 0 when the window was closed, 101 (with
// one fatal line on standard error) when starting or running failed.
int host_main();

// The web view's form of a content response: the "Content-Type" line first,
// then the other headers; values that cannot be sent are left out.
platform::SchemeResponse to_scheme_response(content::Response response);

// The bridge's settings from the description.
bridge::BridgeConfig bridge_config(const AppDescription& description);

// The web view of the window: the content scheme answered from `table`,
// the bridge's scripts (for every page the navigation rule lets the window
// show, and for no other origin's), its message channel and the window's
// events. `bridge` must outlive the view.
platform::WebViewOptions web_view_options(const AppDescription& description, const content::ContentTable& table,
                                          bridge::Bridge& bridge);

// Where the window may go: only to addresses of the content origin, spelt
// as the content server takes them, so no link, script or dropped file can
// put another page in place of the program. A refused web address that the
// learner's own link click asked for goes to the system's opener instead,
// when the link-opening pattern allows it and it is at most
// bridge::kMaxOpenedAddress bytes of UTF-8 long; every other one is refused
// silently.
// `launcher` must outlive the rule.
std::function<bool(const platform::Navigation& navigation)> navigation_rule(const AppDescription& description,
                                                                            platform::Launcher& launcher);

}  // namespace rulmon
