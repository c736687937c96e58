// What travels between the page's invoke function and the host: one call in,
// exactly one reply out. A reply is a JSON value or one plain text; nothing
// throws across this boundary.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

namespace zelvo::shell {

using Json = nlohmann::json;

class Reply {
 public:
  static Reply ok(Json value) { return Reply(true, std::move(value), {}); }
  static Reply fail(std::string text) { return Reply(false, nullptr, std::move(text)); }
  // A value whose JSON text is fixed member for member (the order of an
  // object's members, say), which a Json value would not keep. The text must
  // be valid JSON; `value()` holds it parsed.
  static Reply ok_json_text(std::string text) {
    Reply r(true, Json::parse(text, nullptr, false), {});
    r.json_text_ = std::move(text);
    return r;
  }

  bool is_ok() const { return ok_; }
  const Json& value() const { return value_; }
  const std::optional<std::string>& json_text() const { return json_text_; }
  const std::string& error() const { return error_; }
  // The text of a successful text reply, moved out without a copy; the
  // reply holds an empty text afterwards.
  std::string take_text() { return std::move(value_.get_ref<std::string&>()); }

 private:
  Reply(bool ok, Json value, std::string error) : ok_(ok), value_(std::move(value)), error_(std::move(error)) {}
  bool ok_;
  Json value_;
  std::optional<std::string> json_text_;
  std::string error_;
};

// Answers one call once. May be moved to any thread; the sink behind it takes
// the reply back to the thread that owns the web view.
class Answer {
 public:
  using Sink = std::function<void(Reply)>;

  Answer() = default;
  explicit Answer(Sink sink) : sink_(std::move(sink)) {}
  Answer(Answer&& other) noexcept : sink_(std::exchange(other.sink_, nullptr)) {}
  Answer& operator=(Answer&& other) noexcept {
    if (this != &other) {
      settle_unanswered();
      sink_ = std::exchange(other.sink_, nullptr);
    }
    return *this;
  }
  Answer(const Answer&) = delete;
  Answer& operator=(const Answer&) = delete;
  // A call whose answer was dropped by mistake still settles, so the page
  // never waits forever on a promise nobody will answer.
  ~Answer() { settle_unanswered(); }

  void send(Reply reply) {
    if (auto sink = std::exchange(sink_, nullptr)) sink(std::move(reply));
  }
  void resolve(Json value) { send(Reply::ok(std::move(value))); }
  void reject(std::string text) { send(Reply::fail(std::move(text))); }
  bool pending() const { return static_cast<bool>(sink_); }

 private:
  void settle_unanswered() {
    if (sink_) send(Reply::fail("command ended without an answer"));
  }
  Sink sink_;
};

}  // namespace zelvo::shell
