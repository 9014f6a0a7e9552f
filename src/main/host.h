// Process entry of the desktop host.
#pragma once

#include "content/serve.h"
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

}  // namespace rulmon
