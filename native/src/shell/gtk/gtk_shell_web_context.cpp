// Where the page lives: its web storage in the data folder (or a folder of
// this run's own when another program holds it), and the app protocol that
// serves its files.
#include <glib-unix.h>
#include <glib/gstdio.h>

#include <cerrno>
#include <string>
#include <vector>

#include "../../assets/app_protocol.hpp"
#include "../data_folder_lock.hpp"
#include "../run_folders.hpp"
#include "../text.hpp"
#include "glib_handles.hpp"
#include "gtk_shell.hpp"

namespace zelvo::shell::gtk {

namespace {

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

// The notice line of a window whose data folder another running program
// holds.
constexpr const char* kSecondWindowNotice =
    "Zelvo Builder läuft bereits in einem anderen Fenster – die Arbeit in diesem Fenster bleibt nur erhalten, "
    "wenn sie als Projekt gespeichert wird.";

gboolean quit_on_signal(gpointer) {
  gtk_main_quit();
  return G_SOURCE_REMOVE;
}

}  // namespace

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

}  // namespace zelvo::shell::gtk
