// Test builds only: a control socket through which the desktop tests run
// page code, read the window's state, and answer native dialogs as a user
// would. Named by the environment variable ZELVO_TEST_SOCKET; one JSON
// request per line, one JSON reply per line.
#pragma once

#ifndef ZELVO_TEST_SEAMS
#error "test seams belong to test builds only"
#endif

#include <gio/gio.h>
#include <gtk/gtk.h>

#include <deque>
#include <map>
#include <string>

#include "../reply.hpp"
#include "gtk_shell.hpp"

namespace zelvo::shell::gtk {

class TestSeams {
 public:
  explicit TestSeams(GtkShell& shell) : shell_(shell) {}
  ~TestSeams();

  // Listens when ZELVO_TEST_SOCKET is set; otherwise does nothing.
  Result<void> start();
  // The page's content manager exists: page code can report back.
  void content_manager_created();
  void window_created();
  void dialog_shown(GtkWidget* dialog, DialogKind kind, const std::string& text);

  // One request; `reply` gets the reply line (without the line feed).
  void handle(const Json& request, std::function<void(Json)> reply);

  // The result of page code started by an "eval" request, posted by the
  // page itself once its promise settles.
  void eval_settled(const Json& result);

 private:
  struct OpenDialog {
    int id;
    GtkWidget* widget;
    DialogKind kind;
    std::string text;
  };
  Json window_state() const;
  Json dialog_list() const;
  Result<void> answer_dialog(const Json& request);

  GtkShell& shell_;
  GSocketService* service_ = nullptr;
  std::string socket_path_;
  bool loaded_ = false;
  int next_dialog_id_ = 1;
  int dialogs_shown_ = 0;
  std::deque<OpenDialog> open_dialogs_;
  int next_eval_id_ = 1;
  std::map<int, std::function<void(Json)>> pending_evals_;
};

}  // namespace zelvo::shell::gtk
