// The host's task runtime: a fixed pool of worker threads for command tasks
// and a pool of blocking threads, grown on demand, for work that waits
// (native dialogs, child processes). Threads are never joined: tasks still
// under way when the window closes end with the process.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <type_traits>

namespace zelvo {

class TaskRuntime {
 public:
  using Job = std::function<void()>;

  // `workers` 0 picks one per hardware thread.
  explicit TaskRuntime(std::size_t workers = 0);
  TaskRuntime(const TaskRuntime&) = delete;
  TaskRuntime& operator=(const TaskRuntime&) = delete;

  // Starts `job` on a worker thread; nothing waits for it.
  void spawn(Job job);

  // Runs `fn` on a blocking thread and waits for its result. A job that
  // ends with an exception rethrows it here.
  template <typename F>
  auto run_blocking(F fn) -> std::invoke_result_t<F> {
    using R = std::invoke_result_t<F>;
    auto task = std::make_shared<std::packaged_task<R()>>(std::move(fn));
    auto result = task->get_future();
    submit_blocking([task] { (*task)(); });
    return result.get();
  }

  std::size_t worker_count() const { return worker_count_; }

 private:
  struct Queue {
    std::mutex mutex;
    std::condition_variable ready;
    std::deque<Job> jobs;
    std::size_t idle = 0;  // threads waiting for a job
  };

  void submit_blocking(Job job);
  static void work(Queue& queue, bool retire_when_idle);

  std::size_t worker_count_;
  Queue workers_;
  Queue blocking_;
};

}  // namespace zelvo
