// Takes what a window shows on screen from the moment it becomes viewable,
// again and again, until told to stop (SIGTERM or SIGINT): for each take one
// line "MILLISECONDS LIGHT DARK" with the per cent of its pixels that are
// light and dark. Takes in which every pixel is black are left out: the
// window has been mapped but not yet drawn by its program, and the display
// shows what lies behind it. The first take left goes to FIRST_PPM, the last
// to LAST_PPM.
//   window_frames NAME FIRST_PPM LAST_PPM
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

namespace {

volatile std::sig_atomic_t stop = 0;

// A viewable window named `name`, searched from `parent` down; None when none is.
Window find_viewable(Display* display, Window parent, const char* name) {
  Window root_return, parent_return, *children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, parent, &root_return, &parent_return, &children, &count)) return None;
  Window found = None;
  for (unsigned int i = 0; i < count && found == None; ++i) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, children[i], &attributes) || attributes.map_state != IsViewable) continue;
    char* title = nullptr;
    if (XFetchName(display, children[i], &title) && title) {
      if (std::strcmp(title, name) == 0) found = children[i];
      XFree(title);
    }
    if (found == None) found = find_viewable(display, children[i], name);
  }
  if (children) XFree(children);
  return found;
}

int ignore_errors(Display*, XErrorEvent*) { return 0; }

void save(const char* path, int width, int height, const std::vector<unsigned char>& rgb) {
  if (FILE* file = std::fopen(path, "wb")) {
    std::fprintf(file, "P6\n%d %d\n255\n", width, height);
    std::fwrite(rgb.data(), 1, rgb.size(), file);
    std::fclose(file);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: window_frames NAME FIRST_PPM LAST_PPM\n");
    return 2;
  }
  std::signal(SIGTERM, [](int) { stop = 1; });
  std::signal(SIGINT, [](int) { stop = 1; });
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "window_frames: cannot open the display\n");
    return 1;
  }
  // The window may go between a query and a take.
  XSetErrorHandler(ignore_errors);

  Window window = None;
  while (window == None && !stop) {
    window = find_viewable(display, DefaultRootWindow(display), argv[1]);
    if (window == None) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (window == None) {
    std::fprintf(stderr, "window_frames: no viewable window \"%s\"\n", argv[1]);
    return 1;
  }
  const auto seen = std::chrono::steady_clock::now();
  int takes = 0;
  // One more take after the stop, so the settled screen is among them.
  for (bool last = false; !last;) {
    last = stop;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes)) break;
    XImage* image = XGetImage(display, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    if (!image) continue;
    const auto at = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - seen);
    std::vector<unsigned char> rgb(static_cast<std::size_t>(image->width) * image->height * 3);
    long light = 0, dark = 0, black = 0;
    for (int y = 0, i = 0; y < image->height; ++y) {
      for (int x = 0; x < image->width; ++x, i += 3) {
        const unsigned long pixel = XGetPixel(image, x, y);
        rgb[i] = static_cast<unsigned char>((pixel & image->red_mask) >> 16);
        rgb[i + 1] = static_cast<unsigned char>((pixel & image->green_mask) >> 8);
        rgb[i + 2] = static_cast<unsigned char>(pixel & image->blue_mask);
        const int sum = rgb[i] + rgb[i + 1] + rgb[i + 2];
        if (sum > 600) ++light;
        if (sum < 192) ++dark;
        if (sum == 0) ++black;
      }
    }
    const long pixels = static_cast<long>(image->width) * image->height;
    const int width = image->width, height = image->height;
    XDestroyImage(image);
    if (black == pixels) continue;
    if (takes++ == 0) save(argv[2], width, height, rgb);
    if (last) save(argv[3], width, height, rgb);
    std::printf("%lld %ld %ld\n", static_cast<long long>(at.count()), light * 100 / pixels, dark * 100 / pixels);
    std::fflush(stdout);
  }
  XCloseDisplay(display);
  return takes > 0 ? 0 : 1;
}
