// Hands addresses to other programs for the Shell "open" service.
#pragma once

#include <optional>
#include <string>

namespace rulmon::bridge {

class Launcher {
 public:
  virtual ~Launcher() = default;

  // Opens `uri` with the system's default handler for its scheme.
  // Returns an error text on failure, nothing on success.
  virtual std::optional<std::string> open_default(const std::string& uri) = 0;

  // Starts `program` (looked up on PATH) with `uri` as its one argument.
  // An argument vector, never a shell command line.
  virtual std::optional<std::string> open_with(const std::string& program,
                                               const std::string& uri) = 0;
};

// The desktop's own launcher: GIO for the default handler, GLib spawning
// for a named program. Children are reaped by GLib. Callable from any thread.
class SystemLauncher final : public Launcher {
 public:
  std::optional<std::string> open_default(const std::string& uri) override;
  std::optional<std::string> open_with(const std::string& program,
                                       const std::string& uri) override;
};

}  // namespace rulmon::bridge
