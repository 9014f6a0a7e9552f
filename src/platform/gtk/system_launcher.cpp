// The desktop's launcher: GIO for the default handler, GLib spawning for a
// named program. Children are reaped by GLib.
#include <gio/gio.h>

#include <vector>

#include "platform/launcher.h"

namespace rulmon::platform {

namespace {

std::optional<std::string> take_error(GError* error) {
  std::string text = error != nullptr ? error->message : "unknown error";
  g_clear_error(&error);
  return text;
}

class SystemLauncher final : public Launcher {
 public:
  std::optional<std::string> open_default(const std::string& uri) override;
  std::optional<std::string> open_with(const std::string& program, const std::string& uri) override;
};

std::optional<std::string> SystemLauncher::open_default(const std::string& uri) {
  GError* error = nullptr;
  if (g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &error)) return std::nullopt;
  return take_error(error);
}

std::optional<std::string> SystemLauncher::open_with(const std::string& program, const std::string& uri) {
  // "gio" opens through its "open" sub-command; the others take the
  // address as their one argument.
  std::vector<const char*> argv = {program.c_str()};
  if (program == "gio") argv.push_back("open");
  argv.push_back(uri.c_str());
  argv.push_back(nullptr);
  GError* error = nullptr;
  if (g_spawn_async(nullptr, const_cast<gchar**>(argv.data()), nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, nullptr,
                    &error)) {
    return std::nullopt;
  }
  return take_error(error);
}

}  // namespace

std::unique_ptr<Launcher> create_launcher() { return std::make_unique<SystemLauncher>(); }

}  // namespace rulmon::platform
