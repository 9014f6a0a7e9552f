// Process entry: the description, the shell, the bridge and the window.
#include <iostream>
#include <memory>

#include "content/content_table.h"
#include "main/host.h"
#include "platform/launcher.h"
#ifdef RULMON_TEST_BUILD
#include "test_build.h"
#endif

namespace rulmon {

int host_main() {
  try {
    const AppDescription description = build_app_description();
    std::unique_ptr<platform::Shell> shell = platform::create_shell();
    std::unique_ptr<platform::Launcher> launcher = platform::create_launcher();
#ifdef RULMON_TEST_BUILD
    launcher = test_build::reporting_launcher(std::move(launcher));
#endif
    // Made after the shell and so gone before it: its workers stop first.
    bridge::Bridge bridge(bridge_config(description), *shell, *launcher);

    platform::WebViewOptions view = web_view_options(description, content::embedded_content(), bridge);
    view.on_navigation = navigation_rule(description, *launcher);
#ifdef RULMON_TEST_BUILD
    test_build::wire(view, description);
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
