// What the bridge needs from the web view and its event loop.
#pragma once

#include <functional>
#include <string>

namespace rulmon::bridge {

class PageChannel {
 public:
  virtual ~PageChannel() = default;

  // Runs `script` in the top frame of the window's page (fire and forget).
  // Called on the main thread only.
  virtual void evaluate_script(const std::string& script) = 0;

  // Queues `task` to run on the main thread. Callable from any thread;
  // tasks run in the order they were posted. Returns false when the loop no
  // longer takes tasks (window being destroyed); a task that is never run
  // must be destroyed, which lets a waiting caller fail instead of hanging.
  virtual bool post_to_main(std::function<void()> task) = 0;

  // Ends the whole process at once with `code`, from the calling worker
  // thread: no close handler runs and pending answers are dropped. The
  // default flushes the standard streams and calls _Exit. Should an override
  // return (a test double), the exit call is simply left unanswered.
  virtual void exit_process(int code);
};

}  // namespace rulmon::bridge
