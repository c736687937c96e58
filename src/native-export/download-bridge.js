// Replaces the engine's download function `o`: in the desktop host every
// file goes to the native save dialog through `save_export_file`, because
// the web view would otherwise drop it silently into the downloads folder.
import { staysBrowserDownload } from "./routing.js";
import { readAsBase64 } from "./base64.js";
import { failureText } from "./failure.js";
import { DOWNLOAD_STARTED, SAVE_CANCELLED, SAVE_COMMAND, savedText, failedText } from "./texts.js";

/**
 * `invoke` is the host bridge taken once at load, or null. Does nothing
 * when `o` is no function now: the engine's exports then stay its own.
 */
export function installDownloadBridge(win, invoke, feedback) {
  const previous = win.o;
  if (typeof previous !== "function") return false;

  function saveThroughHost(filename, data) {
    return readAsBase64(data, win.FileReader)
      .then((contentBase64) => invoke(SAVE_COMMAND, { filename, contentBase64 }))
      .then(
        (answer) => [typeof answer === "string" && answer !== "" ? savedText(answer) : SAVE_CANCELLED, false],
        (failure) => [failedText(failureText(failure)), true],
      )
      .then(([message, isError]) => feedback(message, isError))
      // The engine does not wait for this promise: a message that cannot be
      // shown must not turn into an unhandled rejection.
      .catch(() => {});
  }

  win.o = function o(filename, data) {
    if (staysBrowserDownload(filename, invoke !== null)) {
      const result = previous.call(this, filename, data);
      feedback(DOWNLOAD_STARTED, false);
      return result;
    }
    return saveThroughHost(filename, data);
  };
  return true;
}
