// Process entry: the description, the shell, the bridge and the window.
#include <cstdlib>
#include <iostream>
#include <memory>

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
