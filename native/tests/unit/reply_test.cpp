/*
 * Checks that a call is settled exactly once, whether its answer is used, moved, overwritten or
 * dropped.
 */
#include "shell/reply.hpp"

#include <gtest/gtest.h>

#include <thread>

namespace zelvo::shell {
namespace {

struct Sink {
  std::vector<Reply> got;
  Answer answer() {
    // Captures the sink itself, so a sink is declared before its answers: an answer dropped at the
    // end of the scope then still finds it.
    return Answer([this](Reply r) { got.push_back(std::move(r)); });
  }
};

TEST(Answer, AnswersExactlyOnce) {
  Sink sink;
  Answer a = sink.answer();
  a.resolve("erste");
  a.reject("zweite");
  a.resolve("dritte");
  ASSERT_EQ(sink.got.size(), 1u);
  EXPECT_TRUE(sink.got[0].is_ok());
  EXPECT_EQ(sink.got[0].value(), "erste");
  EXPECT_FALSE(a.pending());
}

TEST(Answer, MovingHandsOverTheOneAnswer) {
  Sink sink;
  Answer a = sink.answer();
  Answer b = std::move(a);
  EXPECT_FALSE(a.pending());
  a.resolve("lost");  // the moved-from answer no longer reaches the call
  // Joined at once, so the reply is in the sink before the test reads it and no lock is needed.
  std::thread([b = std::move(b)]() mutable { b.reject("aus dem Task"); }).join();
  ASSERT_EQ(sink.got.size(), 1u);
  EXPECT_EQ(sink.got[0].error(), "aus dem Task");
}

TEST(Answer, ADroppedAnswerStillSettlesTheCall) {
  Sink sink;
  { Answer a = sink.answer(); }
  ASSERT_EQ(sink.got.size(), 1u);
  EXPECT_FALSE(sink.got[0].is_ok());
  EXPECT_FALSE(sink.got[0].error().empty());

  // Overwriting an unanswered answer settles the first call too.
  Sink first, second;
  Answer a = first.answer();
  // The old answer is settled by the assignment, while the new one stays pending.
  a = second.answer();
  EXPECT_EQ(first.got.size(), 1u);
  EXPECT_TRUE(second.got.empty());
  a.resolve(nullptr);
  EXPECT_EQ(second.got.size(), 1u);
}

}  // namespace
}  // namespace zelvo::shell
