#include "task_runtime.hpp"

#include <chrono>
#include <cstdio>
#include <exception>
#include <thread>

namespace zelvo {

namespace {

// Blocking threads that found nothing to do for this long end.
constexpr auto kBlockingIdle = std::chrono::seconds(10);

}  // namespace

TaskRuntime::TaskRuntime(std::size_t workers) {
  worker_count_ = workers ? workers : std::max(1u, std::thread::hardware_concurrency());
  for (std::size_t i = 0; i < worker_count_; ++i) {
    std::thread([this] { work(workers_, false); }).detach();
  }
}

void TaskRuntime::spawn(Job job) {
  {
    std::lock_guard lock(workers_.mutex);
    workers_.jobs.push_back(std::move(job));
  }
  workers_.ready.notify_one();
}

void TaskRuntime::submit_blocking(Job job) {
  bool grow = false;
  {
    std::lock_guard lock(blocking_.mutex);
    blocking_.jobs.push_back(std::move(job));
    // Blocking work waits for the user or a process: never queue it behind
    // other blocking work, start a thread when none is free.
    grow = blocking_.idle < blocking_.jobs.size();
  }
  if (grow) {
    std::thread([this] { work(blocking_, true); }).detach();
  } else {
    blocking_.ready.notify_one();
  }
}

void TaskRuntime::work(Queue& queue, bool retire_when_idle) {
  std::unique_lock lock(queue.mutex);
  while (true) {
    ++queue.idle;
    const auto has_job = [&] { return !queue.jobs.empty(); };
    bool got = true;
    if (retire_when_idle) {
      got = queue.ready.wait_for(lock, kBlockingIdle, has_job);
    } else {
      queue.ready.wait(lock, has_job);
    }
    --queue.idle;
    if (!got) return;
    Job job = std::move(queue.jobs.front());
    queue.jobs.pop_front();
    lock.unlock();
    try {
      job();
    } catch (const std::exception& e) {
      // A task answers its own call; an escape here is a bug, not a reply.
      std::fprintf(stderr, "zelvo-builder: task ended with an exception: %s\n", e.what());
    } catch (...) {
      std::fprintf(stderr, "zelvo-builder: task ended with an exception\n");
    }
    lock.lock();
  }
}

}  // namespace zelvo
