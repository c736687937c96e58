// The host bridge's side in the host: the scripts given to every page of the
// app origin, and the messages that come back through its handler, each
// answered exactly once.
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "../bridge_key.hpp"
#include "../bridge_scripts.hpp"
#include "../reply_parts.hpp"
#include "../text.hpp"
#include "glib_handles.hpp"
#include "gtk_shell.hpp"

namespace zelvo::shell::gtk {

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

// Answers the page's promise with the text the core interface parses;
// runs on the main thread.
void deliver_text(WebKitScriptMessageReply* reply, JSCContext* context, const std::string& text) {
  const GRef<JSCValue> value(jsc_value_new_string(context, text.c_str()));
  webkit_script_message_reply_return_value(reply, value.get());
}

void deliver_reply(WebKitScriptMessageReply* reply, JSCContext* context, const Reply& result) {
  deliver_text(reply, context, reply_text(result));
}

// One piece of a long text, parsed here from its literal: the page receives
// the string itself, of one byte per character wherever the text allows and
// no longer than it needs, and has nothing of its own to parse or collect.
void deliver_piece(WebKitScriptMessageReply* reply, JSCContext* context, const std::string& literal) {
  const GRef<JSCValue> value(jsc_value_new_from_json(context, literal.c_str()));
  webkit_script_message_reply_return_value(reply, value.get());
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

gboolean on_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply, gpointer user_data) {
  static_cast<GtkShell*>(user_data)->receive_message(value, reply);
  return TRUE;
}

}  // namespace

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
    webkit_script_message_reply_ref(reply);
    reply_parts_.request(request->first, request->second, [this, reply](const std::string* literal) {
      if (literal) {
        deliver_piece(reply, reply_context_, *literal);
      } else {
        // The page's request itself fails: a piece is never an error text.
        webkit_script_message_reply_return_error_message(reply, "no such piece of an answer");
      }
      webkit_script_message_reply_unref(reply);
    });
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

}  // namespace zelvo::shell::gtk
