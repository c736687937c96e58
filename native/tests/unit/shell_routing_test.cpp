// How the shell routes the page's calls: its own commands through the
// capability list, everything else to the host's command handler.
#include <gtest/gtest.h>

#include <deque>

#include "assets/app_protocol.hpp"
#include "shell/builtin_commands.hpp"
#include "shell/shell.hpp"

namespace zelvo::shell {
namespace {

// Answers dialogs from queues the test fills and records the texts that would be shown. Callbacks
// run inside the call, so nothing has to be waited for.
struct FakeDialogs : DialogFacility {
  std::vector<std::string> messages;
  std::vector<std::string> questions;
  std::deque<bool> answers;
  std::deque<PickedFile> picks;

 protected:
  void show_message_impl(std::string text) override { messages.push_back(std::move(text)); }
  void ask_impl(std::string text, std::function<void(bool)> on_answer) override {
    questions.push_back(std::move(text));
    // A test has to queue one answer for each question it lets through, as the queue must not be
    // empty here. The answer is taken off before the callback runs, so a question asked from
    // within it would get the next one.
    const bool yes = answers.front();
    answers.pop_front();
    on_answer(yes);
  }
  void pick_open_file_async_impl(OpenFileOptions, std::function<void(PickedFile)> done) override { next(done); }
  void pick_save_file_async_impl(SaveFileOptions, std::function<void(PickedFile)> done) override { next(done); }
  // The blocking pickers return a default `PickedFile` and leave `picks` alone.
  PickedFile pick_open_file_impl(const OpenFileOptions&) override { return {}; }
  PickedFile pick_save_file_impl(const SaveFileOptions&) override { return {}; }

 private:
  // Opening and saving share one queue, so picks are used in the order of the calls, whichever
  // kind they are.
  void next(const std::function<void(PickedFile)>& done) {
    auto p = picks.front();
    picks.pop_front();
    done(p);
  }
};

// A shell without a window or a main loop: building and running succeed at once, and posted
// functions run on the caller's thread.
class FakeShell : public Shell {
 public:
  // Not owned: the facility belongs to whoever received it from `create_dialog_facility_impl`.
  // Null until that has run.
  FakeDialogs* fake_dialogs = nullptr;
  std::vector<std::string> window_calls;

  std::optional<Reply> invoke(std::string name, Json args = Json::object(),
                              std::string_view origin = assets::kAppOrigin) {
    // The answer writes to this local by reference, so the reply has to come before
    // `handle_invoke` returns. The fakes see to that by never deferring work. An empty result
    // means that no reply had come by then.
    std::optional<Reply> got;
    handle_invoke(std::move(name), std::move(args), Answer([&](Reply r) { got = std::move(r); }), origin);
    return got;
  }

 protected:
  Result<void> build_impl() override { return {}; }
  Result<void> run_impl() override { return {}; }
  void post_to_main_impl(std::function<void()> fn) override { fn(); }
  std::unique_ptr<DialogFacility> create_dialog_facility_impl() override {
    auto d = std::make_unique<FakeDialogs>();
    // Noted before the return converts the pointer to the base type, as the tests need the
    // recorded texts.
    fake_dialogs = d.get();
    return d;
  }
  bool window_command_impl(std::string_view group, std::string_view command, const Json&, Answer& answer) override {
    // Recorded before the command is judged, so the log also shows commands that get this far and
    // are not answered.
    window_calls.push_back(std::string(group) + ":" + std::string(command));
    if (command != "title") return false;
    answer.resolve("Zelvo Builder");
    return true;
  }
};

struct Routing : ::testing::Test {
  FakeShell shell;
  std::vector<std::string> handled;

  // Facilities and handler are registered before `build`, so the built shell already has them when
  // a test makes its first call.
  void SetUp() override {
    shell.add_dialog_facility();
    shell.add_updater_facility();
    // Takes one name only. False leaves the answer unused, and the rejection is then up to the
    // shell.
    shell.set_command_handler([this](CommandCall& call) {
      if (call.name != "app_version") return false;
      handled.push_back(call.name);
      call.answer.resolve("1.0.14");
      return true;
    });
    ShellContext ctx;
    ctx.product_name = "Zelvo Builder";
    ctx.version = "1.0.14";
    ctx.window.label = "main";
    ctx.origin = std::string(assets::kAppOrigin);
    // Static because the context holds only pointers to them, which must stay valid after `SetUp`
    // has returned.
    static const assets::AssetTable empty_table{};
    static const assets::Policy empty_policy{};
    ctx.assets = &empty_table;
    ctx.policy = &empty_policy;
    const auto built = shell.build(ctx);
    ASSERT_TRUE(built.ok()) << built.error();
    // A fatal failure in `SetUp` keeps the test body from running, so the tests use `fake_dialogs`
    // without a null check.
    ASSERT_NE(shell.fake_dialogs, nullptr);
  }
};

TEST_F(Routing, HostCommandsGoToTheHandler) {
  auto r = shell.invoke("app_version");
  ASSERT_TRUE(r && r->is_ok());
  EXPECT_EQ(r->value(), "1.0.14");
  EXPECT_EQ(handled, std::vector<std::string>{"app_version"});
}

TEST_F(Routing, NamesNobodyKnowsAreRejectedByTheShell) {
  for (std::string name : {"App_version", "app_version ", "app-version", "nope", ""}) {
    auto r = shell.invoke(name);
    ASSERT_TRUE(r && !r->is_ok()) << name;
    // The name is repeated exactly as it came: `app_version ` with its trailing space gives two
    // spaces before `not found`, and so does the empty name.
    EXPECT_EQ(r->error(), "Command " + name + " not found");
  }
}

TEST_F(Routing, RefusedShellCommandsNeverRun) {
  for (std::string name : {"window:set_title", "window:set_size", "window:close", "dialog:ask", "nosuch:thing"}) {
    auto r = shell.invoke(name, Json{{"title", "x"}});
    ASSERT_TRUE(r && !r->is_ok()) << name;
    EXPECT_FALSE(r->error().empty());
  }
  // The fake logs every window command that reaches it, so an empty log shows that the refusal
  // came earlier.
  EXPECT_TRUE(shell.window_calls.empty());
  EXPECT_TRUE(shell.fake_dialogs->messages.empty());
}

TEST_F(Routing, PagesFromOtherOriginsAreGrantedNothing) {
  // `GrantedShellCommandsRun` gets the same command through from the app's own origin, so the
  // origin is what makes the difference here.
  auto r = shell.invoke("dialog:message", Json{{"message", "hallo"}}, "https://evil.example");
  ASSERT_TRUE(r && !r->is_ok());
  EXPECT_TRUE(shell.fake_dialogs->messages.empty());
}

TEST_F(Routing, GrantedShellCommandsRun) {
  auto title = shell.invoke("window:title");
  ASSERT_TRUE(title && title->is_ok());
  EXPECT_EQ(title->value(), "Zelvo Builder");

  auto msg = shell.invoke("dialog:message", Json{{"message", "Gespeichert ✓"}});
  ASSERT_TRUE(msg && msg->is_ok());
  // A shown message has nothing to report, so its success carries null.
  EXPECT_TRUE(msg->value().is_null());
  EXPECT_EQ(shell.fake_dialogs->messages, std::vector<std::string>{"Gespeichert ✓"});

  // Used up in order: the first question gets true, the second false. Declining is still a
  // successful reply, with false as its value.
  shell.fake_dialogs->answers = {true, false};
  auto yes = shell.invoke("dialog:confirm", Json{{"message", "Gebiet löschen?"}});
  auto no = shell.invoke("dialog:confirm", Json{{"message", "Gruppe löschen?"}});
  ASSERT_TRUE(yes && yes->is_ok() && no && no->is_ok());
  EXPECT_EQ(yes->value(), true);
  EXPECT_EQ(no->value(), false);

  auto name = shell.invoke("application:name");
  ASSERT_TRUE(name && name->is_ok());
  EXPECT_EQ(name->value(), "Zelvo Builder");
}

TEST_F(Routing, DialogArgumentsAreCheckedBeforeAnythingShows) {
  auto r = shell.invoke("dialog:message", Json{{"message", 3}});
  ASSERT_TRUE(r && !r->is_ok());
  EXPECT_EQ(r->error(),
            "invalid args `message` for command `dialog:message`: invalid type: integer `3`, expected a string");
  // No answer is queued for this call; it has to fail on the missing key before the dialog is
  // asked.
  auto q = shell.invoke("dialog:confirm", Json::object());
  ASSERT_TRUE(q && !q->is_ok());
  EXPECT_TRUE(shell.fake_dialogs->messages.empty());
  EXPECT_TRUE(shell.fake_dialogs->questions.empty());
}

// Cancelling is a success with null, not an error. A path that is not valid UTF-8 is repaired for
// JSON: the single byte FC becomes the three bytes EF BF BD, the replacement character. A location
// that is no path is rejected with a text that names it.
TEST(PickedFileReply, Table) {
  const struct {
    PickedFile picked;
    bool ok;
    Json value;
    std::string error;
  } cases[] = {
      {{PickedFile::Kind::cancelled, ""}, true, nullptr, ""},
      {{PickedFile::Kind::path, "/home/anna/Zelvo_karte.png"}, true, "/home/anna/Zelvo_karte.png", ""},
      {{PickedFile::Kind::path, "/home/j\xFCrgen/Zelvo_k.png"}, true, "/home/j\xEF\xBF\xBDrgen/Zelvo_k.png", ""},
      {{PickedFile::Kind::not_a_path, "sftp://server/x.png"},
       false,
       nullptr,
       "Unerwarteter Pfadtyp: sftp://server/x.png"},
  };
  for (const auto& c : cases) {
    const Reply r = picked_file_reply(c.picked);
    EXPECT_EQ(r.is_ok(), c.ok);
    // Only the side the case expects is compared; the other column is a filler.
    if (c.ok)
      EXPECT_EQ(r.value(), c.value);
    else
      EXPECT_EQ(r.error(), c.error);
  }
}

}  // namespace
}  // namespace zelvo::shell
