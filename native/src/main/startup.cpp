/*
 * Runs a job on a thread with a chosen stack size, and writes the message of a failed start. The
 * pthread calls return their error code instead of setting errno, so `rc` carries the first
 * failure past the later steps to the error text.
 */
#include "startup.hpp"

#include <pthread.h>

#include <cstdio>
#include <cstring>

namespace zelvo {

namespace {

void* run_job(void* arg) {
  (*static_cast<const std::function<void()>*>(arg))();
  return nullptr;
}

std::string system_error(int code) {
  return std::string(std::strerror(code)) + " (os error " + std::to_string(code) + ")";
}

}  // namespace

Result<void> run_on_thread_with_stack(std::size_t stack_bytes, const std::function<void()>& job) {
  pthread_attr_t attr;
  int rc = pthread_attr_init(&attr);
  if (rc == 0) rc = pthread_attr_setstacksize(&attr, stack_bytes);
  pthread_t thread;
  // The new thread gets only a pointer to the caller's `job`; the join below keeps that object
  // alive until the job has ended.
  if (rc == 0) rc = pthread_create(&thread, &attr, run_job, const_cast<std::function<void()>*>(&job));
  pthread_attr_destroy(&attr);
  if (rc != 0)
    return fail("unable to create thread with " + std::to_string(stack_bytes / (1024 * 1024)) +
                "MiB stack: " + system_error(rc));
  rc = pthread_join(thread, nullptr);
  if (rc != 0) return fail("waiting for the context thread failed: " + system_error(rc));
  return {};
}

void report_failed_start(std::string_view detail) {
  std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(kStartFailed.size()), kStartFailed.data(),
               static_cast<int>(detail.size()), detail.data());
  std::fflush(stderr);
}

}  // namespace zelvo
