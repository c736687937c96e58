// How fast WebKitGTK turns one large HTML document into a loaded page,
// depending on how the custom scheme hands the body over. Loads the file
// given on the command line once through zelvo://localhost/ and prints,
// as JSON, the page's own marks (ms since navigation start) and the reads
// WebKit asked of the stream. Requests for other paths are answered from
// the file's folder (for a page that loads script files).
//
//   scheme_feed FILE MODE
//     memory  one GMemoryInputStream over the whole body, length given
//     counted the same bytes through a stream of our own that counts reads
//     bytes   webkit_web_view_load_bytes, the document handed over whole
//             (no scheme involved; the reference)
//     file    the file itself through a file:// URL (WebKit's own loader)
//
// Run under Xvfb. Prints figures; checks nothing.
#include <gio/gio.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace {

std::string g_body;
std::string g_mode;
std::map<gsize, int> g_read_sizes;  // requested size -> count
int g_reads = 0;
double g_first_read = -1, g_last_read = -1;
std::chrono::steady_clock::time_point g_t0;

double since_start() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - g_t0).count();
}

// A stream that serves a string and records each read's requested size.
struct CountedStream {
  GInputStream parent;
  gsize offset;
};
struct CountedStreamClass {
  GInputStreamClass parent_class;
};
G_DEFINE_TYPE(CountedStream, counted_stream, G_TYPE_INPUT_STREAM)

gssize counted_read(GInputStream* stream, void* buffer, gsize count, GCancellable*, GError**) {
  auto* self = reinterpret_cast<CountedStream*>(stream);
  ++g_reads;
  ++g_read_sizes[count];
  if (g_first_read < 0) g_first_read = since_start();
  g_last_read = since_start();
  const gsize n = std::min(count, g_body.size() - self->offset);
  std::memcpy(buffer, g_body.data() + self->offset, n);
  self->offset += n;
  return static_cast<gssize>(n);
}

// Answers at once on the calling thread instead of GIO's worker thread.
void counted_read_async(GInputStream* stream, void* buffer, gsize count, int, GCancellable* cancellable,
                        GAsyncReadyCallback callback, gpointer data) {
  GTask* task = g_task_new(stream, cancellable, callback, data);
  g_task_return_int(task, counted_read(stream, buffer, count, cancellable, nullptr));
  g_object_unref(task);
}

gssize counted_read_finish(GInputStream*, GAsyncResult* result, GError** error) {
  return g_task_propagate_int(G_TASK(result), error);
}

void counted_stream_class_init(CountedStreamClass* klass) {
  auto* input = G_INPUT_STREAM_CLASS(klass);
  input->read_fn = counted_read;
  input->read_async = counted_read_async;
  input->read_finish = counted_read_finish;
}
void counted_stream_init(CountedStream* self) { self->offset = 0; }

std::string g_folder;  // other requests are answered from FILE's folder

void serve_file(WebKitURISchemeRequest* request) {
  gchar* file = g_build_filename(g_folder.c_str(), webkit_uri_scheme_request_get_path(request), nullptr);
  gchar* text = nullptr;
  gsize length = 0;
  if (!g_file_get_contents(file, &text, &length, nullptr)) {
    GError* error = g_error_new(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "%s", file);
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
    g_free(file);
    return;
  }
  GBytes* bytes = g_bytes_new_take(text, length);
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, static_cast<gint64>(length));
  webkit_uri_scheme_response_set_content_type(response, g_str_has_suffix(file, ".js") ? "text/javascript" : "text/html");
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
  g_bytes_unref(bytes);
  g_free(file);
}

void serve(WebKitURISchemeRequest* request, gpointer) {
  if (std::strcmp(webkit_uri_scheme_request_get_path(request), "/index.html") != 0) return serve_file(request);
  GInputStream* stream;
  if (g_mode == "counted") {
    stream = G_INPUT_STREAM(g_object_new(counted_stream_get_type(), nullptr));
  } else {
    GBytes* bytes = g_bytes_new_static(g_body.data(), g_body.size());
    stream = g_memory_input_stream_new_from_bytes(bytes);
    g_bytes_unref(bytes);
  }
  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, static_cast<gint64>(g_body.size()));
  webkit_uri_scheme_response_set_content_type(response, "text/html");
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
}

void on_report(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer) {
  gchar* text = jsc_value_to_string(webkit_javascript_result_get_js_value(result));
  std::printf("{\"mode\":\"%s\",\"hostMs\":%.1f,\"firstReadMs\":%.1f,\"lastReadMs\":%.1f,\"reads\":%d,\"readSizes\":{", g_mode.c_str(), since_start(), g_first_read, g_last_read, g_reads);
  bool first = true;
  for (const auto& [size, count] : g_read_sizes) {
    std::printf("%s\"%zu\":%d", first ? "" : ",", size, count);
    first = false;
  }
  std::printf("},\"page\":%s}\n", text);
  std::fflush(stdout);
  g_free(text);
  gtk_main_quit();
}

// The page's own marks, reported after the load event and two frames.
constexpr const char* kProbe = R"JS(
(function () {
  const marks = {};
  const at = (name) => { marks[name] = Math.round(performance.now()); };
  document.addEventListener("DOMContentLoaded", () => at("domContentLoaded"));
  window.addEventListener("load", () => {
    at("load");
    // An unmapped view paints no frames; it reports at the load event.
    const frames = document.visibilityState === "hidden" ? (f) => f() : (f) => requestAnimationFrame(() => requestAnimationFrame(f));
    frames(() => {
      at("twoFrames");
      const paint = performance.getEntriesByType("paint").map((e) => [e.name, Math.round(e.startTime)]);
      const nav = performance.getEntriesByType("navigation")[0];
      marks.responseEnd = nav ? Math.round(nav.responseEnd) : null;
      marks.domInteractive = nav ? Math.round(nav.domInteractive) : null;
      for (const m of performance.getEntriesByType("mark")) marks[m.name] = Math.round(m.startTime);
      window.webkit.messageHandlers.feedReport.postMessage(JSON.stringify({ marks, paint }));
    });
  });
})();
)JS";

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s FILE memory|counted|bytes|file\n", argv[0]);
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  g_body = buffer.str();
  gchar* folder = g_path_get_dirname(argv[1]);
  g_folder = folder;
  g_free(folder);
  g_mode = argv[2];
  g_t0 = std::chrono::steady_clock::now();
  gtk_init(&argc, &argv);

  WebKitWebsiteDataManager* data = webkit_website_data_manager_new_ephemeral();
  WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(data);
  webkit_web_context_register_uri_scheme(context, "zelvo", serve, nullptr, nullptr);
  webkit_security_manager_register_uri_scheme_as_secure(webkit_web_context_get_security_manager(context), "zelvo");
  WebKitUserContentManager* content = webkit_user_content_manager_new();
  WebKitUserScript* probe = webkit_user_script_new(kProbe, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                   WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(content, probe);
  webkit_user_script_unref(probe);
  g_signal_connect(content, "script-message-received::feedReport", G_CALLBACK(on_report), nullptr);
  webkit_user_content_manager_register_script_message_handler(content, "feedReport");

  auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager",
                                            content, nullptr));
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 1440, 900);
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
  // ZELVO_FEED_HIDDEN=1: the window stays unmapped, so nothing is painted.
  const char* hidden = g_getenv("ZELVO_FEED_HIDDEN");
  if (!hidden || !*hidden) gtk_widget_show_all(window);
  if (g_mode == "bytes") {
    GBytes* bytes = g_bytes_new_static(g_body.data(), g_body.size());
    webkit_web_view_load_bytes(view, bytes, "text/html", "utf-8", "zelvo://localhost/index.html");
    g_bytes_unref(bytes);
  } else if (g_mode == "file") {
    gchar* absolute = g_canonicalize_filename(argv[1], nullptr);
    gchar* uri = g_filename_to_uri(absolute, nullptr, nullptr);
    webkit_web_view_load_uri(view, uri);
    g_free(uri);
    g_free(absolute);
  } else {
    webkit_web_view_load_uri(view, "zelvo://localhost/index.html");
  }
  gtk_main();
  return 0;
}
