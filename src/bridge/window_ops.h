// Window operations the host services need from the platform layer.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rulmon::bridge {

struct PhysicalPosition {
  std::int32_t x = 0;
  std::int32_t y = 0;
};

struct PhysicalSize {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

struct Monitor {
  std::string name;
  PhysicalSize size;
  PhysicalPosition position;
  double scale_factor = 1.0;
};

enum class Theme { light, dark };

// One window of the platform layer. Every call is made on the main
// (event-loop) thread: the bridge posts worker requests there first, so an
// implementation needs no locking. Sizes and positions are physical pixels.
class WindowOps {
 public:
  virtual ~WindowOps() = default;

  virtual double scale_factor() = 0;
  virtual PhysicalPosition inner_position() = 0;
  virtual PhysicalPosition outer_position() = 0;
  virtual PhysicalSize inner_size() = 0;
  virtual PhysicalSize outer_size() = 0;

  virtual bool is_fullscreen() = 0;
  virtual bool is_minimized() = 0;
  virtual bool is_maximized() = 0;
  virtual bool is_focused() = 0;
  virtual bool is_decorated() = 0;
  virtual bool is_resizable() = 0;
  virtual bool is_maximizable() = 0;
  virtual bool is_minimizable() = 0;
  virtual bool is_closable() = 0;
  virtual bool is_visible() = 0;

  virtual std::string title() = 0;
  virtual std::optional<Monitor> current_monitor() = 0;
  virtual std::optional<Monitor> primary_monitor() = 0;
  virtual std::vector<Monitor> available_monitors() = 0;
  virtual Theme theme() = 0;

  // Setters: the request is made and the call returns; the window manager
  // may apply it later. Full screen is borderless, on the current monitor.
  virtual void maximize() = 0;
  virtual void set_fullscreen(bool on) = 0;
};

}  // namespace rulmon::bridge
