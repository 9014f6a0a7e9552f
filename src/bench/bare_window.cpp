// The benchmark's yardstick: a window built from the same platform seam as
// the host, with none of the host's own work (no bridge, no start hook).
//   bare-window            serves a one-line page in the colour the
//                          benchmark watches for (the first home tile's)
//   bare-window fetch N    serves the embedded content as the host does and
//                          times, N times each and interleaved, fetch + parse
//                          of /barcha.json as it is and through its gzip copy
//                          against the same bytes from a Blob URL; prints one
//                          JSON line and exits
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
const sorted = (a) => a.slice().sort((x, y) => x - y);
const series = (a) => ({ median: sorted(a)[a.length >> 1], min: sorted(a)[0], max: sorted(a)[a.length - 1] });
async function time(load) {
  const start = performance.now();
  await load();
  return performance.now() - start;
}
(async () => {
  const bytes = await (await fetch('/barcha.json?warm')).arrayBuffer();
  const blobUrl = URL.createObjectURL(new Blob([bytes], { type: 'application/json' }));
  // The file as it is, the page's bank path (its gzip copy expanded in the
  // page, as web/bank/dataFile.ts reads it) and the same bytes from memory.
  const loads = {
    plain: (i) => time(async () => (await fetch('/barcha.json?' + i)).json()),
    packed: (i) => time(async () => {
      const res = await fetch('/barcha.json.gz?' + i);
      if (!res.ok || !res.body) throw new Error('no /barcha.json.gz');
      return new Response(res.body.pipeThrough(new DecompressionStream('gzip'))).json();
    }),
    blob: () => time(async () => (await fetch(blobUrl)).json()),
  };
  const names = Object.keys(loads), ms = { plain: [], packed: [], blob: [] };
  for (let i = 0; i < runs; i++) {
    // Rotate which goes first, so none always runs on a warmer page.
    for (let k = 0; k < names.length; k++) {
      const name = names[(i + k) % names.length];
      ms[name].push(await loads[name](i));
    }
  }
  window.webkit.messageHandlers.bench.postMessage(JSON.stringify({
    bytes: bytes.byteLength, runs,
    plain: series(ms.plain), packed: series(ms.packed), blob: series(ms.blob) }));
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
    view.user_script_scope = std::string(kOrigin) + "/";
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
