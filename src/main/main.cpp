// Process entry: the description, the shell, the bridge and the window.
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

#include "content/content_table.h"
#include "main/host.h"
#include "platform/launcher.h"

namespace rulmon {

int host_main() {
  try {
    const AppDescription description = build_app_description();
    std::unique_ptr<platform::Shell> shell = platform::create_shell();
    const std::unique_ptr<platform::Launcher> launcher = platform::create_launcher();
    // Made after the shell and so gone before it: its workers stop first.
    bridge::Bridge bridge(bridge_config(description), *shell, *launcher);

    platform::WebViewOptions view = web_view_options(description, content::embedded_content(), bridge);
    view.on_navigation = navigation_rule(description, *launcher);
#ifdef RULMON_TEST_BUILD
    // Test builds may open another page of the fixture content.
    if (const char* path = std::getenv("RULMON_TEST_START_PATH")) view.start_url = description.origin + path;
    view.on_load_finished = [](std::string_view address) { std::cerr << "page loaded: " << address << std::endl; };
    // WebKitWebDriver starts the browser with its inspector server address set.
    view.automation = std::getenv("WEBKIT_INSPECTOR_SERVER") != nullptr;
    view.automation_name = description.product_name;
    view.automation_version[0] = static_cast<int>(description.version.major);
    view.automation_version[1] = static_cast<int>(description.version.minor);
    view.automation_version[2] = static_cast<int>(description.version.patch);
    // The account service address the page was built with is replaced in
    // its scripts, so a test points the page at a service of its own.
    const char* built_backend = std::getenv("RULMON_TEST_BACKEND_BUILT");
    const char* test_backend = std::getenv("RULMON_TEST_BACKEND_URL");
    if (built_backend && *built_backend && test_backend) {
      view.on_request = [serve = std::move(view.on_request), from = std::string(built_backend),
                         to = std::string(test_backend)](std::string_view address) {
        auto response = serve(address);
        if (!response || response->headers.empty() || response->headers[0].second != "text/javascript") {
          return response;
        }
        std::string body(response->body.begin(), response->body.end());
        for (auto at = body.find(from); at != std::string::npos; at = body.find(from, at + to.size())) {
          body.replace(at, from.size(), to);
        }
        response->body.assign(body.begin(), body.end());
        return response;
      };
    }
    if (view.automation) {
      // A driver session may open its own blank and data pages in the window.
      view.on_navigation = [rule = std::move(view.on_navigation)](std::string_view address) {
        return address.starts_with("about:") || address.starts_with("data:") || rule(address);
      };
    }
#endif
    view.data_dir = platform::data_folder(description.application_id);

    shell->create_window(description.window, {kIconSize, description.icon}, std::move(view));
    start_hook(*shell);
    return shell->run();
  } catch (const std::exception& e) {
    std::cerr << "running the application failed: " << e.what() << std::endl;
    return 101;
  }
}

}  // namespace rulmon

int main() { return rulmon::host_main(); }
