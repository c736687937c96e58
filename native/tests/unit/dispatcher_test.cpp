/*
 * Drives the dispatcher with calls whose replies are gathered under a lock, since a reply may
 * arrive on a task thread while the test waits on its own. The fixture builds the task runtime
 * through a counting factory, so a test can tell whether a command was answered on the caller's
 * thread or needed a task. Tests with several replies first wait for the expected number and then
 * match each one to its call by id, because tasks may finish in any order.
 */
#include "main/dispatcher.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <iterator>
#include <mutex>
#include <vector>

namespace zelvo {
namespace {

using shell::Json;
using shell::Reply;

// Collects the replies of calls, whichever thread they arrive on.
class Replies {
 public:
  // The answer keeps a pointer to this object, so the collector has to outlive the calls made with
  // it. The id is stored beside the reply because the order of arrival does not tell which call a
  // reply belongs to.
  shell::Answer answer(int id) {
    return shell::Answer([this, id](Reply r) {
      std::lock_guard lock(mutex_);
      got_.emplace_back(id, std::move(r));
      cv_.notify_all();
    });
  }
  // Waits (generously) for `n` replies; a missing reply fails the test
  // instead of hanging it.
  std::vector<std::pair<int, Reply>> wait(std::size_t n) {
    // Returns a copy made under the lock, so the caller can walk it while later replies still come
    // in. After twenty seconds it hands back whatever has arrived, even fewer than `n`, so callers
    // check the size before they read.
    std::unique_lock lock(mutex_);
    cv_.wait_for(lock, std::chrono::seconds(20), [&] { return got_.size() >= n; });
    return got_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  std::vector<std::pair<int, Reply>> got_;
};

struct Fixture : ::testing::Test {
  // Stays 0 as long as no command needed a task; 1 after several tasks means they shared one
  // runtime.
  int runtimes_made = 0;
  // The factory is handed over, not run: the runtime is only made when a command first needs it.
  Dispatcher dispatcher{"1.0.14", [this] {
                          ++runtimes_made;
                          return std::make_unique<TaskRuntime>(2);
                        }};
  Replies replies;

  // The default id 0 will do where all replies are alike; tests that tell replies apart pass the
  // index of their case.
  shell::CommandCall call(std::string name, Json args, int id = 0) {
    return shell::CommandCall{std::move(name), std::move(args), replies.answer(id), {}};
  }
};

TEST(FindHostCommand, KnowsExactlyTheHostCommandNames) {
  const struct {
    std::string_view name;
    std::optional<HostCommand> want;
  } cases[] = {
      {"app_version", HostCommand::app_version},
      {"check_updates", HostCommand::check_updates},
      {"install_update", HostCommand::install_update},
      {"save_export_file", HostCommand::save_export_file},
      {"export_deliverable", HostCommand::export_deliverable},
      {"import_via_pipeline", HostCommand::import_via_pipeline},
      {"cancel_update_download", HostCommand::cancel_update_download},
      // Same length as a command, one byte different.
      {"App_version", std::nullopt},
      {"app-version", std::nullopt},
      {"app_versioN", std::nullopt},
      {"check_updateS", std::nullopt},
      // Other lengths.
      {"app_version ", std::nullopt},
      {" app_version", std::nullopt},
      {"app_versio", std::nullopt},
      {"", std::nullopt},
      {"dialog:message", std::nullopt},
      // The updater facility's commands are no host commands of their own.
      {"updater:check", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(find_host_command(c.name), c.want) << c.name;
  // The explicit length of 11 makes the zero byte part of the name, ten letters and the zero, as
  // long as `app_version`. Without it the view would stop at the zero and only repeat the
  // `app_versio` case.
  EXPECT_EQ(find_host_command(std::string_view("app_versio\0", 11)), std::nullopt);
}

TEST_F(Fixture, AppVersionAnswersAtOnceWhateverTheArguments) {
  // Null and an array are no argument objects, yet the command succeeds with them, since it takes
  // no arguments.
  for (const Json& args : {Json::object(), Json{{"x", 1}}, Json(nullptr), Json::array()}) {
    auto c = call("app_version", args);
    ASSERT_TRUE(dispatcher.dispatch(c));
    // No longer pending as soon as `dispatch` returns: the reply was given inside the call.
    EXPECT_FALSE(c.answer.pending());
  }
  const auto got = replies.wait(4);
  ASSERT_EQ(got.size(), 4u);
  for (const auto& [id, r] : got) {
    ASSERT_TRUE(r.is_ok());
    // The quotes belong to the expected text: the value is a JSON string, not a number or an
    // object.
    EXPECT_EQ(r.value().dump(), "\"1.0.14\"");
  }
  // Answered on the caller's thread: no task runtime was needed.
  EXPECT_EQ(runtimes_made, 0);
}

TEST_F(Fixture, UnknownNameIsLeftUnansweredForTheShell) {
  auto c = call("App_version", Json::object());
  // False means that the name is not the dispatcher's. The call must come back whole, with its
  // name and its answer unused, so that the shell can still settle it.
  EXPECT_FALSE(dispatcher.dispatch(c));
  EXPECT_TRUE(c.answer.pending());
  EXPECT_EQ(c.name, "App_version");
  // Settles the call by hand, since an answer dropped while pending would send a reply of its own.
  c.answer.reject("handled by the shell");
}

// A known command is taken even with bad arguments: `dispatch` returns true and the error comes as
// the reply. Keys are matched by case, so `contentbase64` leaves `contentBase64` missing. Null in
// place of all arguments counts as a missing key, while a key that holds null is a wrong type.
TEST_F(Fixture, ArgumentErrorsComeFirst) {
  const struct {
    std::string command;
    Json args;
    std::string want;
  } cases[] = {
      {"save_export_file", Json::object(),
       "invalid args `filename` for command `save_export_file`: command save_export_file missing required key filename"},
      // contentBase64 is never looked at when filename already fails.
      {"save_export_file", Json{{"filename", 12}, {"contentBase64", 5}},
       "invalid args `filename` for command `save_export_file`: invalid type: integer `12`, expected a string"},
      {"save_export_file", Json{{"filename", "Zelvo_a.png"}},
       "invalid args `contentBase64` for command `save_export_file`: command save_export_file missing required key contentBase64"},
      {"save_export_file", Json{{"filename", "Zelvo_a.png"}, {"contentbase64", ""}},
       "invalid args `contentBase64` for command `save_export_file`: command save_export_file missing required key contentBase64"},
      {"export_deliverable", Json{{"stateJson", nullptr}},
       "invalid args `stateJson` for command `export_deliverable`: invalid type: null, expected a string"},
      {"export_deliverable", Json(nullptr),
       "invalid args `stateJson` for command `export_deliverable`: command export_deliverable missing required key stateJson"},
  };
  int id = 0;
  for (const auto& c : cases) {
    auto k = call(c.command, c.args, id++);
    ASSERT_TRUE(dispatcher.dispatch(k));
  }
  auto got = replies.wait(std::size(cases));
  ASSERT_EQ(got.size(), std::size(cases));
  for (const auto& [i, r] : got) {
    ASSERT_FALSE(r.is_ok());
    // The id is the index of the case, so each reply is held against its own text whatever the
    // order of arrival.
    EXPECT_EQ(r.error(), cases[i].want);
  }
  EXPECT_EQ(runtimes_made, 1);  // made once, on the first task
}

TEST_F(Fixture, EveryTaskAnswersItsOwnCallWithAPlainText) {
  // Calls that each command refuses on its own, quickly and without a
  // dialog or the network; the texts tell which call got which answer.
  const struct {
    std::string command;
    Json args;
    std::string text;  // empty: any plain text
  } calls[] = {
      {"save_export_file", Json{{"filename", "a.png"}, {"contentBase64", ""}}, "Ungültiger Export-Dateiname."},
      {"save_export_file", Json{{"filename", "Zelvo_b.png"}, {"contentBase64", "!"}},
       "Exportdatei konnte nicht dekodiert werden."},
      {"save_export_file", Json{{"filename", "Zelvo_c.txt"}, {"contentBase64", ""}}, "Ungültiger Export-Dateiname."},
      {"export_deliverable", Json{{"stateJson", 1}}, ""},
      {"import_via_pipeline", Json::object(), ""},
  };
  const int n = static_cast<int>(std::size(calls));
  for (int i = 0; i < n; ++i) {
    auto c = call(calls[i].command, calls[i].args, i);
    ASSERT_TRUE(dispatcher.dispatch(c));
  }
  auto got = replies.wait(n);
  ASSERT_EQ(static_cast<int>(got.size()), n);
  std::vector<int> seen;
  for (const auto& [id, r] : got) {
    seen.push_back(id);
    ASSERT_FALSE(r.is_ok()) << calls[id].command;
    EXPECT_FALSE(r.error().empty()) << calls[id].command;
    // An empty expected text only leaves the wording open; the check above still demands an error
    // that says something.
    if (!calls[id].text.empty()) {
      EXPECT_EQ(r.error(), calls[id].text) << id;
    }
  }
  // Sorted because tasks finish in any order. The full list catches what the count cannot: ids 0,
  // 1, 1, 3, 4 are five replies too, but call 2 went unanswered.
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 4}));
}

}  // namespace
}  // namespace zelvo
