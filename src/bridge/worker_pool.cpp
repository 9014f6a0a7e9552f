/*
 * Runs submitted tasks on a lazily started set of threads that share one FIFO deque under
 * `mutex_`. `wake_` wakes waiting threads, and `busy_` counts tasks taken but not yet finished, so
 * `idle()` holds only when nothing is queued or running. The destructor raises `stopping_` and
 * clears the queue, then joins the threads.
 */
#include "bridge/worker_pool.h"

#include <algorithm>

namespace rulmon::bridge {

WorkerPool::WorkerPool(std::size_t threads)
    : size_(threads != 0 ? threads : std::max(1u, std::thread::hardware_concurrency())) {}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    queue_.clear();
  }
  wake_.notify_all();
  for (auto& t : threads_) t.join();
}

void WorkerPool::submit(std::function<void()> task) {
  {
    std::lock_guard lock(mutex_);
    // After shutdown begins, new tasks are silently dropped.
    if (stopping_) return;
    if (threads_.empty()) {
      threads_.reserve(size_);
      for (std::size_t i = 0; i < size_; ++i) threads_.emplace_back([this] { run(); });
    }
    queue_.push_back(std::move(task));
  }
  wake_.notify_one();
}

bool WorkerPool::idle() const {
  std::lock_guard lock(mutex_);
  return queue_.empty() && busy_ == 0;
}

std::size_t WorkerPool::started() const {
  std::lock_guard lock(mutex_);
  return threads_.size();
}

void WorkerPool::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    // Checked before the queue, so tasks still queued at shutdown never run.
    if (stopping_) return;
    auto task = std::move(queue_.front());
    queue_.pop_front();
    ++busy_;
    // Unlocked while the task runs so other threads and `submit` can proceed.
    lock.unlock();
    try {
      task();
    } catch (...) {
      // A task answers its own failures; nothing may escape into the pool.
    }
    task = nullptr;  // destroy captured state before reporting idle
    lock.lock();
    --busy_;
  }
}

}  // namespace rulmon::bridge
