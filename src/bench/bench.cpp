// Prints figures for the host (not a test):
//   1. serving the largest embedded file through serveContent against
//      decoding its stream with libbrotli alone;
//   2. with a test build of the host and a display: process start until the
//      web view reports the page loaded.
// Usage: rulmon-bench [RULMON_TEST_EXECUTABLE [RUNS]]
#include <brotli/decode.h>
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
}

// Starts the host and waits for its "page loaded" line; milliseconds, or -1.
double start_to_loaded(const char* exe) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  auto start = Clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], STDERR_FILENO);
    close(fds[0]);
    close(fds[1]);
    execl(exe, exe, static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  std::string seen;
  char buf[4096];
  double ms = -1;
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) {
    seen.append(buf, static_cast<std::size_t>(n));
    if (seen.find("page loaded: ") != std::string::npos) {
      ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      break;
    }
  }
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  close(fds[0]);
  return ms;
}

}  // namespace

int main(int argc, char** argv) {
  bench_serving();
  if (argc >= 2) {
    int runs = argc >= 3 ? std::atoi(argv[2]) : 5;
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
      double t = start_to_loaded(argv[1]);
      if (t < 0) {
        std::cout << "the host did not report a loaded page (is DISPLAY set?)\n";
        return 1;
      }
      ms.push_back(t);
    }
    std::printf("process start to page loaded: median %.0f ms, min %.0f ms, max %.0f ms (%d runs)\n", median(ms),
                *std::min_element(ms.begin(), ms.end()), *std::max_element(ms.begin(), ms.end()), runs);
  }
  return 0;
}
