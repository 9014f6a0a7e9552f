// The web-view shell on Linux: GTK 3 windows with WebKitGTK 4.1 web views.
#include <gtk/gtk.h>
#include <libsoup/soup.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <exception>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

#include "platform/webview.h"

namespace rulmon::platform {
namespace {

// Drops one GObject reference, so std::unique_ptr can hold a reference returned by a GLib
// constructor. Null is skipped.
struct GObjectDeleter {
  void operator()(gpointer p) const {
    if (p) g_object_unref(p);
  }
};
template <typename T>
using GRef = std::unique_ptr<T, GObjectDeleter>;

// GDK gives geometry in logical pixels, and multiplying by the integer scale gives device pixels.
// For example, a 1920×1080 monitor at scale 2 is described as 3840×2160, with its position doubled
// too. A missing model name becomes an empty text.
Monitor describe(GdkMonitor* monitor) {
  GdkRectangle g;
  gdk_monitor_get_geometry(monitor, &g);
  int scale = gdk_monitor_get_scale_factor(monitor);
  Monitor m;
  const char* model = gdk_monitor_get_model(monitor);
  m.name = model ? model : "";
  m.scale_factor = scale;
  m.size = {static_cast<std::uint32_t>(g.width * scale), static_cast<std::uint32_t>(g.height * scale)};
  m.position = {g.x * scale, g.y * scale};
  return m;
}

// Whether GL can only be Mesa's software rasteriser: the machine has no GPU
// render node. Painting through it compiles shaders for every new kind of
// paint and about doubles the time to the first frame.
bool software_gl_only() {
  // With the error-code overload, a missing or unreadable /dev/dri yields no entries, so such a
  // machine counts as software-only.
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
    if (entry.path().filename().string().starts_with("renderD")) return false;
  }
  return true;
}

// The web view's profile holds the page's storage, a signed-in session's
// tokens with it: only its user may enter it. Made so before the web view
// writes there, and again where an older start left it open to others; the
// folders above it keep their modes.
void make_private(const std::filesystem::path& folder) {
  namespace fs = std::filesystem;
  // Errors are collected and ignored, so a folder that cannot be made or restricted is still
  // handed to the web view. The mode is set to owner read, write and search only (0700), and only
  // when it differs, so an already private folder is left untouched.
  std::error_code error;
  fs::create_directories(folder, error);
  const fs::file_status status = fs::status(folder, error);
  if (fs::is_directory(status) && status.permissions() != fs::perms::owner_all) {
    fs::permissions(folder, fs::perms::owner_all, error);
  }
}

// Why no window could be opened: the display the environment names (both
// when it names two, as GTK tries each), or the question of which one when
// it names none.
std::string display_failure() {
  // When exactly one variable is set, appending both names prints just that one because the other
  // is empty. For example, only DISPLAY=:0 gives "cannot open the display :0 for the window".
  const char* wayland = g_getenv("WAYLAND_DISPLAY");
  const char* x11 = g_getenv("DISPLAY");
  const std::string wayland_name = wayland ? wayland : "", x11_name = x11 ? x11 : "";
  if (!wayland_name.empty() && !x11_name.empty()) {
    return "cannot open the display WAYLAND_DISPLAY=" + wayland_name + " or DISPLAY=" + x11_name + " for the window";
  }
  if (!wayland_name.empty() || !x11_name.empty()) {
    return "cannot open the display " + wayland_name + x11_name + " for the window";
  }
  return "cannot open a display for the window (is DISPLAY or WAYLAND_DISPLAY set?)";
}

class GtkShell;

// One top-level GTK window holding one WebKit view, with its own web context, profile, content
// scheme handler and script channel. Queries read GTK state on demand and convert logical to
// device pixels. GTK and WebKit signals arrive in static callbacks that receive this object as
// user data, report through emit, and route any exception to the shell's fail. GTK owns the
// widget. on_destroy clears window_ and view_, after which the handlers that check them return
// early.
class GtkWindowImpl final : public Window {
 public:
  GtkWindowImpl(GtkShell& shell, const WindowDefinition& options, const Icon& icon, WebViewOptions view);
  ~GtkWindowImpl() override;

  const std::string& label() const override { return label_; }

  // GTK's scale is an integer, returned here as a double.
  double scale_factor() const override { return gtk_widget_get_scale_factor(GTK_WIDGET(window_)); }
  Position inner_position() const override {
    int x = 0, y = 0;
    // Before the window is realized there is no GdkWindow, and the position stays (0, 0).
    if (GdkWindow* w = gtk_widget_get_window(GTK_WIDGET(window_))) gdk_window_get_origin(w, &x, &y);
    return physical(x, y);
  }
  // Once realized, the frame extents include the decorations. Before that, GTK's own window
  // position is used.
  Position outer_position() const override {
    int x = 0, y = 0;
    if (GdkWindow* w = gtk_widget_get_window(GTK_WIDGET(window_))) {
      GdkRectangle frame;
      gdk_window_get_frame_extents(w, &frame);
      x = frame.x;
      y = frame.y;
    } else {
      gtk_window_get_position(window_, &x, &y);
    }
    return physical(x, y);
  }
  Size inner_size() const override {
    int w = 0, h = 0;
    // The client area in logical pixels, converted to device pixels.
    gtk_window_get_size(window_, &w, &h);
    return physical_size(w, h);
  }
  Size outer_size() const override {
    // Falls back to the inner size until the window is realized and has a frame.
    if (GdkWindow* w = gtk_widget_get_window(GTK_WIDGET(window_))) {
      GdkRectangle frame;
      gdk_window_get_frame_extents(w, &frame);
      return physical_size(frame.width, frame.height);
    }
    return inner_size();
  }
  // Reads the remembered request rather than asking GDK; see set_fullscreen and on_window_state.
  bool is_fullscreen() const override { return fullscreen_; }
  // state_ is kept current by on_window_state and starts with no flags set.
  bool is_minimized() const override { return state_ & GDK_WINDOW_STATE_ICONIFIED; }
  bool is_maximized() const override { return gtk_window_is_maximized(window_); }
  bool is_focused() const override { return gtk_window_is_active(window_); }
  bool is_decorated() const override { return gtk_window_get_decorated(window_); }
  bool is_resizable() const override { return gtk_window_get_resizable(window_); }
  // A window that cannot be resized counts as not maximizable, whatever the definition said.
  bool is_maximizable() const override { return maximizable_ && gtk_window_get_resizable(window_); }
  bool is_minimizable() const override { return minimizable_; }
  bool is_closable() const override { return gtk_window_get_deletable(window_); }
  bool is_visible() const override { return gtk_widget_get_visible(GTK_WIDGET(window_)); }
  std::string title() const override {
    const char* t = gtk_window_get_title(window_);
    return t ? t : "";
  }
  std::optional<Monitor> current_monitor() const override {
    GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(window_));
    GdkWindow* w = gtk_widget_get_window(GTK_WIDGET(window_));
    // Before realization there is no window to locate, so the primary monitor is used. Either
    // lookup can yield none.
    GdkMonitor* m = w ? gdk_display_get_monitor_at_window(display, w) : gdk_display_get_primary_monitor(display);
    if (!m) return std::nullopt;
    return describe(m);
  }
  std::optional<Monitor> primary_monitor() const override {
    GdkMonitor* m = gdk_display_get_primary_monitor(gtk_widget_get_display(GTK_WIDGET(window_)));
    if (!m) return std::nullopt;
    return describe(m);
  }
  std::vector<Monitor> available_monitors() const override {
    GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(window_));
    std::vector<Monitor> out;
    for (int i = 0, n = gdk_display_get_n_monitors(display); i < n; ++i) {
      out.push_back(describe(gdk_display_get_monitor(display, i)));
    }
    return out;
  }
  Theme theme() const override { return dark_theme() ? Theme::dark : Theme::light; }
  bool dark_theme() const {
    GtkSettings* settings = gtk_settings_get_default();
    gboolean prefer_dark = FALSE;
    gchar* theme = nullptr;
    g_object_get(settings, "gtk-application-prefer-dark-theme", &prefer_dark, "gtk-theme-name", &theme, nullptr);
    // Dark when the preference flag is on or the theme name ends in "-dark", as in "Adwaita-dark".
    // The name returned by g_object_get is owned here and freed below.
    bool dark = prefer_dark || (theme && g_str_has_suffix(theme, "-dark"));
    g_free(theme);
    return dark;
  }

  void set_fullscreen(bool on) override {
    // Remember the request: the window manager confirms it later, and a query
    // right after the request must already see the new state.
    fullscreen_ = on;
    if (on) {
      gtk_window_fullscreen(window_);
    } else {
      gtk_window_unfullscreen(window_);
    }
  }
  void maximize() override { gtk_window_maximize(window_); }

  // Runs without a callback, so the result and any script error are discarded.
  void evaluate_script(const std::string& script) override {
    webkit_web_view_evaluate_javascript(view_, script.c_str(), static_cast<gssize>(script.size()), nullptr, nullptr,
                                        nullptr, nullptr, nullptr);
  }
  std::string current_address() const override {
    const char* uri = webkit_web_view_get_uri(view_);
    return uri ? uri : "";
  }

 private:
  // For example, at scale 2 the logical point (100, 50) becomes (200, 100).
  Position physical(int x, int y) const {
    int s = gtk_widget_get_scale_factor(GTK_WIDGET(window_));
    return {x * s, y * s};
  }
  Size physical_size(int w, int h) const {
    int s = gtk_widget_get_scale_factor(GTK_WIDGET(window_));
    // Negative products clamp to 0 before the unsigned conversion.
    return {static_cast<std::uint32_t>(std::max(0, w * s)), static_cast<std::uint32_t>(std::max(0, h * s))};
  }

  static void on_scheme_request(WebKitURISchemeRequest* request, gpointer self);
  static void on_message(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer self);
  static gboolean on_window_state(GtkWidget*, GdkEventWindowState* event, gpointer self);
  static gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                   gpointer self);
  static gboolean on_context_menu(WebKitWebView*, WebKitContextMenu* menu, GdkEvent*, WebKitHitTestResult*,
                                  gpointer self);
  static void on_destroy(GtkWidget*, gpointer self);
  static void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer self);
  static void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer self);
  static gboolean on_configure(GtkWidget*, GdkEventConfigure*, gpointer self);
  static gboolean on_focus(GtkWidget*, GdkEventFocus* event, gpointer self);
  static void on_scale(GObject*, GParamSpec*, gpointer self);
  static void on_theme(GObject*, GParamSpec*, gpointer self);

  void emit(std::string_view name, const std::string& payload);

  // Showing the window on the page's first frame (WebViewOptions::show_limit).
  void hold_until_page_ready(bool focus);
  static void on_page_ready(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer self);
  static gboolean on_show_limit(gpointer self);
  void show_now();

  GtkShell& shell_;
  std::string label_;
  // Holds the callbacks that the static handlers call for the window's whole life.
  WebViewOptions view_options_;
  bool maximizable_, minimizable_;
  bool fullscreen_ = false;
  GdkWindowState state_ = GdkWindowState(0);
  // Copy of view_options_.on_window_event taken in the constructor. When empty, events are
  // dropped.
  std::function<void(std::string_view, std::string_view)> on_event_;
  // The last size and position emitted by on_configure, compared against to suppress repeats.
  Size last_size_;
  Position last_position_;
  // The theme at construction, so on_theme emits only real changes.
  bool last_dark_ = false;
  GtkWindow* window_ = nullptr;    // owned by GTK until destroyed
  WebKitWebView* view_ = nullptr;  // child of window_
  // Released after the destructor body has destroyed the window, so the view goes before its
  // context and content manager.
  GRef<WebKitWebContext> context_;
  GRef<WebKitUserContentManager> content_manager_;
  // show_pending_ is true from hold_until_page_ready until show_now has shown the window once.
  bool show_pending_ = false, focus_on_show_ = false;
  // Id of the show_limit timeout, or 0 when none is pending.
  guint show_timer_ = 0;
  // CSS that carries the page's background colour onto the window; set by on_page_ready.
  GRef<GtkCssProvider> page_background_;
};

// Owns the windows and a task queue that any thread fills through post and the main loop empties
// through drain. run blocks in gtk_main until the last window is destroyed or fail quits the loop.
// It then closes the queue and rethrows the first stored failure.
class GtkShell final : public Shell {
 public:
  GtkShell() {
    // Without a GPU the web process paints on the processor rather than through
    // the software GL; set before any web process starts, and only when the
    // user has not chosen.
    if (software_gl_only()) g_setenv("WEBKIT_SKIA_ENABLE_CPU_RENDERING", "1", FALSE);
    // Fails without a usable display, and the message from display_failure names the display that
    // was tried.
    if (!gtk_init_check(nullptr, nullptr)) {
      throw PlatformError(display_failure());
    }
  }

  // The shell owns the window. The returned reference stays valid until the window is destroyed
  // and parked in closed_.
  Window& create_window(const WindowDefinition& window, const Icon& icon, WebViewOptions view) override {
    windows_.push_back(std::make_unique<GtkWindowImpl>(*this, window, icon, std::move(view)));
    return *windows_.back();
  }

  // Returns the first window whose label matches, or nullptr when none does.
  Window* find_window(std::string_view label) override {
    for (auto& w : windows_) {
      if (w->label() == label) return w.get();
    }
    return nullptr;
  }

  // May be called from any thread. Only the first post after a drain schedules an idle source;
  // later posts just queue behind it. Returns false once run has finished, since no task would
  // ever run.
  bool post(std::function<void()> task) override {
    std::lock_guard lock(queue_mutex_);
    if (closed_loop_) return false;
    queue_.push_back(std::move(task));
    if (!drain_scheduled_) {
      drain_scheduled_ = true;
      g_idle_add_full(G_PRIORITY_DEFAULT, &GtkShell::drain, this, nullptr);
    }
    return true;
  }

  void exit_process(int code) override {
    // Flushes the C streams, then ends the process without running destructors or atexit handlers.
    std::fflush(nullptr);
    std::_Exit(code);
  }

  // A handler failed inside a GTK callback, where no exception may pass:
  // stop the loop and let run() report it.
  void fail(std::exception_ptr error) {
    // Keeps only the first failure. Quitting is skipped when no loop is running, and run still
    // rethrows the failure.
    if (!failure_) failure_ = error;
    if (gtk_main_level() > 0) gtk_main_quit();
  }

  int run() override {
    // With no windows, nothing could end the loop, so it is not entered.
    if (!windows_.empty()) gtk_main();
    // Tasks that can no longer run are destroyed, so whoever waits on them fails.
    std::deque<std::function<void()>> dropped;
    {
      std::lock_guard lock(queue_mutex_);
      closed_loop_ = true;
      dropped.swap(queue_);
    }
    // Failures stored by fail propagate from here, outside any GTK callback.
    if (failure_) std::rethrow_exception(failure_);
    return 0;
  }

  void window_destroyed(GtkWindowImpl* window) {
    // Keep the object until the loop is idle: GTK is still inside its signal.
    auto it = std::find_if(windows_.begin(), windows_.end(), [&](auto& w) { return w.get() == window; });
    if (it == windows_.end()) return;
    closed_.push_back(std::move(*it));
    windows_.erase(it);
    // The last window closing ends the loop, and run returns.
    if (windows_.empty() && gtk_main_level() > 0) gtk_main_quit();
  }

 private:
  // Takes one task at a time under the lock and runs it unlocked, so a task may post further
  // tasks, which this same pass picks up. The flag is cleared only under the lock with the queue
  // empty, so a concurrent post either lands in this pass or schedules a new source.
  static gboolean drain(gpointer data) {
    auto* self = static_cast<GtkShell*>(data);
    for (;;) {
      std::function<void()> task;
      {
        std::lock_guard lock(self->queue_mutex_);
        if (self->queue_.empty()) {
          self->drain_scheduled_ = false;
          return G_SOURCE_REMOVE;
        }
        task = std::move(self->queue_.front());
        self->queue_.pop_front();
      }
      try {
        task();
      } catch (...) {
        // A throwing task asks the loop to quit, but the tasks still queued run in this same pass.
        self->fail(std::current_exception());
      }
    }
  }

  // Live windows. closed_ keeps destroyed windows alive past their destroy signal.
  std::vector<std::unique_ptr<GtkWindowImpl>> windows_;
  std::vector<std::unique_ptr<GtkWindowImpl>> closed_;
  std::mutex queue_mutex_;
  std::deque<std::function<void()>> queue_;
  // True from scheduling an idle drain until that drain finds the queue empty.
  bool drain_scheduled_ = false;
  // Set by run after the loop ends; post refuses tasks from then on.
  bool closed_loop_ = false;
  std::exception_ptr failure_;
};

// Builds the context, the script channel and then the window, because the web view takes the
// context, content manager and settings at creation. The scheme is registered and marked secure
// and CORS-enabled before any load. The readiness hold is set up before load_uri so its script
// reaches the first page, and the window is shown at once only when no hold is pending.
GtkWindowImpl::GtkWindowImpl(GtkShell& shell, const WindowDefinition& options, const Icon& icon, WebViewOptions view)
    : shell_(shell),
      label_(options.label),
      view_options_(std::move(view)),
      maximizable_(options.maximizable),
      minimizable_(options.minimizable),
      on_event_(view_options_.on_window_event) {
  // Profile: a persistent folder keeps the page's local storage across runs.
  if (view_options_.data_dir) {
    // Restricted before WebKit writes anything. The cache goes in a "cache" folder inside the
    // profile.
    make_private(*view_options_.data_dir);
    std::string data = view_options_.data_dir->string();
    std::string cache = (*view_options_.data_dir / "cache").string();
    GRef<WebKitWebsiteDataManager> manager(webkit_website_data_manager_new(
        "base-data-directory", data.c_str(), "base-cache-directory", cache.c_str(), nullptr));
    context_.reset(webkit_web_context_new_with_website_data_manager(manager.get()));
  } else {
    context_.reset(webkit_web_context_new());
  }

  // Automation stays off unless asked for. When it is on, each session is described in
  // on_automation_started.
  if (view_options_.automation) {
    webkit_web_context_set_automation_allowed(context_.get(), TRUE);
    g_signal_connect(context_.get(), "automation-started", G_CALLBACK(&GtkWindowImpl::on_automation_started), this);
  }

  const std::string& scheme = view_options_.scheme;
  // Every request for the scheme from this context lands in on_scheme_request on this window.
  webkit_web_context_register_uri_scheme(context_.get(), scheme.c_str(), &GtkWindowImpl::on_scheme_request, this,
                                         nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context_.get());
  webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());

  content_manager_.reset(webkit_user_content_manager_new());
  // Only pages under the given scope get the scripts; with none given, no page does.
  const std::string allowed_pattern = view_options_.user_script_scope + "*";
  const char* allow_list[] = {allowed_pattern.c_str(), nullptr};
  auto add_script = [&](const char* source) {
    // Top frame only and at document start, so frames never get the scripts and the page's own
    // scripts run after them.
    WebKitUserScript* script = webkit_user_script_new(source, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow_list, nullptr);
    webkit_user_content_manager_add_script(content_manager_.get(), script);
    // The manager keeps its own reference once the script is added.
    webkit_user_script_unref(script);
  };
  for (const auto& s : view_options_.user_scripts) add_script(s.c_str());
  const std::string& channel = view_options_.message_channel;
  // The detailed signal name makes only messages on this channel reach on_message.
  std::string signal = "script-message-received::" + channel;
  g_signal_connect(content_manager_.get(), signal.c_str(), G_CALLBACK(&GtkWindowImpl::on_message), this);
  // A page without the channel could not reach the bridge, so a failed registration aborts
  // construction.
  if (!webkit_user_content_manager_register_script_message_handler(content_manager_.get(), channel.c_str())) {
    throw PlatformError("cannot register the page's message channel");
  }

  WebKitSettings* settings = webkit_settings_new();
  // Page console messages go to the process's output, the only place a
  // windowed program's diagnostics can be read.
  webkit_settings_set_enable_write_console_messages_to_stdout(settings, TRUE);

  window_ = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  gtk_window_set_title(window_, options.title.c_str());
  // The default size is a request in logical pixels. Maximizing or full screen below overrides it.
  gtk_window_set_default_size(window_, options.inner_width, options.inner_height);
  gtk_window_set_resizable(window_, options.resizable);
  gtk_window_set_decorated(window_, options.decorated);
  gtk_window_set_deletable(window_, options.closable);
  // Icons whose byte count does not equal size × size × 4 are skipped; for example, size 16 needs
  // exactly 1024 bytes. The row stride is size × 4 for tightly packed RGBA rows.
  if (!icon.rgba.empty() && icon.rgba.size() == static_cast<std::size_t>(icon.size) * icon.size * 4) {
    // The window keeps the icon for its whole life; the caller's pixels need not.
    GBytes* bytes = g_bytes_new(icon.rgba.data(), icon.rgba.size());
    GRef<GdkPixbuf> pixbuf(
        gdk_pixbuf_new_from_bytes(bytes, GDK_COLORSPACE_RGB, TRUE, 8, icon.size, icon.size, icon.size * 4));
    g_bytes_unref(bytes);
    gtk_window_set_icon(window_, pixbuf.get());
  }

  // The context, content manager and settings are passed as construct properties in the one
  // creation call.
  view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context_.get(), "user-content-manager",
                                       content_manager_.get(), "settings", settings, "is-controlled-by-automation",
                                       view_options_.automation ? TRUE : FALSE, nullptr));
  if (view_options_.automation) {
    // A driver ends its session by closing the view; close the window with it.
    g_signal_connect(view_, "close",
                     G_CALLBACK(+[](WebKitWebView*, gpointer window) { gtk_widget_destroy(GTK_WIDGET(window)); }),
                     window_);
  }
  // The view holds its own reference to the settings.
  g_object_unref(settings);
  // Navigation decisions, load completion and context menus all go through this window's handlers.
  g_signal_connect(view_, "decide-policy", G_CALLBACK(&GtkWindowImpl::on_decide_policy), this);
  g_signal_connect(view_, "load-changed", G_CALLBACK(&GtkWindowImpl::on_load_changed), this);
  g_signal_connect(view_, "context-menu", G_CALLBACK(&GtkWindowImpl::on_context_menu), this);
  gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));

  // window-state tracks minimized and full-screen state, and destroy hands the object back to the
  // shell. Configure, focus and scale feed the window events.
  g_signal_connect(window_, "window-state-event", G_CALLBACK(&GtkWindowImpl::on_window_state), this);
  g_signal_connect(window_, "destroy", G_CALLBACK(&GtkWindowImpl::on_destroy), this);
  g_signal_connect(window_, "configure-event", G_CALLBACK(&GtkWindowImpl::on_configure), this);
  g_signal_connect(window_, "focus-in-event", G_CALLBACK(&GtkWindowImpl::on_focus), this);
  g_signal_connect(window_, "focus-out-event", G_CALLBACK(&GtkWindowImpl::on_focus), this);
  g_signal_connect(window_, "notify::scale-factor", G_CALLBACK(&GtkWindowImpl::on_scale), this);
  // Read before the watch starts, so the first change is measured against the starting theme.
  last_dark_ = dark_theme();
  GtkSettings* gtk_settings = gtk_settings_get_default();
  // The settings object is shared and outlives the window, so the destructor disconnects these
  // handlers.
  g_signal_connect(gtk_settings, "notify::gtk-theme-name", G_CALLBACK(&GtkWindowImpl::on_theme), this);
  g_signal_connect(gtk_settings, "notify::gtk-application-prefer-dark-theme", G_CALLBACK(&GtkWindowImpl::on_theme),
                   this);

  // Both are requested before the window is shown. set_fullscreen also records the request for
  // is_fullscreen.
  if (options.maximized) gtk_window_maximize(window_);
  if (options.fullscreen) set_fullscreen(true);
  // A show_limit of zero or less disables the hold, and the window is shown at once below.
  if (options.visible && view_options_.show_limit.count() > 0) hold_until_page_ready(options.focused);
  webkit_web_view_load_uri(view_, view_options_.start_url.c_str());
  if (options.visible && !show_pending_) {
    gtk_widget_show_all(GTK_WIDGET(window_));
    if (options.focused) gtk_window_present(window_);
  }
}

// A hidden web view neither paints nor runs animation frames, so the window
// cannot wait for the page's first paint itself: it waits until the page's
// document has been parsed (its start scripts have set its theme and drawn
// what its first frame shows), takes the page's background colour in place of
// the toolkit's (seen only where the view has not drawn yet: the first few
// frames after showing), and shows then. A page that does not get the script
// (another origin) shows when it has loaded.
constexpr char kPageReadyChannel[] = "rulmonPageReady";
// Runs once on DOMContentLoaded. It takes the root element's computed background and falls back to
// the body's when that is empty, "transparent" or an rgba with zero alpha. It then posts that
// colour, or an empty text when both are clear. The handler name used here must stay equal to
// kPageReadyChannel.
constexpr char kPageReadyScript[] = R"js(document.addEventListener('DOMContentLoaded', () => {
  const colour = (element) => (element ? getComputedStyle(element).backgroundColor : '');
  const clear = (text) => !text || text === 'transparent' || /^rgba\(.*,\s*0\)$/.test(text);
  let background = colour(document.documentElement);
  if (clear(background)) background = colour(document.body);
  window.webkit.messageHandlers.rulmonPageReady.postMessage(clear(background) ? '' : background);
}, { once: true });)js";

// Adds the readiness script under the same scope as the bridge scripts, plus a timeout of
// show_limit milliseconds (3000 from the host). Whichever comes first of the page's message, the
// timeout or load completion shows the window; show_now then makes the later ones do nothing.
void GtkWindowImpl::hold_until_page_ready(bool focus) {
  show_pending_ = true;
  focus_on_show_ = focus;
  const std::string allowed_pattern = view_options_.user_script_scope + "*";
  const char* allow_list[] = {allowed_pattern.c_str(), nullptr};
  WebKitUserScript* script = webkit_user_script_new(kPageReadyScript, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                    WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow_list, nullptr);
  webkit_user_content_manager_add_script(content_manager_.get(), script);
  webkit_user_script_unref(script);
  std::string signal = std::string("script-message-received::") + kPageReadyChannel;
  g_signal_connect(content_manager_.get(), signal.c_str(), G_CALLBACK(&GtkWindowImpl::on_page_ready), this);
  webkit_user_content_manager_register_script_message_handler(content_manager_.get(), kPageReadyChannel);
  const auto limit = static_cast<guint>(view_options_.show_limit.count());
  show_timer_ = g_timeout_add(limit, &GtkWindowImpl::on_show_limit, this);
}

// Only a string that GDK parses as a colour with non-zero alpha restyles the window. An empty or
// unparsable text just shows it.
void GtkWindowImpl::on_page_ready(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer data) {
  auto* self = static_cast<GtkWindowImpl*>(data);
  if (!self->show_pending_ || !self->window_) return;
  JSCValue* value = webkit_javascript_result_get_js_value(result);
  gchar* text = jsc_value_is_string(value) ? jsc_value_to_string(value) : nullptr;
  GdkRGBA colour;
  if (text && gdk_rgba_parse(&colour, text) && colour.alpha > 0) {
    // Written back from the parsed value: no page text reaches the style sheet.
    gchar* css_colour = gdk_rgba_to_string(&colour);
    const std::string css = std::string("window { background-color: ") + css_colour + "; background-image: none; }";
    g_free(css_colour);
    // Application priority puts this rule above the theme's window background.
    self->page_background_.reset(gtk_css_provider_new());
    if (gtk_css_provider_load_from_data(self->page_background_.get(), css.c_str(), -1, nullptr)) {
      gtk_style_context_add_provider(gtk_widget_get_style_context(GTK_WIDGET(self->window_)),
                                     GTK_STYLE_PROVIDER(self->page_background_.get()),
                                     GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    }
  }
  g_free(text);
  self->show_now();
}

// The id is cleared first: returning G_SOURCE_REMOVE already removes this source, so show_now must
// not remove it again.
gboolean GtkWindowImpl::on_show_limit(gpointer data) {
  auto* self = static_cast<GtkWindowImpl*>(data);
  self->show_timer_ = 0;
  self->show_now();
  return G_SOURCE_REMOVE;
}

// Does nothing once the window is shown or destroyed. It cancels a still pending timeout so that
// it cannot fire later.
void GtkWindowImpl::show_now() {
  if (!show_pending_ || !window_) return;
  show_pending_ = false;
  if (show_timer_ != 0) {
    g_source_remove(show_timer_);
    show_timer_ = 0;
  }
  gtk_widget_show_all(GTK_WIDGET(window_));
  if (focus_on_show_) gtk_window_present(window_);
}

// Reached when the shell drops this window. If GTK has not yet destroyed the widget, the handlers
// are disconnected first so on_destroy cannot call back into this object mid-destruction, and then
// the widget is destroyed. The global settings handlers are always removed because that object
// lives on.
GtkWindowImpl::~GtkWindowImpl() {
  if (show_timer_ != 0) g_source_remove(show_timer_);
  g_signal_handlers_disconnect_by_data(gtk_settings_get_default(), this);
  if (window_) {
    g_signal_handlers_disconnect_by_data(window_, this);
    gtk_widget_destroy(GTK_WIDGET(window_));
  }
}

// An exception from the handler is stored on the shell, and the request is then answered as not
// found, like a missing file.
void GtkWindowImpl::on_scheme_request(WebKitURISchemeRequest* request, gpointer data) {
  auto* self = static_cast<GtkWindowImpl*>(data);
  std::optional<SchemeResponse> answer;
  try {
    answer = self->view_options_.on_request(webkit_uri_scheme_request_get_uri(request));
  } catch (...) {
    self->shell_.fail(std::current_exception());
  }
  if (!answer) {
    GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "not found");
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
    return;
  }

  // The body moves into the stream without a copy.
  auto* body = new std::vector<std::uint8_t>(std::move(answer->body));
  // The free function deletes the vector when the last GBytes reference goes; the stream holds one
  // until WebKit has read the body.
  GBytes* bytes = g_bytes_new_with_free_func(
      body->data(), body->size(), [](gpointer p) { delete static_cast<std::vector<std::uint8_t>*>(p); }, body);
  // The length is read before the local reference is dropped.
  gsize length = g_bytes_get_size(bytes);
  GRef<GInputStream> stream(g_memory_input_stream_new_from_bytes(bytes));
  g_bytes_unref(bytes);

  GRef<WebKitURISchemeResponse> response(webkit_uri_scheme_response_new(stream.get(), static_cast<gint64>(length)));
  webkit_uri_scheme_response_set_status(response.get(), answer->status, answer->reason.c_str());
  // WebKit reads the type from both places: without the call the page sees
  // no header, without the header line WebKit guesses the type.
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  // Names are matched without regard to case to find the content type. Every header, that one
  // included, is still appended.
  for (const auto& [name, value] : answer->headers) {
    if (g_ascii_strcasecmp(name.c_str(), "Content-Type") == 0) {
      webkit_uri_scheme_response_set_content_type(response.get(), value.c_str());
    }
    soup_message_headers_append(headers, name.c_str(), value.c_str());
  }
  webkit_uri_scheme_response_set_http_headers(response.get(), headers);
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

// Non-string messages are dropped silently. A string message is passed on with the origin of the
// page shown at that moment, so the receiver can check where it came from.
void GtkWindowImpl::on_message(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer data) {
  auto* self = static_cast<GtkWindowImpl*>(data);
  JSCValue* value = webkit_javascript_result_get_js_value(result);
  if (!jsc_value_is_string(value)) return;  // the channel carries texts only
  gchar* text = jsc_value_to_string(value);
  std::string message = text ? text : "";
  g_free(text);

  // The origin of what the view shows now, as WebKit itself computes it.
  std::string origin;
  // With no current address, the origin is passed as an empty text.
  if (const char* uri = webkit_web_view_get_uri(self->view_)) {
    WebKitSecurityOrigin* o = webkit_security_origin_new_for_uri(uri);
    gchar* s = webkit_security_origin_to_string(o);
    origin = s ? s : "";
    g_free(s);
    webkit_security_origin_unref(o);
  }
  try {
    if (self->view_options_.on_message) self->view_options_.on_message(message, origin);
  } catch (...) {
    self->shell_.fail(std::current_exception());
  }
}

// fullscreen_ follows GDK only when this event changes the full-screen flag. An unrelated state
// change thus leaves a request that the window manager has not yet confirmed in place. Returning
// FALSE lets GTK's default handling run.
gboolean GtkWindowImpl::on_window_state(GtkWidget*, GdkEventWindowState* event, gpointer data) {
  auto* self = static_cast<GtkWindowImpl*>(data);
  self->state_ = event->new_window_state;
  if (event->changed_mask & GDK_WINDOW_STATE_FULLSCREEN) {
    self->fullscreen_ = event->new_window_state & GDK_WINDOW_STATE_FULLSCREEN;
  }
  return FALSE;
}

gboolean GtkWindowImpl::on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                         gpointer data) {
  auto* self = static_cast<GtkWindowImpl*>(data);
  // Responses and new-window decisions keep WebKit's default handling, as does every decision when
  // no rule is set.
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION || !self->view_options_.on_navigation) return FALSE;
  WebKitNavigationAction* action =
      webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  // WebKit does not say which frame navigates: a frame, an object or a
  // script loading an address is told apart from a followed link by the
  // navigation's type.
  Navigation navigation;
  navigation.address = uri ? uri : "";
  navigation.link = webkit_navigation_action_get_navigation_type(action) == WEBKIT_NAVIGATION_TYPE_LINK_CLICKED;
  navigation.user_gesture = webkit_navigation_action_is_user_gesture(action);
  // A rule that throws refuses the navigation and stops the loop through the shell.
  bool allowed = false;
  try {
    allowed = self->view_options_.on_navigation(navigation);
  } catch (...) {
    self->shell_.fail(std::current_exception());
  }
  // FALSE lets WebKit proceed. After ignore, TRUE marks the decision as handled.
  if (allowed) return FALSE;
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

// The web view's own menu offers browser items that cannot work in this
// program (new windows, downloads, saving, history): only copying, and
// editing in a text field, are kept.
gboolean GtkWindowImpl::on_context_menu(WebKitWebView*, WebKitContextMenu* menu, GdkEvent*, WebKitHitTestResult*,
                                        gpointer data) {
  auto* self = static_cast<GtkWindowImpl*>(data);
  auto kept_name = [](WebKitContextMenuAction action) -> const char* {
    switch (action) {
      case WEBKIT_CONTEXT_MENU_ACTION_COPY:
        return "copy";
      case WEBKIT_CONTEXT_MENU_ACTION_COPY_LINK_TO_CLIPBOARD:
        return "copy-link";
      case WEBKIT_CONTEXT_MENU_ACTION_COPY_IMAGE_TO_CLIPBOARD:
        return "copy-image";
      case WEBKIT_CONTEXT_MENU_ACTION_CUT:
        return "cut";
      case WEBKIT_CONTEXT_MENU_ACTION_PASTE:
        return "paste";
      case WEBKIT_CONTEXT_MENU_ACTION_PASTE_AS_PLAIN_TEXT:
        return "paste-as-plain-text";
      case WEBKIT_CONTEXT_MENU_ACTION_DELETE:
        return "delete";
      case WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL:
        return "select-all";
      default:
        return nullptr;  // separators too: the kept items need none
    }
  };
  std::vector<std::string> offered;
  // next is read before removal, because removing an entry unlinks its list node.
  for (GList* item = webkit_context_menu_get_items(menu); item;) {
    GList* next = item->next;
    auto* entry = static_cast<WebKitContextMenuItem*>(item->data);
    if (const char* name = kept_name(webkit_context_menu_item_get_stock_action(entry))) {
      offered.emplace_back(name);
    } else {
      webkit_context_menu_remove(menu, entry);
    }
    item = next;
  }
  // The hook receives the kept names in menu order, and it is called even when none are left.
  if (self->view_options_.on_context_menu) {
    try {
      self->view_options_.on_context_menu(offered);
    } catch (...) {
      self->shell_.fail(std::current_exception());
    }
  }
  // TRUE shows no menu at all, rather than an empty one.
  return offered.empty() ? TRUE : FALSE;
}

// Only the finished stage is acted on. The load callback gets the view's address at that point, or
// an empty text.
void GtkWindowImpl::on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
  auto* self = static_cast<GtkWindowImpl*>(data);
  if (event != WEBKIT_LOAD_FINISHED) return;
  // A page that never reported ready (another origin) still shows once loaded.
  self->show_now();
  if (!self->view_options_.on_load_finished) return;
  const char* uri = webkit_web_view_get_uri(view);
  self->view_options_.on_load_finished(uri ? uri : "");
}

// Describes the program to the driver by the configured name and the three numbers in
// automation_version.
void GtkWindowImpl::on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer data) {
  auto* self = static_cast<GtkWindowImpl*>(data);
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, self->view_options_.automation_name.c_str());
  const int* v = self->view_options_.automation_version;
  webkit_application_info_set_version(info, v[0], v[1], v[2]);
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  // The session drives the one existing view rather than opening new ones.
  g_signal_connect(session, "create-web-view", G_CALLBACK(+[](WebKitAutomationSession*, gpointer window) {
                     auto* w = static_cast<GtkWindowImpl*>(window);
                     return w->view_;
                   }),
                   self);
}

// The single path for window events. Without a handler nothing is sent, and a throwing handler
// stops the loop instead of unwinding into GTK.
void GtkWindowImpl::emit(std::string_view name, const std::string& payload) {
  if (!on_event_) return;
  try {
    on_event_(name, payload);
  } catch (...) {
    shell_.fail(std::current_exception());
  }
}

// Called on every configure, but emits only on change: the size is the client area and the
// position is the frame's, both in device pixels. For example, an 800×600 window at scale 2 emits
// {"width":1600,"height":1200}.
gboolean GtkWindowImpl::on_configure(GtkWidget*, GdkEventConfigure*, gpointer data) {
  auto* self = static_cast<GtkWindowImpl*>(data);
  Size size = self->inner_size();
  Position position = self->outer_position();
  if (size.width != self->last_size_.width || size.height != self->last_size_.height) {
    self->last_size_ = size;
    self->emit("resize",
               "{\"width\":" + std::to_string(size.width) + ",\"height\":" + std::to_string(size.height) + "}");
  }
  if (position.x != self->last_position_.x || position.y != self->last_position_.y) {
    self->last_position_ = position;
    self->emit("move", "{\"x\":" + std::to_string(position.x) + ",\"y\":" + std::to_string(position.y) + "}");
  }
  return FALSE;
}

gboolean GtkWindowImpl::on_focus(GtkWidget*, GdkEventFocus* event, gpointer data) {
  // The payload is the JSON literal null, since focus changes carry no data.
  static_cast<GtkWindowImpl*>(data)->emit(event->in ? "focus" : "blur", "null");
  return FALSE;
}

// Emits even when the value has not changed, together with the client size at the new scale.
// std::to_string of the double writes six decimals, so the payload reads "scaleFactor":2.000000.
void GtkWindowImpl::on_scale(GObject*, GParamSpec*, gpointer data) {
  auto* self = static_cast<GtkWindowImpl*>(data);
  if (!self->window_) return;
  Size size = self->inner_size();
  self->emit("scale-change", "{\"scaleFactor\":" + std::to_string(self->scale_factor()) + ",\"size\":{\"width\":" +
                                 std::to_string(size.width) + ",\"height\":" + std::to_string(size.height) + "}}");
}

// Both watched settings fire this handler. last_dark_ collapses them, so a change that keeps the
// same darkness emits nothing. The payload is a JSON string, "dark" or "light".
void GtkWindowImpl::on_theme(GObject*, GParamSpec*, gpointer data) {
  auto* self = static_cast<GtkWindowImpl*>(data);
  if (!self->window_) return;
  bool dark = self->dark_theme();
  if (dark == self->last_dark_) return;
  self->last_dark_ = dark;
  self->emit("theme-changed", dark ? "\"dark\"" : "\"light\"");
}

// Clears window_ and view_ before telling the shell, so every later handler and the destructor see
// the window as gone. The shell then moves ownership into closed_, which keeps this object alive
// past the signal.
void GtkWindowImpl::on_destroy(GtkWidget*, gpointer data) {
  auto* self = static_cast<GtkWindowImpl*>(data);
  self->window_ = nullptr;
  self->view_ = nullptr;
  self->shell_.window_destroyed(self);
}

}  // namespace

// Throws PlatformError from GtkShell's constructor when no display can be opened.
std::unique_ptr<Shell> create_shell() { return std::make_unique<GtkShell>(); }

// GLib's user data folder with the application id appended. Returns nothing when GLib reports no
// folder, and the window then builds its context without a data manager of its own.
std::optional<std::filesystem::path> data_folder(std::string_view application_id) {
  const char* base = g_get_user_data_dir();
  if (!base || !*base) return std::nullopt;
  return std::filesystem::path(base) / std::string(application_id);
}

}  // namespace rulmon::platform
