// The whole command: a fake dialog facility in place of GTK, a stand-in
// program in the resource folder, the host's own task runtime.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "main/commands.hpp"
#include "pipeline_test_support.hpp"
#include "process/pipeline_locate.hpp"

namespace zelvo::commands {
namespace {

namespace fs = std::filesystem;
using shell::PickedFile;
using testing::TempFolder;
using testing::write_script;

// Gives one preset answer to the open dialog and records how often, with which options and on
// which thread it was asked. Any other dialog call fails the test.
class FakeDialogs : public shell::DialogFacility {
 public:
  explicit FakeDialogs(PickedFile answer) : answer_(std::move(answer)) {}
  // These are written on the thread that runs the dialog and read by the tests only after the
  // command has returned, which is why they have no lock.
  int opened = 0;
  shell::OpenFileOptions options;
  std::thread::id thread;

 protected:
  PickedFile pick_open_file_impl(const shell::OpenFileOptions& o) override {
    ++opened;
    options = o;
    thread = std::this_thread::get_id();
    return answer_;
  }
  PickedFile pick_save_file_impl(const shell::SaveFileOptions&) override { return fail("save dialog"); }
  void show_message_impl(std::string) override { fail("message box"); }
  void ask_impl(std::string, std::function<void(bool)>) override { fail("question"); }
  void pick_open_file_async_impl(shell::OpenFileOptions, std::function<void(PickedFile)>) override { fail("async"); }
  void pick_save_file_async_impl(shell::SaveFileOptions, std::function<void(PickedFile)>) override { fail("async"); }

 private:
  // ADD_FAILURE marks the test as failed but does not stop it, so a default answer is returned to
  // let the command finish.
  static PickedFile fail(const char* what) {
    ADD_FAILURE() << "unexpected " << what;
    return {};
  }
  PickedFile answer_;
};

// Leaked on purpose, as in the program: its threads are never joined.
TaskRuntime& runtime() {
  // Created on the first call and shared by all tests in this program.
  static TaskRuntime* rt = new TaskRuntime(2);
  return *rt;
}

shell::Reply import(FakeDialogs& dialogs, const fs::path& resource_dir) {
  // The environment only points to the dialogs and the runtime; both outlive the call, which
  // returns its reply directly.
  const TaskEnv env{shell::AppHandle{&dialogs, nullptr, resource_dir}, &runtime()};
  return import_via_pipeline(shell::Json::object(), env);
}

// A stand-in that leaves a mark when it runs and echoes its request.
fs::path stand_in(const TempFolder& resources) {
  // The mark is put beside the script, so it appears in the resource folder. cat copies standard
  // input to standard output, which makes the request itself the program's answer.
  return write_script(resources / "pipeline", "touch \"$(dirname \"$0\")/started\"; cat");
}

TEST(ImportViaPipeline, WithoutTheProgramNoDialogOpens) {
  // The test program's own folder and the build tree beside it hold no
  // pipeline either, so every candidate fails.
  TempFolder resources;
  fs::create_directory(resources / "pipeline");  // a folder is no program
  // The preset answer is a usable path, so nothing but the missing program can stop the command.
  // The count of zero shows that the program is looked for before the user is asked.
  FakeDialogs dialogs({PickedFile::Kind::path, "/tmp/Kunden.csv"});
  const auto reply = import(dialogs, resources.path());
  EXPECT_FALSE(reply.is_ok());
  EXPECT_EQ(reply.error(),
            "Pipeline nicht gefunden. Einmalig bauen mit pipeline/build_pipeline \u2013 oder den eingebauten "
            "Import (Daten-Import-Panel) verwenden.");
  EXPECT_EQ(dialogs.opened, 0);
}

TEST(ImportViaPipeline, AsksForOneCustomerListOnABlockingThread) {
  TempFolder resources;
  stand_in(resources);
  // Cancelling ends the command right after the dialog, which is enough to inspect how it was
  // asked.
  FakeDialogs dialogs({PickedFile::Kind::cancelled, ""});
  import(dialogs, resources.path());
  ASSERT_EQ(dialogs.opened, 1);
  EXPECT_EQ(dialogs.options.title, "");
  ASSERT_EQ(dialogs.options.filters.size(), 1u);
  EXPECT_EQ(dialogs.options.filters[0].name, "Kundenliste");
  EXPECT_EQ(dialogs.options.filters[0].extensions, (std::vector<std::string>{"xlsx", "csv", "txt"}));
  EXPECT_NE(dialogs.thread, std::this_thread::get_id());
}

TEST(ImportViaPipeline, TheDialogsAnswerDecides) {
  struct Case {
    const char* what;
    PickedFile picked;
    bool ok;
    shell::Json value;
    std::string error;
    bool started;
  };
  // The expected value of the last row is a JSON string with the program's output, not a parsed
  // object, and the quotes in the path arrive escaped. In the row before it, the byte FC is no
  // valid UTF-8 and becomes U+FFFD in the message.
  const std::vector<Case> cases = {
      {"cancelled", {PickedFile::Kind::cancelled, ""}, true, nullptr, "", false},
      {"no path",
       {PickedFile::Kind::not_a_path, "sftp://server/Kunden.csv"},
       false,
       nullptr,
       "Unerwarteter Pfadtyp: sftp://server/Kunden.csv",
       false},
      {"no path, and no text either",
       {PickedFile::Kind::not_a_path, "smb://nas/K\xfcnden.csv"},
       false,
       nullptr,
       "Unerwarteter Pfadtyp: smb://nas/K\uFFFDnden.csv",
       false},
      {"a path",
       {PickedFile::Kind::path, "/home/jörg/Kunden \"alt\".csv"},
       true,
       R"({"input":"/home/jörg/Kunden \"alt\".csv"})",
       "",
       true},
  };
  for (const auto& c : cases) {
    // A fresh folder for each case keeps the mark of one run from being seen in the next.
    TempFolder resources;
    stand_in(resources);
    FakeDialogs dialogs(c.picked);
    const auto reply = import(dialogs, resources.path());
    EXPECT_EQ(reply.is_ok(), c.ok) << c.what;
    if (reply.is_ok()) {
      EXPECT_EQ(reply.value(), c.value) << c.what;
    }
    // Compared for successful replies too, whose error text must be empty.
    EXPECT_EQ(reply.error(), c.error) << c.what;
    // The mark tells whether the program ran: a cancelled or refused pick must not start it.
    EXPECT_EQ(fs::exists(resources / "started"), c.started) << c.what;
  }
}

}  // namespace
}  // namespace zelvo::commands
