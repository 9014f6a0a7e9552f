// Plays the host for a page running in a JavaScript engine: prints the
// injected scripts, then takes posted messages on standard input (one JSON
// line each: {"body", "sender"}) and prints, one JSON line each, every
// script the host runs in the page, what it opened, and "settled" when the
// message is fully handled.
#include <iostream>
#include <string>

#include "fake_host.h"

using rulmon::bridge::testing::Harness;
using rulmon::bridge::testing::json;

int main() {
  Harness h;
  // Enough monitors that their list is answered in the JSON.parse form.
  h.window.monitors.assign(300, h.window.monitors.front());

  std::cout << json{{"type", "init"}, {"scripts", h.bridge.init_scripts()}}.dump() << std::endl;
  std::string line;
  while (std::getline(std::cin, line)) {
    const json in = json::parse(line);
    h.bridge.receive_message(in.at("body").get<std::string>(), in.at("sender").get<std::string>());
    for (const auto& script : h.scripts()) std::cout << json{{"type", "script"}, {"script", script}}.dump() << "\n";
    {
      std::lock_guard lock(h.launcher.mutex);
      for (const auto& opened : h.launcher.opened)
        std::cout << json{{"type", "opened"}, {"what", opened}}.dump() << "\n";
      h.launcher.opened.clear();
    }
    if (h.shell.exit_code != -1) std::cout << json{{"type", "exit"}, {"code", h.shell.exit_code.load()}}.dump() << "\n";
    std::cout << json{{"type", "settled"}}.dump() << std::endl;
  }
}
