// What the test builds of the host (rulmon-test, rulmon-fixture, ...) add to
// the program: reports on standard error that the window tests wait for,
// a WebDriver session, a start page and an account service of the test's
// own. The shipped executable has none of it.
#pragma once

#include <memory>

#include "main/app_description.h"
#include "platform/launcher.h"
#include "platform/webview.h"

namespace rulmon::test_build {

// `launcher`, writing "opener: ADDRESS" before each address it hands on.
std::unique_ptr<platform::Launcher> reporting_launcher(std::unique_ptr<platform::Launcher> launcher);

// Adds to the view of the program's window:
// - "page loaded: ADDRESS" each time the main frame finishes loading;
// - "navigation allowed: ADDRESS" or "navigation refused: ADDRESS" once the
//   navigation rule has decided (after any "opener:" line it caused);
// - "context menu: ITEM, ..." ("none" when no menu shows);
// - another start page from RULMON_TEST_START_PATH;
// - a WebDriver session when WebKitWebDriver starts the program, which may
//   also open its own blank and data pages;
// - the account service of RULMON_TEST_BACKEND_URL in place of the one the
//   page was built with (RULMON_TEST_BACKEND_BUILT), in its scripts.
// Long addresses are shortened in the lines.
void wire(platform::WebViewOptions& view, const AppDescription& description);

}  // namespace rulmon::test_build
