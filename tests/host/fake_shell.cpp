/*
 * Implements the recording window and the task-holding shell. The window's setters add their call
 * to `calls` before they may throw, so a test sees every attempt, including failed ones. Scripts
 * and posted tasks are kept under a mutex, so other threads can add them while the test drains
 * them on its own thread.
 */
#include "fake_shell.h"

#include <stdexcept>
#include <utility>

namespace rulmon::testing {

void FakeWindow::set_fullscreen(bool on) {
  calls.push_back(on ? "fullscreen on" : "fullscreen off");
  // A failing setter throws after recording the call and leaves `fullscreen` as it was.
  if (failing_setters || fail_fullscreen) throw std::runtime_error("webview not found: invalid label or it was closed");
  fullscreen = on;
}

void FakeWindow::maximize() {
  calls.push_back("maximize");
  if (failing_setters) throw std::runtime_error("webview not found: invalid label or it was closed");
  maximized = true;
}

void FakeWindow::evaluate_script(const std::string& script) {
  std::lock_guard lock(mutex_);
  scripts_.push_back(script);
}

std::vector<std::string> FakeWindow::take_scripts() {
  std::lock_guard lock(mutex_);
  // Hands back every script gathered so far and leaves the store empty for the next take.
  return std::exchange(scripts_, {});
}

platform::Window& FakeShell::create_window(const platform::WindowDefinition&, const platform::Icon&,
                                           platform::WebViewOptions) {
  throw std::logic_error("the fake shell opens no window");
}

platform::Window* FakeShell::find_window(std::string_view label) {
  return window && window->label() == label ? window : nullptr;
}

bool FakeShell::post(std::function<void()> task) {
  // In run mode the counter is never touched. Otherwise each post takes one off it, and the first
  // `failing_posts` posts fail. For example, at 2 with `refuse`, two posts return false and the
  // third is queued. The counter then keeps going below zero.
  if (mode != Mode::run && failing_posts.fetch_sub(1) > 0) {
    // With `refuse` the caller is told false; with `drop` it is told true, but the task is
    // discarded.
    return mode == Mode::drop;  // dropped: the task dies unrun
  }
  std::lock_guard lock(mutex_);
  tasks_.push_back(std::move(task));
  return true;
}

std::size_t FakeShell::run_tasks() {
  std::size_t ran = 0;
  for (;;) {
    std::function<void()> task;
    {
      std::lock_guard lock(mutex_);
      // The lock is held only while a task is taken off the queue. A running task may therefore
      // post more, and this same call runs those too before it returns.
      if (tasks_.empty()) return ran;
      task = std::move(tasks_.front());
      tasks_.pop_front();
    }
    task();
    ++ran;
  }
}

}  // namespace rulmon::testing
