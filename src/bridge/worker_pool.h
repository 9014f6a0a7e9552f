// Threads that run accepted service calls off the main thread.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace rulmon::bridge {

class WorkerPool {
 public:
  // `threads` 0 means one per logical processor. No thread starts until
  // the first submit.
  explicit WorkerPool(std::size_t threads = 0);
  // Lets running tasks finish, drops queued ones and joins the threads.
  ~WorkerPool();

  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  void submit(std::function<void()> task);

  // True when no task is queued or running.
  bool idle() const;

  // Number of started threads (0 before the first submit).
  std::size_t started() const;

 private:
  void run();

  std::size_t size_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> queue_;
  std::vector<std::thread> threads_;
  std::size_t busy_ = 0;
  bool stopping_ = false;
};

}  // namespace rulmon::bridge
