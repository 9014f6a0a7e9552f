// Hands addresses to other programs for the Shell "open" service.
#pragma once

#include <memory>
#include <optional>
#include <string>

namespace rulmon::platform {

class Launcher {
 public:
  virtual ~Launcher() = default;

  // Opens `uri` with the system's default handler for its scheme.
  // Returns an error text on failure, nothing on success.
  virtual std::optional<std::string> open_default(const std::string& uri) = 0;

  // Starts `program` (looked up on PATH) with `uri` as its one argument.
  // An argument vector, never a shell command line.
  virtual std::optional<std::string> open_with(const std::string& program, const std::string& uri) = 0;
};

// The desktop's own launcher. Callable from any thread.
std::unique_ptr<Launcher> create_launcher();

}  // namespace rulmon::platform
