#include "test_seams.hpp"

#include <gdk/gdkx.h>
#include <gio/gunixsocketaddress.h>
#include <glib/gstdio.h>

#include <cstdlib>
#include <memory>

#include "glib_handles.hpp"

namespace zelvo::shell::gtk {

namespace {

const char* kind_name(DialogKind kind) {
  switch (kind) {
    case DialogKind::message: return "message";
    case DialogKind::question: return "question";
    case DialogKind::open_file: return "open_file";
    case DialogKind::save_file: return "save_file";
  }
  return "?";
}

// One client connection: reads a line, answers it, reads the next.
struct Connection {
  TestSeams* seams;
  GRef<GSocketConnection> connection;
  GRef<GDataInputStream> input;
};

void read_next(Connection* c);

void close_connection(Connection* c) { delete c; }

void on_line(GObject* source, GAsyncResult* result, gpointer data) {
  auto* c = static_cast<Connection*>(data);
  gsize length = 0;
  const GText line(g_data_input_stream_read_line_finish_utf8(G_DATA_INPUT_STREAM(source), result, &length, nullptr));
  if (!line) {
    close_connection(c);
    return;
  }
  Json request = Json::parse(line.get(), nullptr, false);
  c->seams->handle(request, [c](Json reply) {
    const std::string text = reply.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
    GOutputStream* out = g_io_stream_get_output_stream(G_IO_STREAM(c->connection.get()));
    g_output_stream_write_all(out, text.data(), text.size(), nullptr, nullptr, nullptr);
    read_next(c);
  });
}

void read_next(Connection* c) {
  g_data_input_stream_read_line_async(c->input.get(), G_PRIORITY_DEFAULT, nullptr, on_line, c);
}

gboolean on_incoming(GSocketService*, GSocketConnection* connection, GObject*, gpointer data) {
  auto* c = new Connection{
      static_cast<TestSeams*>(data), GRef<GSocketConnection>(G_SOCKET_CONNECTION(g_object_ref(connection))),
      GRef<GDataInputStream>(g_data_input_stream_new(g_io_stream_get_input_stream(G_IO_STREAM(connection))))};
  read_next(c);
  return TRUE;
}

// The handler through which page code started by "eval" reports back. The
// page's own promise chain keeps the code alive while it waits, however
// long; a handler awaiting the promise from outside may be collected.
constexpr const char* kEvalHandler = "zelvoSeam";

void on_eval_message(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer data) {
  JSCValue* value = webkit_javascript_result_get_js_value(result);
  const std::string text = text_of(GText(jsc_value_to_string(value)));
  static_cast<TestSeams*>(data)->eval_settled(Json::parse(text, nullptr, false));
}

void on_eval_started(GObject* source, GAsyncResult* result, gpointer data) {
  std::unique_ptr<std::function<void(std::string)>> failed(static_cast<std::function<void(std::string)>*>(data));
  GErrorHolder error;
  const GRef<JSCValue> value(webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, error.out()));
  if (!value) (*failed)(error ? error.message() : "unknown");
}

}  // namespace

TestSeams::~TestSeams() {
  if (service_) g_socket_service_stop(service_);
  if (!socket_path_.empty()) g_unlink(socket_path_.c_str());
}

Result<void> TestSeams::start() {
  const char* path = std::getenv("ZELVO_TEST_SOCKET");
  if (!path || !*path) return {};
  socket_path_ = path;
  g_unlink(path);
  service_ = g_socket_service_new();
  const GRef<GSocketAddress> address(g_unix_socket_address_new(path));
  GErrorHolder err;
  const bool ok = g_socket_listener_add_address(G_SOCKET_LISTENER(service_), address.get(), G_SOCKET_TYPE_STREAM,
                                                G_SOCKET_PROTOCOL_DEFAULT, nullptr, nullptr, err.out());
  if (!ok) return fail(std::string("test socket ") + path + ": " + err.message());
  g_signal_connect(service_, "incoming", G_CALLBACK(on_incoming), this);
  g_socket_service_start(service_);
  return {};
}

void TestSeams::content_manager_created() {
  if (!service_) return;
  WebKitUserContentManager* manager = shell_.content_manager();
  g_signal_connect(manager, (std::string("script-message-received::") + kEvalHandler).c_str(),
                   G_CALLBACK(on_eval_message), this);
  webkit_user_content_manager_register_script_message_handler(manager, kEvalHandler);
}

void TestSeams::window_created() {
  g_signal_connect(shell_.web_view(), "load-changed",
                   G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer data) {
                     auto* seams = static_cast<TestSeams*>(data);
                     if (event == WEBKIT_LOAD_STARTED) seams->loaded_ = false;
                     if (event == WEBKIT_LOAD_FINISHED) seams->loaded_ = true;
                   }),
                   this);
}

void TestSeams::dialog_shown(GtkWidget* dialog, DialogKind kind, const std::string& text) {
  const int id = next_dialog_id_++;
  ++dialogs_shown_;
  open_dialogs_.push_back({id, dialog, kind, text});
  g_signal_connect(dialog, "destroy", G_CALLBACK(+[](GtkWidget* w, gpointer data) {
                     auto& list = static_cast<TestSeams*>(data)->open_dialogs_;
                     std::erase_if(list, [w](const OpenDialog& d) { return d.widget == w; });
                   }),
                   this);
}

namespace {

// What a user sees of a file chooser: its title, the proposed name, the
// folder it shows, and each filter's name with its patterns.
Json chooser_details(GtkWidget* widget) {
  auto* chooser = GTK_FILE_CHOOSER(widget);
  const auto owned = [](GText text) { return text ? Json(std::string(text.get())) : Json(nullptr); };
  Json filters = Json::array();
  const GOwned<GSList, g_slist_free> list(gtk_file_chooser_list_filters(chooser));
  for (GSList* f = list.get(); f; f = f->next) {
    Json patterns = Json::array();
    // "(sa(us))": the name, then (kind, text) rules; kind 0 is a pattern.
    const GOwned<GVariant, g_variant_unref> rules(gtk_file_filter_to_gvariant(GTK_FILE_FILTER(f->data)));
    GVariantIter* iter = nullptr;
    const gchar* name = nullptr;
    g_variant_get(rules.get(), "(&sa(us))", &name, &iter);
    const GOwned<GVariantIter, g_variant_iter_free> owned_iter(iter);
    guint32 kind = 0;
    const gchar* text = nullptr;
    while (g_variant_iter_loop(iter, "(u&s)", &kind, &text)) {
      if (kind == 0) patterns.push_back(text);
    }
    filters.push_back({{"name", name ? name : ""}, {"patterns", patterns}});
  }
  const gchar* title = gtk_window_get_title(GTK_WINDOW(widget));
  Json details{{"title", title ? title : ""},
               {"filters", filters},
               {"folder", owned(GText(gtk_file_chooser_get_current_folder(chooser)))}};
  if (gtk_file_chooser_get_action(chooser) == GTK_FILE_CHOOSER_ACTION_SAVE) {
    details["currentName"] = owned(GText(gtk_file_chooser_get_current_name(chooser)));
  }
  return details;
}

}  // namespace

namespace {

// What the window shows of its own beside the page: the texts of its
// visible labels and buttons, in the order of the widget tree.
void native_texts(GtkWidget* widget, Json& texts) {
  if (!gtk_widget_get_mapped(widget) || WEBKIT_IS_WEB_VIEW(widget)) return;
  if (GTK_IS_BUTTON(widget)) {
    const gchar* label = gtk_button_get_label(GTK_BUTTON(widget));
    if (label) texts.push_back({{"button", label}});
    return;
  }
  if (GTK_IS_LABEL(widget)) {
    texts.push_back({{"label", gtk_label_get_text(GTK_LABEL(widget))}});
    return;
  }
  if (!GTK_IS_CONTAINER(widget)) return;
  const GOwned<GList, g_list_free> children(gtk_container_get_children(GTK_CONTAINER(widget)));
  for (GList* c = children.get(); c; c = c->next) native_texts(GTK_WIDGET(c->data), texts);
}

GtkWidget* visible_button(GtkWidget* widget, const std::string& label) {
  if (!gtk_widget_get_mapped(widget) || WEBKIT_IS_WEB_VIEW(widget)) return nullptr;
  if (GTK_IS_BUTTON(widget)) {
    const gchar* text = gtk_button_get_label(GTK_BUTTON(widget));
    return text && label == text ? widget : nullptr;
  }
  if (!GTK_IS_CONTAINER(widget)) return nullptr;
  const GOwned<GList, g_list_free> children(gtk_container_get_children(GTK_CONTAINER(widget)));
  for (GList* c = children.get(); c; c = c->next) {
    if (GtkWidget* found = visible_button(GTK_WIDGET(c->data), label)) return found;
  }
  return nullptr;
}

}  // namespace

Json TestSeams::dialog_list() const {
  Json open = Json::array();
  for (const auto& d : open_dialogs_) {
    Json entry{{"id", d.id}, {"kind", kind_name(d.kind)}, {"text", d.text}};
    if (d.kind == DialogKind::open_file || d.kind == DialogKind::save_file)
      entry["chooser"] = chooser_details(d.widget);
    open.push_back(std::move(entry));
  }
  return Json{{"ok", true}, {"open", open}, {"shown", dialogs_shown_}};
}

Json TestSeams::window_state() const {
  GtkWindow* window = shell_.window();
  WebKitWebView* view = shell_.web_view();
  if (!window || !view) return Json{{"ok", false}, {"error", "no window"}};
  int outer_w = 0, outer_h = 0;
  gtk_window_get_size(window, &outer_w, &outer_h);
  GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(window));
  const char* title = gtk_window_get_title(window);
  const char* uri = webkit_web_view_get_uri(view);
  return Json{{"ok", true},
              {"loaded", loaded_},
              {"uri", uri ? uri : ""},
              {"title", title ? title : ""},
              {"width", gtk_widget_get_allocated_width(GTK_WIDGET(view))},
              {"height", gtk_widget_get_allocated_height(GTK_WIDGET(view))},
              {"outerWidth", outer_w},
              {"outerHeight", outer_h},
              {"zoom", webkit_web_view_get_zoom_level(view)},
              {"paintsOnGpu", webkit_settings_get_hardware_acceleration_policy(webkit_web_view_get_settings(view)) ==
                                  WEBKIT_HARDWARE_ACCELERATION_POLICY_ALWAYS},
              {"hasIcon", gtk_window_get_icon(window) != nullptr},
              {"decorated", gtk_window_get_decorated(window) != FALSE},
              {"resizable", gtk_window_get_resizable(window) != FALSE},
              {"xid", gdk ? Json(static_cast<unsigned long>(gdk_x11_window_get_xid(gdk))) : Json(nullptr)}};
}

namespace {

// A file chooser takes an answer only once the folder it was sent to has
// loaded: an open dialog selects the file no sooner, and a save dialog checks
// the typed name against the folder it shows, so an accept given while the
// folder still changes is dropped without a response. The answer therefore
// waits until the dialog shows what was asked, as a user would (at most five
// seconds), and is given again, as a second click on the button, while the
// dialog stays open.
struct PendingAccept {
  GRef<GtkWidget> dialog;  // held until the answer is given
  std::string folder;      // save dialogs: the folder and the typed name
  std::string name;
  std::string path;  // open dialogs: the selected file
  int polls = 0;
  int since_accept = -1;
  int accepts = 0;
};

bool shows_answer(const PendingAccept& w) {
  auto* chooser = GTK_FILE_CHOOSER(w.dialog.get());
  if (!w.path.empty()) return text_of(GText(gtk_file_chooser_get_filename(chooser))) == w.path;
  return text_of(GText(gtk_file_chooser_get_current_folder(chooser))) == w.folder &&
         text_of(GText(gtk_file_chooser_get_current_name(chooser))) == w.name;
}

void accept_when_shown(PendingAccept* pending) {
  g_timeout_add(
      20,
      +[](gpointer data) -> gboolean {
        auto* w = static_cast<PendingAccept*>(data);
        constexpr int wait_polls = 250, again_polls = 50, most_accepts = 5;
        if (gtk_widget_get_visible(w->dialog.get()) && w->accepts < most_accepts) {
          ++w->polls;
          const bool due =
              w->since_accept < 0 ? shows_answer(*w) || w->polls >= wait_polls : ++w->since_accept >= again_polls;
          if (!due) return G_SOURCE_CONTINUE;
          w->since_accept = 0;
          ++w->accepts;
          gtk_dialog_response(GTK_DIALOG(w->dialog.get()), GTK_RESPONSE_ACCEPT);
          return G_SOURCE_CONTINUE;
        }
        delete w;
        return G_SOURCE_REMOVE;
      },
      pending);
}

// A save onto an existing file asks whether to replace it; the test's answer
// with that path already says yes.
GtkFileChooserConfirmation replace_confirmed(GtkFileChooser*, gpointer) {
  return GTK_FILE_CHOOSER_CONFIRMATION_ACCEPT_FILENAME;
}

}  // namespace

Result<void> TestSeams::answer_dialog(const Json& request) {
  if (open_dialogs_.empty()) return fail("no dialog is open");
  OpenDialog dialog = open_dialogs_.front();
  if (request.contains("id")) {
    bool found = false;
    for (const auto& d : open_dialogs_) {
      if (request["id"] == d.id) {
        dialog = d;
        found = true;
      }
    }
    if (!found) return fail("no such dialog");
  }
  const Json& response = request.value("response", Json("ok"));
  gint code = GTK_RESPONSE_CANCEL;
  if (response.is_object() && response.contains("path") && response["path"].is_string()) {
    auto* chooser = GTK_FILE_CHOOSER(dialog.widget);
    const std::string path = response["path"].get<std::string>();
    auto* pending = new PendingAccept;
    pending->dialog.reset(GTK_WIDGET(g_object_ref(dialog.widget)));
    if (gtk_file_chooser_get_action(chooser) == GTK_FILE_CHOOSER_ACTION_SAVE) {
      // What a user does in a save dialog: go to the folder, type the name.
      // Selecting an existing file instead happens only once the folder has
      // loaded, after the answer would already be taken.
      pending->folder = text_of(GText(g_path_get_dirname(path.c_str())));
      pending->name = text_of(GText(g_path_get_basename(path.c_str())));
      gtk_file_chooser_set_current_folder(chooser, pending->folder.c_str());
      gtk_file_chooser_set_current_name(chooser, pending->name.c_str());
      g_signal_connect(chooser, "confirm-overwrite", G_CALLBACK(replace_confirmed), nullptr);
    } else {
      pending->path = path;
      gtk_file_chooser_set_filename(chooser, path.c_str());
    }
    accept_when_shown(pending);
    return {};
  } else if (response == "ok") {
    code = GTK_RESPONSE_OK;
  } else if (response == "yes") {
    code = GTK_RESPONSE_YES;
  } else if (response == "no") {
    code = GTK_RESPONSE_NO;
  } else if (response == "close") {
    code = GTK_RESPONSE_DELETE_EVENT;
  }
  gtk_dialog_response(GTK_DIALOG(dialog.widget), code);
  return {};
}

void TestSeams::handle(const Json& request, std::function<void(Json)> reply) {
  const std::string op = request.is_object() ? request.value("op", "") : "";
  const auto refuse = [&](const std::string& text) { reply(Json{{"ok", false}, {"error", text}}); };
  if (op == "window") return reply(window_state());
  if (op == "dialogs") return reply(dialog_list());
  if (op == "answer") {
    if (auto answered = answer_dialog(request); !answered.ok()) return refuse(answered.error());
    return reply(Json{{"ok", true}});
  }
  if (op == "native") {
    Json texts = Json::array();
    if (shell_.window()) native_texts(GTK_WIDGET(shell_.window()), texts);
    return reply(Json{{"ok", true}, {"texts", texts}});
  }
  if (op == "press") {
    // A click on a button of the window's own, found by its label.
    GtkWidget* button =
        shell_.window() ? visible_button(GTK_WIDGET(shell_.window()), request.value("label", "")) : nullptr;
    if (!button) return refuse("no such button");
    gtk_button_clicked(GTK_BUTTON(button));
    return reply(Json{{"ok", true}});
  }
  if (op == "resize") {
    gtk_window_resize(shell_.window(), request.value("width", 0), request.value("height", 0));
    return reply(Json{{"ok", true}});
  }
  if (op == "close") {
    // What the title bar's close button does.
    gtk_window_close(shell_.window());
    return reply(Json{{"ok", true}});
  }
  if (op == "zoom") {
    webkit_web_view_set_zoom_level(shell_.web_view(), request.value("level", 1.0));
    return reply(Json{{"ok", true}, {"zoom", webkit_web_view_get_zoom_level(shell_.web_view())}});
  }
  if (op == "eval") {
    // The body of an async function in the page's own world, so it runs
    // under the page's policy and sees what the page sees.
    const int id = next_eval_id_++;
    pending_evals_[id] = std::move(reply);
    const std::string id_text = std::to_string(id);
    const std::string script = "(function () { const post = (r) => window.webkit.messageHandlers." +
                               std::string(kEvalHandler) + ".postMessage(JSON.stringify(r));\n(async () => {\n" +
                               request.value("js", "") + "\n})().then((value) => post({ id: " + id_text +
                               ", ok: true, value: value === undefined ? null : value }),"
                               " (e) => post({ id: " +
                               id_text + ", ok: false, error: String(e) })); })();";
    auto* failed = new std::function<void(std::string)>([this, id](std::string error) {
      eval_settled(Json{{"id", id}, {"ok", false}, {"error", std::move(error)}});
    });
    webkit_web_view_evaluate_javascript(shell_.web_view(), script.c_str(), -1, nullptr, nullptr, nullptr,
                                        on_eval_started, failed);
    return;
  }
  refuse("unknown op: " + op);
}

void TestSeams::eval_settled(const Json& result) {
  if (!result.is_object() || !result.contains("id") || !result["id"].is_number_integer()) return;
  const auto it = pending_evals_.find(result["id"].get<int>());
  if (it == pending_evals_.end()) return;
  auto reply = std::move(it->second);
  pending_evals_.erase(it);
  Json out = result;
  out.erase("id");
  if (!out.contains("value")) out["value"] = nullptr;
  reply(std::move(out));
}

}  // namespace zelvo::shell::gtk
