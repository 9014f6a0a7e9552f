// The benchmark's yardstick: a window built from the same platform seam as
// the host, with none of the host's own work (no bridge, no start hook).
//   bare-window            serves a one-line page in the colour the
//                          benchmark watches for (the first home tile's)
//   bare-window fetch N    serves the embedded content as the host does and
//                          times, N times each and interleaved, fetch + parse
//                          of /barcha.json against the same bytes from a Blob
//                          URL; prints one JSON line and exits
#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>

#include "content/content_table.h"
#include "content/serve.h"
#include "main/host.h"
#include "platform/webview.h"

namespace {

constexpr std::string_view kOrigin = "host://localhost";

// The tile colour (emerald) as the whole page: what the benchmark's pixel
// watch takes for "drawn".
constexpr std::string_view kBarePage =
    "<!doctype html><html><body style=\"margin:0;height:100vh;background:#007956\"></body></html>";

std::string fetch_page(int runs) {
  return R"(<!doctype html><html><body><script>
const runs = )" +
         std::to_string(runs) +
         R"(;
const median = (a) => a.slice().sort((x, y) => x - y)[a.length >> 1];
async function time(load) {
  const start = performance.now();
  await load();
  return performance.now() - start;
}
(async () => {
  const bytes = await (await fetch('/barcha.json?warm')).arrayBuffer();
  const blobUrl = URL.createObjectURL(new Blob([bytes], { type: 'application/json' }));
  const viaHost = [], viaBlob = [];
  const host = (i) => time(async () => (await fetch('/barcha.json?' + i)).json());
  const blob = () => time(async () => (await fetch(blobUrl)).json());
  for (let i = 0; i < runs; i++) {
    // Alternate which goes first, so neither always runs on a warmer page.
    if (i % 2) { viaBlob.push(await blob()); viaHost.push(await host(i)); }
    else { viaHost.push(await host(i)); viaBlob.push(await blob()); }
  }
  window.webkit.messageHandlers.bench.postMessage(JSON.stringify(
    { bytes: bytes.byteLength, runs, host: median(viaHost), blob: median(viaBlob) }));
})().catch((e) => window.webkit.messageHandlers.bench.postMessage(JSON.stringify({ error: String(e) })));
</script></body></html>)";
}

rulmon::platform::SchemeResponse html(std::string_view text) {
  rulmon::platform::SchemeResponse r;
  r.reason = "OK";
  r.headers.emplace_back("Content-Type", "text/html");
  r.body.assign(text.begin(), text.end());
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace rulmon;
  const bool fetch = argc >= 2 && std::string_view(argv[1]) == "fetch";
  const int runs = argc >= 3 ? std::max(1, std::atoi(argv[2])) : 15;
  try {
    auto shell = platform::create_shell();
    platform::WebViewOptions view;
    view.scheme = "host";
    view.start_url = std::string(kOrigin) + (fetch ? "/bench-fetch" : "/");
    view.user_script_origin = std::string(kOrigin);
    view.message_channel = "bench";
    view.data_dir = platform::data_folder("rulmon-bare-window");
    const std::string page = fetch ? fetch_page(runs) : std::string(kBarePage);
    view.on_request = [&](std::string_view address) -> std::optional<platform::SchemeResponse> {
      std::string_view path = address.substr(std::min(address.size(), kOrigin.size()));
      if (!fetch || path == "/bench-fetch") return html(page);
      // The host's own serving path, from the same content table.
      auto response = content::serveContent(content::embedded_content(), address, std::cerr);
      if (!response) return std::nullopt;
      return to_scheme_response(std::move(*response));
    };
    platform::Shell* s = shell.get();
    view.on_message = [s](std::string_view text, std::string_view) {
      std::cout << text << std::endl;
      s->exit_process(0);
    };
    // The host's window and its start hook, so both draw at the same size.
    shell->create_window(build_app_description().window, {}, std::move(view));
    start_hook(*shell);
    return shell->run();
  } catch (const std::exception& e) {
    std::cerr << "bare window: " << e.what() << std::endl;
    return 101;
  }
}
