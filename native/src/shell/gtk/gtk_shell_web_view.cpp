// The web view: its settings, what it may load and its zoom, and the start
// page handed over whole.
#include <string>
#include <string_view>

#include "../../assets/app_protocol.hpp"
#include "../../assets/start_document.hpp"
#include "../origin.hpp"
#include "file_drops.hpp"
#include "gl_renderer.hpp"
#include "glib_handles.hpp"
#include "gtk_shell.hpp"

namespace zelvo::shell::gtk {

namespace {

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

}  // namespace

void GtkShell::create_web_view() {
  const auto& w = context().window;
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

void GtkShell::page_origin_changed() {
  const char* uri = webkit_web_view_get_uri(web_view_);
  page_origin_ = origin_of(uri ? uri : "");
}

}  // namespace zelvo::shell::gtk
