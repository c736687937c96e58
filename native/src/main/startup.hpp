// The pieces of the start that can fail, and how a failed start ends.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "result.hpp"

namespace zelvo {

inline constexpr int kExitFailedStart = 101;
inline constexpr std::string_view kStartFailed = "Zelvo Builder konnte nicht starten";
// The context is built on a thread with this much stack; the main thread's
// own stack may be smaller than the context's construction needs.
inline constexpr std::size_t kContextThreadStack = 8 * 1024 * 1024;

// Runs `job` on a new thread whose stack is `stack_bytes` and waits for it
// without a time limit. Fails when the thread cannot be made or waited for;
// `job` itself reports through what it captures.
Result<void> run_on_thread_with_stack(std::size_t stack_bytes, const std::function<void()>& job);

// "Zelvo Builder konnte nicht starten: <detail>" on standard error.
void report_failed_start(std::string_view detail);

}  // namespace zelvo
