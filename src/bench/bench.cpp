// Prints figures for the host (not a test):
//   1. serving the largest embedded file through serveContent against
//      decoding its stream with libbrotli alone;
//   2. with a test build of the host, the bare window and an X display, from
//      paired, interleaved runs: process start until the home screen is on
//      screen (the first home tile's colour in the window's pixels, read from
//      the X server as the learner would see it) against process start until
//      the bare window's one-line page is on screen, and their ratio; also
//      process start until the host reports "page loaded"; given an earlier
//      build of the host, it takes its turn in every round too;
//   3. fetch + parse of /barcha.json inside the web view, served as the host
//      serves it, through the page's bank path (the gzip copy expanded in the
//      page) and as it is, against the same bytes from a Blob URL in the page.
// Usage: rulmon-bench [RULMON_TEST_EXECUTABLE BARE_WINDOW_EXECUTABLE [RUNS [EARLIER_BUILD]]]
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <brotli/decode.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "content/content_table.h"
#include "content/serve.h"

namespace {

using Clock = std::chrono::steady_clock;

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

template <typename F>
std::vector<double> time_runs(int runs, F&& f) {
  std::vector<double> ms;
  for (int i = 0; i < runs; ++i) {
    auto start = Clock::now();
    f();
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  return ms;
}

void bench_serving() {
  const auto& table = rulmon::content::embedded_content();
  const rulmon::content::ContentEntry* largest = nullptr;
  for (const auto& e : table.entries()) {
    if (!largest || e.original_size > largest->original_size) largest = &e;
  }
  if (!largest) {
    std::cout << "content table is empty\n";
    return;
  }
  auto stream = table.stream(*largest);
  const int runs = largest->original_size > (1u << 20) ? 30 : 300;
  std::string address = "host://localhost" + std::string(largest->key);
  std::ostringstream sink;

  auto served = time_runs(runs, [&] {
    auto r = rulmon::content::serveContent(table, address, sink);
    if (!r || r->body.size() != largest->original_size) std::abort();
  });
  auto decoded = time_runs(runs, [&] {
    std::vector<std::uint8_t> out(largest->original_size);
    std::size_t size = out.size();
    if (BrotliDecoderDecompress(stream.size(), stream.data(), &size, out.data()) != BROTLI_DECODER_RESULT_SUCCESS)
      std::abort();
  });
  double s = median(served), d = median(decoded);
  std::printf("largest file %s: %llu bytes, %llu compressed (%d runs)\n", std::string(largest->key).c_str(),
              static_cast<unsigned long long>(largest->original_size), static_cast<unsigned long long>(largest->size),
              runs);
  std::printf("  serveContent      median %8.3f ms\n", s);
  std::printf("  libbrotli alone   median %8.3f ms\n", d);
  std::printf("  overhead          %+7.1f %%\n", d > 0 ? (s / d - 1) * 100 : 0.0);
  std::fflush(stdout);
}

// The column of the window the watch reads: it crosses the first home tile
// below its icon and title, and the whole of the bare page.
constexpr int kWatchColumn = 300;
// The tile's emerald gradient (and the bare page's colour), in any theme.
bool tile_colour(unsigned long pixel) {
  int r = (pixel >> 16) & 0xff, g = (pixel >> 8) & 0xff, b = pixel & 0xff;
  return r < 60 && g > 80 && g < 150 && b < 110 && g > r + 50 && g > b + 15;
}
// So many rows of the column in that colour: the tile (or page) is drawn.
constexpr int kDrawnRows = 100;

struct StartRun {
  double drawn_ms = -1;   // first frame showing the tile colour
  double loaded_ms = -1;  // "page loaded" on standard error, when reported
};

// Starts `exe` and watches the screen's pixels until the tile colour shows
// (and, meanwhile, its standard error for "page loaded"); gives up after 20 s.
StartRun start_to_drawn(Display* display, const char* exe, const char* arg = nullptr) {
  StartRun run;
  int fds[2];
  if (pipe(fds) != 0) return run;
  Window root = DefaultRootWindow(display);
  const int height = DisplayHeight(display, DefaultScreen(display));
  auto start = Clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], STDERR_FILENO);
    close(fds[0]);
    close(fds[1]);
    execl(exe, exe, arg, static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  fcntl(fds[0], F_SETFL, O_NONBLOCK);
  std::string seen;
  char buf[4096];
  auto elapsed = [&] { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); };
  while (run.drawn_ms < 0 && elapsed() < 20000) {
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) seen.append(buf, static_cast<std::size_t>(n));
    if (run.loaded_ms < 0 && seen.find("page loaded: ") != std::string::npos) run.loaded_ms = elapsed();
    if (XImage* image = XGetImage(display, root, kWatchColumn, 0, 1, height, AllPlanes, ZPixmap)) {
      int rows = 0;
      for (int y = 0; y < height; ++y) rows += tile_colour(XGetPixel(image, 0, y));
      XDestroyImage(image);
      if (rows >= kDrawnRows) run.drawn_ms = elapsed();
    }
    pollfd p{fds[0], POLLIN, 0};
    poll(&p, 1, 2);
  }
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  close(fds[0]);
  // Let the server forget the window before the next run watches.
  XSync(display, False);
  usleep(200 * 1000);
  return run;
}

// Runs the bare window's fetch page; its one JSON line, or empty.
std::string fetch_figures(const char* bare, int runs) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], STDOUT_FILENO);
    close(fds[0]);
    close(fds[1]);
    std::string n = std::to_string(runs);
    execl(bare, bare, "fetch", n.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  std::string out;
  char buf[4096];
  // The page answers within seconds; a minute without a line is a failure.
  for (pollfd p{fds[0], POLLIN, 0}; poll(&p, 1, 60 * 1000) > 0;) {
    ssize_t n = read(fds[0], buf, sizeof buf);
    if (n <= 0) break;
    out.append(buf, static_cast<std::size_t>(n));
    if (out.find('}') != std::string::npos) break;
  }
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  close(fds[0]);
  std::size_t open = out.find('{'), close_at = out.rfind('}');
  return open == std::string::npos || close_at == std::string::npos ? std::string{}
                                                                    : out.substr(open, close_at - open + 1);
}

double json_number(const std::string& json, const std::string& key) {
  std::size_t at = json.find("\"" + key + "\":");
  return at == std::string::npos ? -1 : std::atof(json.c_str() + at + key.size() + 3);
}

void print_series(const char* what, const std::vector<double>& ms) {
  std::printf("  %-34s median %5.0f ms, min %5.0f ms, max %5.0f ms\n", what, median(ms),
              *std::min_element(ms.begin(), ms.end()), *std::max_element(ms.begin(), ms.end()));
}

// Interleaved rounds of the host, the bare window and, when given, an earlier
// build of the host; each round takes them in a rotated order.
int bench_start(const char* host, const char* bare, const char* before, int runs) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::cout << "no X display to watch (run under xvfb-run)\n";
    return 1;
  }
  std::vector<const char*> sides{host, bare};
  if (before) sides.push_back(before);
  std::vector<std::vector<double>> drawn(sides.size());
  std::vector<double> host_loaded;
  // One unmeasured run of each: the first start of a web view pays for
  // filling the disk cache and the font cache.
  for (const char* exe : sides) start_to_drawn(display, exe);
  for (int i = 0; i < runs; ++i) {
    for (std::size_t k = 0; k < sides.size(); ++k) {
      std::size_t side = (i + k) % sides.size();
      StartRun r = start_to_drawn(display, sides[side]);
      if (r.drawn_ms < 0) {
        std::cout << (side == 1 ? "the bare page" : "the home screen") << " never showed on the display ("
                  << sides[side] << ")\n";
        XCloseDisplay(display);
        return 1;
      }
      drawn[side].push_back(r.drawn_ms);
      if (side == 0 && r.loaded_ms >= 0) host_loaded.push_back(r.loaded_ms);
    }
  }
  XCloseDisplay(display);
  std::printf("start-up, %d interleaved rounds:\n", runs);
  print_series("rulmon: start to home drawn", drawn[0]);
  if (!host_loaded.empty()) print_series("rulmon: start to page loaded", host_loaded);
  if (before) print_series("earlier build: start to home drawn", drawn[2]);
  print_series("bare window: start to page drawn", drawn[1]);
  std::printf("  ratio home drawn / bare drawn     %.2f (medians)\n", median(drawn[0]) / median(drawn[1]));
  if (before) {
    std::printf("  earlier build / bare drawn        %.2f (medians)\n", median(drawn[2]) / median(drawn[1]));
    std::printf("  rulmon / earlier build            %.2f (medians)\n", median(drawn[0]) / median(drawn[2]));
  }
  std::fflush(stdout);
  return 0;
}

struct Series {
  double median = -1, min = -1, max = -1;
};

// The {"median":…,"min":…,"max":…} object under `key` in the page's line.
Series json_series(const std::string& json, const std::string& key) {
  std::size_t at = json.find("\"" + key + "\":{");
  if (at == std::string::npos) return {};
  std::string object = json.substr(at, json.find('}', at) - at);
  return {json_number(object, "median"), json_number(object, "min"), json_number(object, "max")};
}

void print_fetch(const char* what, const Series& s) {
  std::printf("  %-34s median %6.1f ms, min %6.1f ms, max %6.1f ms\n", what, s.median, s.min, s.max);
}

int bench_fetch(const char* bare, int runs) {
  std::string json = fetch_figures(bare, runs);
  Series plain = json_series(json, "plain"), packed = json_series(json, "packed"), blob = json_series(json, "blob");
  if (plain.median < 0 || packed.median < 0 || blob.median <= 0) {
    std::cout << "the fetch page gave no figures: " << json << "\n";
    return 1;
  }
  std::printf("/barcha.json in the web view (%.0f bytes, %d interleaved rounds):\n", json_number(json, "bytes"), runs);
  print_fetch("the bank path (its gzip copy)", packed);
  print_fetch("the file as it is", plain);
  print_fetch("the same bytes from a Blob", blob);
  std::printf("  ratio bank path / Blob            %.2f (medians)\n", packed.median / blob.median);
  std::printf("  ratio file as it is / Blob        %.2f (medians)\n", plain.median / blob.median);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  bench_serving();
  if (argc >= 3) {
    int runs = argc >= 4 ? std::max(1, std::atoi(argv[3])) : 5;
    const char* before = argc >= 5 && argv[4][0] ? argv[4] : nullptr;
    if (int failed = bench_start(argv[1], argv[2], before, runs)) return failed;
    if (int failed = bench_fetch(argv[2], 15)) return failed;
  }
  return 0;
}
