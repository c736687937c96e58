"use strict";
// update-status.js: the version button, the version dialog with its update
// card and release history, and the update checks. Lives only in the
// desktop host: without the host bridge nothing is installed at all. Its
// only global is `zelvoVersionInfo`.
import { hostInvoke } from "./host.js";
import { buildButton, buildDialog } from "./markup.js";
import { drawHistory } from "./history-view.js";
import { T } from "./texts.js";
import { createStatusView } from "./status-view.js";
import { createUpdateActions } from "./update-actions.js";
import { bindVersionDialog } from "./dialog-events.js";

const SILENT_CHECK_MS = 4000;

function placeButton(button) {
  const sbHead = document.getElementById("sbHead");
  if (sbHead) sbHead.append(button);
  else {
    button.setAttribute("data-floating", "");
    document.body.append(button);
  }
}

// The shell builds the rail after this script has run. A zero-delay
// timer can fire while the parser still waits for the shell's script, so
// a page that is still loading gets one more look once every script ran.
function hookRailLogo(found) {
  const hook = () => {
    const tile = document.querySelector("#studioRail .studio-logo");
    if (!tile) return false;
    found(tile);
    return true;
  };
  setTimeout(() => {
    if (!hook() && document.readyState === "loading") document.addEventListener("DOMContentLoaded", hook, { once: true });
  }, 0);
}

function start() {
  const invoke = hostInvoke(window);
  if (!invoke) return;

  const { button, label } = buildButton();
  placeButton(button);
  const ui = buildDialog();
  document.body.append(ui.dialog);

  const state = { installed: "", offer: null, busy: false, history: [], showAll: false, state: "idle", cancelling: false };
  let railLogo = null;
  const redraw = () => drawHistory(ui, state);
  const railTitle = () => {
    if (railLogo) railLogo.title = T.railTitle(state.installed);
  };
  const view = createStatusView({ button, label, ui, state });
  const actions = createUpdateActions({ invoke, ui, state, view, redraw });
  const open = bindVersionDialog({
    button, ui, actions, redraw,
    showAll() {
      state.showAll = true;
      redraw();
    },
  });
  hookRailLogo((tile) => {
    railLogo = tile;
    tile.style.cursor = "pointer";
    railTitle();
    tile.addEventListener("click", open);
  });

  window.zelvoVersionInfo = Object.freeze({ open });

  invoke("app_version").then(
    (version) => {
      state.installed = String(version ?? "");
      label.textContent = "Version " + state.installed;
      ui.vernum.textContent = state.installed;
      railTitle();
      redraw();
    },
    () => {
      label.textContent = T.versionUnknown;
    },
  );

  fetch("changelog.json", { cache: "no-store" })
    .then((r) => (r.ok ? r.json() : null))
    .then((data) => (Array.isArray(data?.versionen) ? data.versionen : []))
    .catch(() => [])
    .then((list) => {
      state.history = list;
      redraw();
    });

  setTimeout(() => actions.check(false), SILENT_CHECK_MS);
}

start();
