#include "gtk_shell.hpp"

#include <glib-unix.h>
#include <glib/gstdio.h>

#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <utility>

#include "../../assets/app_protocol.hpp"
#include "../../assets/start_document.hpp"
#include "../bridge_key.hpp"
#include "../bridge_scripts.hpp"
#include "../data_folder_lock.hpp"
#include "../origin.hpp"
#include "../reply_parts.hpp"
#include "../run_folders.hpp"
#include "../text.hpp"
#include "failed_start.hpp"
#include "file_drops.hpp"
#include "gl_renderer.hpp"
#include "glib_handles.hpp"
#include "gtk_dialogs.hpp"
#ifdef ZELVO_TEST_SEAMS
#include "test_seams.hpp"
#endif

namespace zelvo::shell {

std::unique_ptr<Shell> make_desktop_shell() { return std::make_unique<gtk::GtkShell>(); }

namespace gtk {

namespace {

// The script message handler that carries the host bridge's calls.
constexpr const char* kHandlerName = "zelvoHost";

// The reply's JSON text as the core interface parses it.
std::string reply_text(const Reply& reply) {
  if (reply.is_ok() && reply.json_text()) return "{\"value\":" + *reply.json_text() + "}";
  Json out = Json::object();
  if (reply.is_ok()) {
    out["value"] = reply.value();
  } else {
    out["error"] = reply.error();
  }
  // Invalid UTF-8 in a text would make dump() throw; the page gets U+FFFD.
  return out.dump(-1, ' ', false, Json::error_handler_t::replace);
}

struct Posted {
  std::function<void()> fn;
};

gboolean run_posted(gpointer data) {
  static_cast<Posted*>(data)->fn();
  return G_SOURCE_REMOVE;
}

void delete_posted(gpointer data) { delete static_cast<Posted*>(data); }

// Answers the page's promise with the text the core interface parses;
// runs on the main thread.
void deliver_text(WebKitScriptMessageReply* reply, JSCContext* context, const std::string& text) {
  const GRef<JSCValue> value(jsc_value_new_string(context, text.c_str()));
  webkit_script_message_reply_return_value(reply, value.get());
}

void deliver_reply(WebKitScriptMessageReply* reply, JSCContext* context, const Reply& result) {
  deliver_text(reply, context, reply_text(result));
}

// One piece of a long text, as the page's core interface parses it.
void deliver_piece(WebKitScriptMessageReply* reply, JSCContext* context, std::string_view piece) {
  deliver_text(reply, context, piece_literal(piece));
}

// The page asks for piece `index` of the long text `id`: {"part": {"id", "index"}}.
std::optional<std::pair<int, std::size_t>> piece_request(const Json& call) {
  if (!call.is_object() || !call.contains("part")) return std::nullopt;
  const Json& part = call["part"];
  if (!part.is_object() || !part.contains("id") || !part.contains("index") || !part["id"].is_number_integer() ||
      !part["index"].is_number_unsigned())
    return std::nullopt;
  return std::pair{part["id"].get<int>(), part["index"].get<std::size_t>()};
}

void serve_request(WebKitURISchemeRequest* request, gpointer user_data) {
  const auto* shell = static_cast<GtkShell*>(user_data);
  const auto& ctx = shell->context();
  auto answer =
      assets::answer_request(webkit_uri_scheme_request_get_uri(request), *ctx.assets, *ctx.policy, ctx.origin);
  // The body moves into the stream without a copy; index.html is megabytes.
  auto* body = new std::vector<std::uint8_t>(std::move(answer.data));
  const GOwned<GBytes, g_bytes_unref> bytes(g_bytes_new_with_free_func(
      body->data(), body->size(), [](gpointer p) { delete static_cast<std::vector<std::uint8_t>*>(p); }, body));
  const GRef<GInputStream> stream(g_memory_input_stream_new_from_bytes(bytes.get()));
  const GRef<WebKitURISchemeResponse> response(
      webkit_uri_scheme_response_new(stream.get(), static_cast<gint64>(g_bytes_get_size(bytes.get()))));
  webkit_uri_scheme_response_set_status(response.get(), answer.status, nullptr);
  webkit_uri_scheme_response_set_content_type(response.get(), answer.mime.c_str());
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  // Custom headers replace the ones WebKit would derive; without this the
  // page's fetch() would see no content type.
  if (!answer.header("Content-Type")) soup_message_headers_append(headers, "Content-Type", answer.mime.c_str());
  for (const auto& [name, value] : answer.headers) {
    soup_message_headers_append(headers, name.c_str(), value.c_str());
  }
  webkit_uri_scheme_response_set_http_headers(response.get(), headers);  // takes the headers
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

gboolean on_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply, gpointer user_data) {
  static_cast<GtkShell*>(user_data)->receive_message(value, reply);
  return TRUE;
}

// Pages stay on the app origin: links elsewhere and new windows go nowhere.
gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                          gpointer user_data) {
  const auto* shell = static_cast<GtkShell*>(user_data);
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
  if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  auto* action = webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  if (origin_of(uri ? uri : "") == shell->context().origin) {
    webkit_policy_decision_use(decision);
  } else {
    webkit_policy_decision_ignore(decision);
  }
  return TRUE;
}

void on_zoom_changed(WebKitWebView* view, GParamSpec*, gpointer) {
  if (webkit_web_view_get_zoom_level(view) != 1.0) webkit_web_view_set_zoom_level(view, 1.0);
}

void on_destroy(GtkWidget*, gpointer shell) {
  static_cast<GtkShell*>(shell)->window_destroyed();
  gtk_main_quit();
}

// The notice line of a window whose data folder another running program
// holds, and of a page brought back after its web process ended.
constexpr const char* kSecondWindowNotice =
    "Zelvo Builder läuft bereits in einem anderen Fenster – die Arbeit in diesem Fenster bleibt nur erhalten, "
    "wenn sie als Projekt gespeichert wird.";
constexpr const char* kRestartNotice = "Die Ansicht wurde nach einem Absturz neu gestartet.";

// A web process that ends again and again is not started for ever.
constexpr int kMaxRestarts = 3;
constexpr gint64 kRestartWindowUs = 60 * G_USEC_PER_SEC;

gint64 restart_window_us() {
#ifdef ZELVO_TEST_SEAMS
  // On a loaded machine a page takes up to a minute to load again: the
  // crash-loop test counts its crashes in a window of its own.
  if (const char* seconds = g_getenv("ZELVO_TEST_RESTART_WINDOW_S"))
    return g_ascii_strtoll(seconds, nullptr, 10) * G_USEC_PER_SEC;
#endif
  return kRestartWindowUs;
}

gboolean quit_on_signal(gpointer) {
  gtk_main_quit();
  return G_SOURCE_REMOVE;
}

Json size_json(int width, int height) { return Json{{"width", width}, {"height", height}}; }

}  // namespace

GtkShell::GtkShell() : main_thread_(std::this_thread::get_id()) {}

GtkShell::~GtkShell() = default;

void GtkShell::post_to_main_impl(std::function<void()> fn) {
  g_idle_add_full(G_PRIORITY_DEFAULT, run_posted, new Posted{std::move(fn)}, delete_posted);
}

std::unique_ptr<DialogFacility> GtkShell::create_dialog_facility_impl() { return std::make_unique<GtkDialogs>(*this); }

Result<void> GtkShell::build_impl() {
  main_thread_ = std::this_thread::get_id();
  if (!gtk_init_check(nullptr, nullptr)) {
    const char* display = gdk_get_display_arg_name();
    if (!display || !*display) display = g_getenv("DISPLAY");
    return fail(std::string("cannot open display: ") + (display && *display ? display : "(none)"));
  }
#ifdef ZELVO_TEST_SEAMS
  // Up before anything else can fail, so that a test sees the failed start's window.
  seams_ = std::make_unique<TestSeams>(*this);
  if (auto started = seams_->start(); !started.ok()) return started;
#endif
  if (auto made = create_web_context(); !made.ok()) return made;
  auto key = new_bridge_key();
  if (!key.ok()) return fail(key.error());
  bridge_key_ = std::move(key.value());
  content_manager_ = create_content_manager();
#ifdef ZELVO_TEST_SEAMS
  seams_->content_manager_created();
#endif
  return {};
}

Result<void> GtkShell::create_web_context() {
  const auto& ctx = context();
  // The page's web storage lives here; the folder is named by the
  // application identifier so that every version finds the saved work.
  GText data_dir(g_build_filename(g_get_user_data_dir(), ctx.app_id.c_str(), nullptr));
  GText cache_dir(g_build_filename(g_get_user_cache_dir(), ctx.app_id.c_str(), nullptr));
  if (g_mkdir_with_parents(data_dir.get(), 0700) != 0)
    return fail(std::string("Der Datenordner „") + data_dir.get() +
                "“ kann nicht angelegt werden: " + system_error_text(errno));
  // The folders of programs that were killed before they could remove them.
  remove_abandoned_run_folders();
  if (!ctx.window.private_browsing && take_data_folder(data_dir.get()) == FolderUse::in_use) {
    // Another running program keeps its work here: this window's storage
    // lives in a folder of its own for this run, so neither overwrites the
    // other's autosaved work.
    auto run_dir = make_run_folder();
    if (!run_dir.ok())
      return fail("Für dieses Fenster kann kein eigener Datenordner angelegt werden: " + run_dir.error());
    run_data_dir_ = std::move(run_dir).value();
    data_dir.reset(g_build_filename(run_data_dir_.c_str(), "data", nullptr));
    cache_dir.reset(g_build_filename(run_data_dir_.c_str(), "cache", nullptr));
    load_notice_ = kSecondWindowNotice;
    // Ended by a signal, the program still removes the folder.
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) g_unix_signal_add(signal, quit_on_signal, nullptr);
  }
  storage_dir_ = data_dir.get();
  if (ctx.window.private_browsing) {
    data_manager_ = webkit_website_data_manager_new_ephemeral();
  } else {
    data_manager_ = webkit_website_data_manager_new("base-data-directory", data_dir.get(), "base-cache-directory",
                                                    cache_dir.get(), nullptr);
  }
  web_context_ = webkit_web_context_new_with_website_data_manager(data_manager_);

  webkit_web_context_register_uri_scheme(web_context_, ctx.scheme.c_str(), serve_request, this, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(web_context_);
  // Secure, so the page is a secure context like an https page; CORS-enabled,
  // so the page's same-origin fetches (changelog.json) reach the protocol.
  webkit_security_manager_register_uri_scheme_as_secure(security, ctx.scheme.c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, ctx.scheme.c_str());
  return {};
}

WebKitUserContentManager* GtkShell::create_content_manager() {
  auto* manager = webkit_user_content_manager_new();
  if (!context().inject_bridge) return manager;
  const std::string pattern = context().origin + "/*";
  const gchar* allow[] = {pattern.c_str(), nullptr};
  const std::string post =
      std::string(
          "(function () { var h = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.") +
      kHandlerName + "; return h ? h.postMessage.bind(h) : null; })()";
  for (const std::string& source :
       {core_interface_script(post, bridge_key_), dialog_interface_script(), updater_interface_script()}) {
    const GOwned<WebKitUserScript, webkit_user_script_unref> script(
        webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow, nullptr));
    webkit_user_content_manager_add_script(manager, script.get());
  }
  g_signal_connect(manager, (std::string("script-message-with-reply-received::") + kHandlerName).c_str(),
                   G_CALLBACK(on_message), this);
  webkit_user_content_manager_register_script_message_handler_with_reply(manager, kHandlerName, nullptr);
  return manager;
}

void GtkShell::create_window() {
  const auto& ctx = context();
  const auto& w = ctx.window;
  const GRef<WebKitSettings> settings(webkit_settings_new());
  webkit_settings_set_enable_javascript(settings.get(), TRUE);
  webkit_settings_set_enable_html5_local_storage(settings.get(), TRUE);
  webkit_settings_set_javascript_can_open_windows_automatically(settings.get(), FALSE);
  // A software rasteriser paints the page faster on the CPU, with less
  // memory, than through GL; a real GPU is used.
  webkit_settings_set_hardware_acceleration_policy(settings.get(), gl_is_software(gdk_display_get_default())
                                                                       ? WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER
                                                                       : WEBKIT_HARDWARE_ACCELERATION_POLICY_ALWAYS);
#ifdef ZELVO_TEST_SEAMS
  webkit_settings_set_enable_write_console_messages_to_stdout(settings.get(), TRUE);
#endif
  web_view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", web_context_, "user-content-manager",
                                           content_manager_, "settings", settings.get(), nullptr));
  g_signal_connect(web_view_, "decide-policy", G_CALLBACK(on_decide_policy), this);
  if (!w.page_zoom) g_signal_connect(web_view_, "notify::zoom-level", G_CALLBACK(on_zoom_changed), nullptr);
  g_signal_connect_swapped(web_view_, "notify::uri", G_CALLBACK(+[](GtkShell* s) { s->page_origin_changed(); }), this);
  g_signal_connect(web_view_, "web-process-terminated",
                   G_CALLBACK(+[](WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer data) {
                     static_cast<GtkShell*>(data)->web_process_ended(reason);
                   }),
                   this);
  g_signal_connect(web_view_, "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer data) {
                     if (event == WEBKIT_LOAD_FINISHED) static_cast<GtkShell*>(data)->page_loaded();
                   }),
                   this);
  bool take_drops = w.shell_takes_file_drops;
#ifdef ZELVO_TEST_SEAMS
  // Lets the drop test show that its drag would reach the page otherwise.
  if (g_getenv("ZELVO_TEST_PAGE_GETS_DROPS")) take_drops = false;
#endif
  if (take_drops) take_file_drops(GTK_WIDGET(web_view_));

  window_ = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  gtk_window_set_title(window_, w.title.c_str());
  gtk_window_set_default_size(window_, w.width, w.height);
  // The content area's minimum: GTK derives the window's size hints from it,
  // which the window manager applies when the user drags the border.
  gtk_widget_set_size_request(GTK_WIDGET(web_view_), w.min_width, w.min_height);
  gtk_window_set_resizable(window_, w.resizable);
  gtk_window_set_decorated(window_, w.decorations);
  gtk_window_set_deletable(window_, w.closable);
  gtk_window_set_keep_above(window_, w.always_on_top);
  gtk_window_set_skip_taskbar_hint(window_, w.skip_taskbar);
  gtk_window_set_accept_focus(window_, w.focus);
  gtk_window_set_focus_on_map(window_, w.focus);
  if (w.maximized) gtk_window_maximize(window_);
  if (w.fullscreen) gtk_window_fullscreen(window_);
  if (ctx.icon.rgba.size() == static_cast<std::size_t>(ctx.icon.width) * ctx.icon.height * 4 && ctx.icon.width > 0) {
    const GOwned<GBytes, g_bytes_unref> pixels(g_bytes_new(ctx.icon.rgba.data(), ctx.icon.rgba.size()));
    const GRef<GdkPixbuf> icon(gdk_pixbuf_new_from_bytes(pixels.get(), GDK_COLORSPACE_RGB, TRUE, 8, ctx.icon.width,
                                                         ctx.icon.height, ctx.icon.width * 4));
    gtk_window_set_icon(window_, icon.get());
  }
  crash_view_ = std::make_unique<CrashView>(GTK_WIDGET(web_view_), [this] { retry_after_crashes(); });
  gtk_container_add(GTK_CONTAINER(window_), crash_view_->widget());
  g_signal_connect(window_, "destroy", G_CALLBACK(on_destroy), this);
}

Result<void> GtkShell::run_impl() {
  create_window();
  if (!window_ || !web_view_) return fail("Das Fenster oder seine Webansicht kann nicht erstellt werden.");
#ifdef ZELVO_TEST_SEAMS
  seams_->window_created();
#endif
  if (!context().window.private_browsing) {
    autosave_watch_ = std::make_unique<AutosaveWatch>(web_view_, storage_dir_);
    autosave_watch_->check_at_start();
  }
  start_page();
  if (context().window.visible) gtk_widget_show_all(GTK_WIDGET(window_));
  gtk_widget_grab_focus(GTK_WIDGET(web_view_));
  gtk_main();
  remove_run_data();
  return {};
}

void GtkShell::window_destroyed() {
  if (autosave_watch_) autosave_watch_->view_gone();
  window_ = nullptr;
  web_view_ = nullptr;
}

void GtkShell::remove_run_data() {
  if (run_data_dir_.empty()) return;
  // WebKit's network process writes the page's storage on its way out and
  // would bring back a folder removed before: the folder goes once the web
  // view, its context and WebKit's processes have ended.
  end_web_processes();
  std::error_code ec;
  std::filesystem::remove_all(run_data_dir_, ec);
  run_data_dir_.clear();
}

void GtkShell::end_web_processes() {
  if (window_) {
    g_signal_handlers_disconnect_by_func(window_, reinterpret_cast<gpointer>(on_destroy), this);
    gtk_widget_destroy(GTK_WIDGET(window_));
    window_destroyed();
  }
  g_clear_object(&web_context_);
  g_clear_object(&data_manager_);
  // Bounded: a process that hangs must not keep the program from ending.
  const gint64 until = g_get_monotonic_time() + 3 * G_USEC_PER_SEC;
  while (g_get_monotonic_time() < until) {
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
    if (waitpid(-1, nullptr, WNOHANG) < 0 && errno == ECHILD) return;
    g_usleep(10 * 1000);
  }
}

void GtkShell::start_page() {
  const std::string start = context().origin + "/" + context().window.start_page;
  // Handed over whole: through the app protocol WebKit reads a body in
  // pieces of 8 KiB, which for the megabytes of the start page costs most of
  // a second before the map can be drawn. The base URI keeps the page on the
  // app origin, so its web storage and 'self' stay those of the protocol.
  auto answer = assets::answer_request(start, *context().assets, *context().policy, context().origin);
  const std::string* policy = answer.header("Content-Security-Policy");
  if (answer.status != 200 || !policy) {
    webkit_web_view_load_uri(web_view_, start.c_str());
    return;
  }
  const std::string_view html(reinterpret_cast<const char*>(answer.data.data()), answer.data.size());
  auto* document = new std::string(assets::with_policy_element(html, *policy));
  GOwned<GBytes, g_bytes_unref> bytes(g_bytes_new_with_free_func(
      document->data(), document->size(), [](gpointer p) { delete static_cast<std::string*>(p); }, document));
  webkit_web_view_load_bytes(web_view_, bytes.get(), "text/html", "UTF-8", start.c_str());
}

void GtkShell::web_process_ended(WebKitWebProcessTerminationReason reason) {
  // The program ends its web process only by closing the window.
  if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API) return;
  const gint64 now = g_get_monotonic_time();
  const gint64 window = restart_window_us();
  std::erase_if(restarts_, [now, window](gint64 at) { return now - at > window; });
  if (static_cast<int>(restarts_.size()) >= kMaxRestarts) {
    g_printerr(
        "zelvo-builder: the page's web process ended %d times within a minute; it is not started again unless the "
        "user asks\n",
        kMaxRestarts + 1);
    restart_pending_ = false;
    crash_view_->show();
    return;
  }
  restarts_.push_back(now);
  // The page finds its work again in the autosave; the notice says why the
  // view began anew.
  restart_pending_ = true;
  start_page();
}

void GtkShell::retry_after_crashes() {
  // The user's own request starts the count afresh: the limit holds per
  // minute of automatic restarts, not for the rest of the run.
  restarts_.clear();
  start_page();
}

void GtkShell::page_loaded() {
  if (autosave_watch_ && page_origin_ == context().origin) autosave_watch_->page_loaded();
  std::string notice;
  if (restart_pending_) notice = kRestartNotice;
  restart_pending_ = false;
  if (!load_notice_.empty()) notice += (notice.empty() ? "" : " ") + load_notice_;
  if (notice.empty() || page_origin_ != context().origin) return;
  // The engine's notice function, with whatever the page itself reported
  // at its start (the restored work, say) kept after it. The document is new,
  // so the notice line holds only what it said since it loaded; on a busy
  // machine the load may finish after that notice has faded, and it is kept
  // all the same.
  const std::string script =
      "(function (notice) { if (typeof window.k !== 'function') return;"
      " var t = document.getElementById('toast');"
      " var said = t ? t.textContent : '';"
      " window.k(said ? notice + ' ' + said : notice, true); })(" +
      Json(notice).dump() + ");";
  webkit_web_view_evaluate_javascript(web_view_, script.c_str(), -1, nullptr, nullptr, nullptr, nullptr, nullptr);
}

void GtkShell::page_origin_changed() {
  const char* uri = webkit_web_view_get_uri(web_view_);
  page_origin_ = origin_of(uri ? uri : "");
}

void GtkShell::receive_message(JSCValue* message, WebKitScriptMessageReply* reply) {
  // The message's own context is WebKit's, which WebKit releases when it
  // has been idle for a while; a reference kept past that for a late reply
  // would end its machine from inside a posted task and bring the program
  // down. Replies are therefore made in a context of the shell's own that
  // lives as long as the shell.
  if (!reply_context_) reply_context_ = jsc_context_new();
  const std::string text = jsc_value_is_string(message) ? text_of(GText(jsc_value_to_string(message))) : "";
  // Only the program's own pages talk to the host: navigation never leaves
  // the app origin, but the message handler exists in every page's world.
  // And of those only the documents given the bridge: a same-origin blob:
  // document has the handler but not the key.
  const bool own_origin = page_origin_ == context().origin;
  const auto body = own_origin ? behind_bridge_key(text, bridge_key_) : std::nullopt;
  Json call = body ? Json::parse(*body, nullptr, false) : Json();
  if (const auto request = piece_request(call)) {
    // Answered at once, in the message's own context, as WebKit answers
    // its own messages: no reference to either outlives this call.
    if (const auto piece = reply_parts_.piece(request->first, request->second)) {
      deliver_piece(reply, jsc_value_get_context(message), *piece);
      reply_parts_.handed_out(request->first, request->second);
    } else {
      // The page's request itself fails: a piece is never an error text.
      webkit_script_message_reply_return_error_message(reply, "no such piece of an answer");
    }
    return;
  }
  webkit_script_message_reply_ref(reply);
  auto sink = [this, reply](Reply result) {
    // Cut where the answer is made, off the window's thread when it is.
    auto parted = std::make_shared<std::optional<PartedText>>(part_long_text(result));
    auto deliver = [this, reply, result = std::move(result), parted] {
      if (*parted) {
        const std::size_t count = (*parted)->count();
        const int id = reply_parts_.add(std::move(**parted));
        deliver_text(reply, reply_context_,
                     "{\"parts\":{\"id\":" + std::to_string(id) + ",\"count\":" + std::to_string(count) + "}}");
      } else {
        deliver_reply(reply, reply_context_, result);
      }
      webkit_script_message_reply_unref(reply);
    };
    if (on_main_thread()) {
      deliver();
    } else {
      post_to_main(std::move(deliver));
    }
  };
  Answer answer(std::move(sink));
  if (!own_origin) {
    answer.reject("calls from " + (page_origin_.empty() ? std::string("this page") : page_origin_) +
                  " are not accepted");
    return;
  }
  if (!body) {
    answer.reject("calls from a document without the host bridge are not accepted");
    return;
  }
  if (call.is_object() && call.contains("autosave")) {
    const auto bytes = call.value("bytes", Json(0));
    if (autosave_watch_ && call["autosave"] == "written")
      autosave_watch_->page_wrote(bytes.is_number_unsigned() ? bytes.get<std::uintmax_t>() : 0);
    answer.resolve(nullptr);
    return;
  }
  if (!call.is_object() || !call.contains("command") || !call["command"].is_string()) {
    answer.reject("invalid host bridge message");
    return;
  }
  Json args = call.contains("args") ? std::move(call["args"]) : Json::object();
  handle_invoke(call["command"].get<std::string>(), std::move(args), std::move(answer), page_origin_);
}

void GtkShell::show_failed_start_impl(std::string_view detail) {
  gtk::show_failed_start(
      detail, [this](GtkWidget* dialog, const std::string& text) { dialog_shown(dialog, DialogKind::message, text); });
}

void GtkShell::dialog_shown(GtkWidget* dialog, DialogKind kind, const std::string& text) {
#ifdef ZELVO_TEST_SEAMS
  if (seams_) seams_->dialog_shown(dialog, kind, text);
#else
  (void)dialog;
  (void)kind;
  (void)text;
#endif
}

bool GtkShell::window_command_impl(std::string_view group, std::string_view command, const Json& args, Answer& answer) {
  if (!window_ || !web_view_) return false;
  GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(window_));
  const GdkWindowState state = gdk ? gdk_window_get_state(gdk) : GdkWindowState(0);
  if (group == "webview") {
    if (command == "get_all_webviews") {
      answer.resolve(Json::array({context().window.label}));
    } else if (command == "webview_size") {
      answer.resolve(size_json(gtk_widget_get_allocated_width(GTK_WIDGET(web_view_)),
                               gtk_widget_get_allocated_height(GTK_WIDGET(web_view_))));
    } else {
      return false;
    }
    return true;
  }
  if (group != "window") return false;
  if (command == "title") {
    answer.resolve(gtk_window_get_title(window_) ? gtk_window_get_title(window_) : "");
  } else if (command == "inner_size") {
    answer.resolve(size_json(gtk_widget_get_allocated_width(GTK_WIDGET(web_view_)),
                             gtk_widget_get_allocated_height(GTK_WIDGET(web_view_))));
  } else if (command == "outer_size") {
    int width = 0, height = 0;
    gtk_window_get_size(window_, &width, &height);
    answer.resolve(size_json(width, height));
  } else if (command == "scale_factor") {
    answer.resolve(gtk_widget_get_scale_factor(GTK_WIDGET(window_)));
  } else if (command == "is_maximized") {
    answer.resolve(gtk_window_is_maximized(window_) != FALSE);
  } else if (command == "is_minimized") {
    answer.resolve((state & GDK_WINDOW_STATE_ICONIFIED) != 0);
  } else if (command == "is_fullscreen") {
    answer.resolve((state & GDK_WINDOW_STATE_FULLSCREEN) != 0);
  } else if (command == "is_decorated") {
    answer.resolve(gtk_window_get_decorated(window_) != FALSE);
  } else if (command == "is_resizable") {
    answer.resolve(gtk_window_get_resizable(window_) != FALSE);
  } else if (command == "is_visible") {
    answer.resolve(gtk_widget_get_visible(GTK_WIDGET(window_)) != FALSE);
  } else if (command == "is_focused") {
    answer.resolve(gtk_window_is_active(window_) != FALSE);
  } else if (command == "internal_toggle_maximize") {
    if (gtk_window_is_maximized(window_)) {
      gtk_window_unmaximize(window_);
    } else {
      gtk_window_maximize(window_);
    }
    answer.resolve(nullptr);
  } else if (command == "set_title") {
    // Reached only if the capability list ever grants it.
    const auto it = args.find("title");
    if (it == args.end() || !it->is_string()) return false;
    gtk_window_set_title(window_, it->get<std::string>().c_str());
    answer.resolve(nullptr);
  } else {
    return false;
  }
  return true;
}

}  // namespace gtk
}  // namespace zelvo::shell
