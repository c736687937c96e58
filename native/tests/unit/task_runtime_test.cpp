#include "main/task_runtime.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

namespace zelvo {
namespace {

using namespace std::chrono_literals;

// The runtimes here are leaked on purpose: their threads are never joined,
// as in the program, and may still be waiting when a test ends.
TaskRuntime& runtime(std::size_t workers = 2) { return *new TaskRuntime(workers); }

TEST(TaskRuntime, SpawnRunsOffTheCallingThread) {
  auto& rt = runtime();
  std::promise<std::thread::id> ran;
  auto id = ran.get_future();
  rt.spawn([&] { ran.set_value(std::this_thread::get_id()); });
  ASSERT_EQ(id.wait_for(10s), std::future_status::ready);
  EXPECT_NE(id.get(), std::this_thread::get_id());
}

TEST(TaskRuntime, TasksRunSideBySide) {
  // Two workers, two tasks that each wait for the other: they only finish
  // when they run at the same time.
  auto& rt = runtime(2);
  auto a = std::make_shared<std::promise<void>>(), b = std::make_shared<std::promise<void>>();
  auto done = std::make_shared<std::atomic<int>>(0);
  rt.spawn([=] {
    a->set_value();
    if (b->get_future().wait_for(10s) == std::future_status::ready) ++*done;
  });
  rt.spawn([=] {
    b->set_value();
    if (a->get_future().wait_for(10s) == std::future_status::ready) ++*done;
  });
  for (int i = 0; i < 200 && *done < 2; ++i) std::this_thread::sleep_for(50ms);
  EXPECT_EQ(*done, 2);
}

TEST(TaskRuntime, BlockingWorkNeverQueuesBehindOtherBlockingWork) {
  // Many more blocking jobs than workers, all waiting for one signal: a pool
  // that ran them one after another would never release them.
  auto& rt = runtime(1);
  constexpr int kJobs = 24;
  auto gate = std::make_shared<std::promise<void>>();
  auto open = gate->get_future().share();
  auto started = std::make_shared<std::atomic<int>>(0);
  auto finished = std::make_shared<std::atomic<int>>(0);
  std::vector<std::thread> callers;
  for (int i = 0; i < kJobs; ++i) {
    callers.emplace_back([&rt, open, started, finished] {
      const bool ok = rt.run_blocking([&] {
        ++*started;
        return open.wait_for(20s) == std::future_status::ready;
      });
      if (ok) ++*finished;
    });
  }
  for (int i = 0; i < 400 && *started < kJobs; ++i) std::this_thread::sleep_for(25ms);
  EXPECT_EQ(*started, kJobs);
  gate->set_value();
  for (auto& t : callers) t.join();
  EXPECT_EQ(*finished, kJobs);
}

TEST(TaskRuntime, BlockingResultsAndFailuresReachTheCaller) {
  auto& rt = runtime();
  EXPECT_EQ(rt.run_blocking([] { return std::string("fertig"); }), "fertig");
  EXPECT_NE(rt.run_blocking([] { return std::this_thread::get_id(); }), std::this_thread::get_id());
  try {
    rt.run_blocking([]() -> int { throw std::runtime_error("pipe broken"); });
    FAIL() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "pipe broken");
  }
}

TEST(TaskRuntime, AThrowingTaskDoesNotTakeItsWorkerDown) {
  auto& rt = runtime(1);
  rt.spawn([] { throw std::runtime_error("boom"); });
  std::promise<void> ran;
  auto f = ran.get_future();
  rt.spawn([&] { ran.set_value(); });
  EXPECT_EQ(f.wait_for(10s), std::future_status::ready);
}

}  // namespace
}  // namespace zelvo
