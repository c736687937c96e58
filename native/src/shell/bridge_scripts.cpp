/*
 * Builds the JavaScript that gives a page its way to the host. The core script turns a call into
 * the key followed by JSON, passes it to `post`, and unpacks the reply into a value, a thrown text
 * or a long text fetched piece by piece. The dialog and updater scripts add their objects to the
 * `zelvoHost` that the core script creates and send everything through its `invoke`. They must
 * therefore run after it, and return without doing anything when it is absent.
 */
#include "bridge_scripts.hpp"

namespace zelvo::shell {

namespace {

// The page awaits a plain text on failure, never an Error object, so every
// way a call can fail ends in one string.
constexpr std::string_view kCoreBody = R"JS(
  var plainText = function (e) {
    if (typeof e === "string") return e;
    if (e && typeof e.message === "string") return e.message;
    return String(e);
  };
  var invoke = function invoke(command, args) {
    var message;
    try {
      message = JSON.stringify({ command: String(command), args: args === undefined ? {} : args });
    } catch (e) {
      return Promise.reject(plainText(e));
    }
    return Promise.resolve()
      .then(function () { return post(key + message); })
      .then(function (replyText) {
        var reply = JSON.parse(replyText);
        if (Object.prototype.hasOwnProperty.call(reply, "error")) throw String(reply.error);
        if (Object.prototype.hasOwnProperty.call(reply, "parts")) return pieces(reply.parts);
        return reply.value;
      }, function (e) { throw plainText(e); });
  };
  // A long text comes in pieces, one message each, asked for in turn, each
  // a string; put together they make the text (joined lazily by the script
  // engine).
  var pieces = function (parts) {
    var text = "";
    var next = function (index) {
      if (index >= parts.count) return text;
      return post(key + JSON.stringify({ part: { id: parts.id, index: index } })).then(function (piece) {
        text += piece;
        return next(index + 1);
      });
    };
    return next(0);
  };
  // The page's autosave says when it has written its entry: web storage
  // reports no failed write, so the host checks the data folder and answers
  // with a "zelvo-autosave-storage" event.
  window.addEventListener("zelvo-autosave-written", function (event) {
    var bytes = event && event.detail ? Number(event.detail.bytes) : 0;
    var note = JSON.stringify({ autosave: "written", bytes: bytes > 0 ? Math.floor(bytes) : 0 });
    Promise.resolve().then(function () { return post(key + note); }).catch(function () {});
  });
  var host = {};
  Object.defineProperty(host, "invoke", { value: invoke, enumerable: true });
  Object.defineProperty(window, "zelvoHost", { value: host, enumerable: true });
})();
)JS";

}  // namespace

// Writes the head of a function whose end, `})();`, stands in kCoreBody, so the two parts only
// parse together. `post` and `key` become variables inside that function and not properties of
// `window`. The key goes between the quotes unescaped, which holds because it consists of
// hexadecimal digits. If `post` does not evaluate to a function, the script returns before it
// defines `zelvoHost`.
std::string core_interface_script(std::string_view post, std::string_view key) {
  std::string script = "(function () {\n  \"use strict\";\n  var post = ";
  script += post;
  script += ";\n  var key = \"";
  script += key;
  script += "\";\n  if (typeof post !== \"function\") return;";
  script += kCoreBody;
  return script;
}

// Each dialog function becomes a "dialog:..." call, and a missing message is sent as "" because
// the host requires a text. A confirm counts as yes only when the reply is exactly `true`; through
// `window.confirm` a failed call counts as no.
std::string dialog_interface_script() {
  return R"JS((function () {
  "use strict";
  var host = window.zelvoHost;
  if (!host || typeof host.invoke !== "function") return;
  var invoke = host.invoke;
  var text = function (message) { return message === undefined ? "" : String(message); };
  var dialog = Object.freeze({
    message: function (message) { return invoke("dialog:message", { message: text(message) }); },
    confirm: function (message) {
      return invoke("dialog:confirm", { message: text(message) }).then(function (yes) { return yes === true; });
    },
    open: function (options) { return invoke("dialog:open", options || {}); },
    save: function (options) { return invoke("dialog:save", options || {}); }
  });
  Object.defineProperty(host, "dialog", { value: dialog, enumerable: true });
  // alert returns before the box closes; confirm answers with a promise.
  window.alert = function alert(message) {
    dialog.message(message).catch(function () {});
  };
  window.confirm = function confirm(message) {
    return dialog.confirm(message).catch(function () { return false; });
  };
})();
)JS";
}

// `call` makes one function per command: `check()` invokes "updater:check" with the given options,
// or {} without any, and returns the promise of `invoke`.
std::string updater_interface_script() {
  return R"JS((function () {
  "use strict";
  var host = window.zelvoHost;
  if (!host || typeof host.invoke !== "function") return;
  var invoke = host.invoke;
  var call = function (command) {
    return function (options) { return invoke("updater:" + command, options || {}); };
  };
  Object.defineProperty(host, "updater", {
    value: Object.freeze({
      check: call("check"),
      download: call("download"),
      downloadAndInstall: call("download_and_install"),
      install: call("install")
    }),
    enumerable: true
  });
})();
)JS";
}

}  // namespace zelvo::shell
