#include "shell/reply_parts.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

namespace zelvo::shell {
namespace {

// Stands in for the window's thread: posted functions wait here until the
// test runs them, so the test decides whether a literal is made before or
// after the page asks for it.
class Window {
 public:
  ReplyParts::Post post() {
    return [this](std::function<void()> fn) {
      const std::lock_guard lock(mutex_);
      posted_.push_back(std::move(fn));
      changed_.notify_all();
    };
  }
  // Runs the next posted function, waiting for it at most ten seconds.
  bool run_one() {
    std::unique_lock lock(mutex_);
    if (!changed_.wait_for(lock, std::chrono::seconds(10), [this] { return !posted_.empty(); })) return false;
    auto fn = std::move(posted_.front());
    posted_.pop_front();
    lock.unlock();
    fn();
    return true;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::function<void()>> posted_;
};

PartedText parted(const std::string& text) {
  Reply reply = Reply::ok(text);
  auto out = part_long_text(reply);
  EXPECT_TRUE(out.has_value());
  return std::move(*out);
}

// What the page makes of a literal.
std::string parsed(const std::string& literal) { return Json::parse(literal).get<std::string>(); }

TEST(ReplyParts, PiecesPutTogetherGiveTheTextWhetherAskedBeforeOrAfterTheyAreMade) {
  // Umlauts, a dash and a character of four bytes, so that pieces end
  // next to characters of every length.
  std::string text;
  while (text.size() < 3 * kReplyPieceBytes + 5) text += "Müller – 🗺️ \"x\" \\ ";
  Window window;
  ReplyParts parts(window.post());
  const PartedText cut = parted(text);
  const std::size_t count = cut.count();
  ASSERT_GE(count, 4u);
  const int id = parts.add(cut);
  std::string joined;
  for (std::size_t index = 0; index < count; ++index) {
    bool got = false;
    const auto take = [&](const std::string* literal) {
      ASSERT_NE(literal, nullptr) << "piece " << index;
      EXPECT_LE(parsed(*literal).size(), kReplyPieceBytes);
      EXPECT_TRUE(std::none_of(literal->begin(), literal->end(), [](char c) { return (c & 0x80) != 0; }))
          << "a literal holds ASCII alone";
      joined += parsed(*literal);
      got = true;
    };
    if (index % 2 == 0) {
      // Asked for before the literal is made: answered once it is.
      parts.request(id, index, take);
      EXPECT_FALSE(got);
      ASSERT_TRUE(window.run_one()) << "piece " << index << " was never made";
    } else {
      // Made ahead while the piece before was taken: answered at once.
      ASSERT_TRUE(window.run_one()) << "piece " << index << " was never made ahead";
      parts.request(id, index, take);
    }
    EXPECT_TRUE(got) << "piece " << index;
  }
  EXPECT_EQ(joined, text);
  // Forgotten after its last piece.
  bool none = false;
  parts.request(id, 0, [&](const std::string* literal) { none = literal == nullptr; });
  EXPECT_TRUE(none);
}

TEST(ReplyParts, AnUnknownTextOrPieceIsAnsweredWithNothing) {
  Window window;
  ReplyParts parts(window.post());
  const int id = parts.add(parted(std::string(kReplyPieceBytes + 1, 'a')));
  for (const auto& [asked_id, index] : {std::pair{id + 1, std::size_t{0}}, std::pair{id, std::size_t{2}}}) {
    bool none = false;
    parts.request(asked_id, index, [&](const std::string* literal) { none = literal == nullptr; });
    EXPECT_TRUE(none) << asked_id << "/" << index;
  }
  // The first piece's literal, made ahead all the same, reaches the window
  // before it goes.
  EXPECT_TRUE(window.run_one());
}

}  // namespace
}  // namespace zelvo::shell
