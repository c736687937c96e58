"use strict";
// native-export.js: runs once, right after the map engine. In the desktop
// host it sends the engine's files to the native save dialog; everywhere it
// keeps the map's visible extent while the page prints. Defines no global
// of its own: it replaces `o` and `print` and adds two window listeners.
import { hostInvoke } from "./host.js";
import { createFeedback } from "./feedback.js";
import { installDownloadBridge } from "./download-bridge.js";
import { installPrintHold } from "./print-hold.js";

(function start(win) {
  // Taken once: a bridge that appears later is not the host's.
  installDownloadBridge(win, hostInvoke(win), createFeedback(win));
  installPrintHold(win);
})(window);
