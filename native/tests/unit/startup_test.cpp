/*
 * Checks work run on a thread of a chosen stack size, and how a failed start is reported.
 */
#include "main/startup.hpp"

#include <gtest/gtest.h>
#include <pthread.h>

#include "main/app_context.hpp"

namespace zelvo {
namespace {

TEST(ContextThread, HasAnEightMebibyteStackAndIsWaitedFor) {
  std::size_t stack = 0;
  bool ran = false;
  const auto joined = run_on_thread_with_stack(kContextThreadStack, [&] {
    pthread_attr_t attr;
    // Asks the running thread for its attributes, so the test sees the stack it was given and not
    // just the size requested.
    pthread_getattr_np(pthread_self(), &attr);
    pthread_attr_getstacksize(&attr, &stack);
    pthread_attr_destroy(&attr);
    ran = true;
  });
  ASSERT_TRUE(joined.ok()) << joined.error();
  EXPECT_TRUE(ran);  // finished before the call returned
  EXPECT_EQ(kContextThreadStack, 8u * 1024 * 1024);
  // At least, not exactly: the system may give more than was asked for.
  EXPECT_GE(stack, kContextThreadStack);
}

TEST(ContextThread, AThreadThatCannotBeMadeIsReported) {
  // No system gives a thread a stack of this size.
  const auto joined = run_on_thread_with_stack(std::size_t(1) << 62, [] {});
  ASSERT_FALSE(joined.ok());
  const std::string& error = joined.error();
  EXPECT_TRUE(error.starts_with("unable to create thread with ")) << error;
  // Only the fixed parts of the text are checked, since the reason between them comes from the
  // system.
  EXPECT_NE(error.find("os error"), std::string::npos) << error;
}

TEST(FailedStart, AContextThatCannotBeBuiltIsReportedOnce) {
  // Capturing starts before the build, so anything the build printed itself would spoil the
  // comparison below.
  testing::internal::CaptureStderr();
  // `1.0` has no patch number, so the build fails on its version text.
  const auto built = build_app_context_on_thread("1.0");
  ASSERT_FALSE(built.ok());
  // The build says nothing itself: the one report is the start's.
  report_failed_start(built.error());
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Zelvo Builder konnte nicht starten: invalid version text \"1.0\"\n");
}

TEST(FailedStart, ReportGoesToStandardError) {
  testing::internal::CaptureStderr();
  report_failed_start("cannot open display: :99");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Zelvo Builder konnte nicht starten: cannot open display: :99\n");
  EXPECT_EQ(kExitFailedStart, 101);
}

}  // namespace
}  // namespace zelvo
