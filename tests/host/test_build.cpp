/*
 * Wraps the host's launcher and webview options so that test builds report on standard error.
 * `wire` moves the view's existing `on_request` and `on_navigation` handlers into new lambdas that
 * call them, so it acts on whatever handlers are already set.
 */
#include "test_build.h"

#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>
#include <utility>

namespace rulmon::test_build {

namespace {

// An address as a report line shows it: a long one cut, with its length.
std::string shown(std::string_view address) {
  constexpr std::size_t kShown = 200;
  // For example, a 250-character address shows its first 200 characters, then "... (250
  // characters)".
  if (address.size() <= kShown) return std::string(address);
  return std::string(address.substr(0, kShown)) + "... (" + std::to_string(address.size()) + " characters)";
}

class ReportingLauncher final : public platform::Launcher {
 public:
  explicit ReportingLauncher(std::unique_ptr<platform::Launcher> inner) : inner_(std::move(inner)) {}
  std::optional<std::string> open_default(const std::string& uri) override {
    // The line is written before the address is handed on, so it comes ahead of the "navigation"
    // line for the same decision.
    std::cerr << "opener: " << shown(uri) << std::endl;
    return inner_->open_default(uri);
  }
  std::optional<std::string> open_with(const std::string& program, const std::string& uri) override {
    std::cerr << "opener: " << shown(uri) << std::endl;
    return inner_->open_with(program, uri);
  }

 private:
  std::unique_ptr<platform::Launcher> inner_;
};

bool is_type(const std::pair<std::string, std::string>& header, std::string_view type) {
  constexpr std::string_view kName = "content-type";
  if (header.first.size() != kName.size()) return false;
  for (std::size_t i = 0; i < kName.size(); ++i) {
    const char c = header.first[i];
    // The header name is compared ignoring ASCII case, so "Content-Type" matches. The value must
    // equal `type` exactly, so "text/javascript; charset=utf-8" does not match.
    if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != kName[i]) return false;
  }
  return header.second == type;
}

}  // namespace

std::unique_ptr<platform::Launcher> reporting_launcher(std::unique_ptr<platform::Launcher> launcher) {
  return std::make_unique<ReportingLauncher>(std::move(launcher));
}

void wire(platform::WebViewOptions& view, const AppDescription& description) {
  // The variable's value is appended to the origin as given. When it is unset, the start page
  // stays as it was.
  if (const char* path = std::getenv("RULMON_TEST_START_PATH")) view.start_url = description.origin + path;
  view.on_load_finished = [](std::string_view address) { std::cerr << "page loaded: " << address << std::endl; };
  view.on_context_menu = [](const std::vector<std::string>& items) {
    std::string line;
    for (const std::string& item : items) line += (line.empty() ? "" : ", ") + item;
    std::cerr << "context menu: " << (line.empty() ? "none" : line) << std::endl;
  };

  // WebKitWebDriver starts the browser with its inspector server address set.
  view.automation = std::getenv("WEBKIT_INSPECTOR_SERVER") != nullptr;
  view.automation_name = description.product_name;
  view.automation_version[0] = static_cast<int>(description.version.major);
  view.automation_version[1] = static_cast<int>(description.version.minor);
  view.automation_version[2] = static_cast<int>(description.version.patch);

  // The account service address the page was built with is replaced in
  // its scripts, so a test points the page at a service of its own.
  const char* built_backend = std::getenv("RULMON_TEST_BACKEND_BUILT");
  const char* test_backend = std::getenv("RULMON_TEST_BACKEND_URL");
  // Replacement happens only when the built address is non-empty, since an empty search text would
  // match at every position.
  if (built_backend && *built_backend && test_backend) {
    view.on_request = [serve = std::move(view.on_request), from = std::string(built_backend),
                       to = std::string(test_backend)](std::string_view address) {
      auto response = serve(address);
      // A request the inner handler does not answer passes through unchanged.
      if (!response) return response;
      bool script = false;
      for (const auto& header : response->headers) script = script || is_type(header, "text/javascript");
      if (!script) return response;
      std::string body(response->body.begin(), response->body.end());
      // Each search resumes after the inserted text, so a replacement that contains the original
      // is not rescanned. With "a" replaced by "aa", "a" becomes "aa", and the next search starts
      // at 2.
      for (auto at = body.find(from); at != std::string::npos; at = body.find(from, at + to.size())) {
        body.replace(at, from.size(), to);
      }
      response->body.assign(body.begin(), body.end());
      return response;
    };
  }

  view.on_navigation = [rule = std::move(view.on_navigation),
                        driven = view.automation](const platform::Navigation& navigation) {
    // A driver session may open its own blank and data pages in the window.
    const bool allowed =
        (driven && (navigation.address.starts_with("about:") || navigation.address.starts_with("data:"))) || !rule ||
        rule(navigation);
    // Written after the rule decides, so any "opener:" line the rule caused comes first.
    std::cerr << "navigation " << (allowed ? "allowed: " : "refused: ") << shown(navigation.address) << std::endl;
    return allowed;
  };
}

}  // namespace rulmon::test_build
