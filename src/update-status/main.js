"use strict";
// update-status.js: the version button, the version dialog with its update
// card and release history, and the update checks. Lives only in the
// desktop host: without the host bridge nothing is installed at all. Its
// only global is `zelvoVersionInfo`.
import { hostInvoke } from "./host.js";
import { buildButton, buildDialog } from "./markup.js";
import { drawHistory } from "./history-view.js";
import { T } from "./texts.js";
import { formatClock, stripNotes } from "./versions.js";

const SILENT_CHECK_MS = 4000;

function start() {
  const invoke = hostInvoke(window);
  if (!invoke) return;

  const { button, label } = buildButton();
  const sbHead = document.getElementById("sbHead");
  if (sbHead) sbHead.append(button);
  else {
    button.setAttribute("data-floating", "");
    document.body.append(button);
  }
  const ui = buildDialog();
  document.body.append(ui.dialog);

  const state = { installed: "", offer: null, busy: false, history: [], showAll: false, state: "idle", cancelling: false };
  let railLogo = null;

  const redraw = () => drawHistory(ui, state);

  function setLabel() {
    label.textContent =
      state.state === "available" && state.offer ? "Update " + state.offer.version : "Version " + (state.installed || "…");
  }

  function setState(name, message, note = "") {
    state.state = name;
    button.setAttribute("data-state", name);
    ui.status.setAttribute("data-state", name);
    ui.msg.textContent = message;
    ui.note.textContent = note;
    ui.note.hidden = note === "";
    setLabel();
  }

  function setBusy(busy) {
    state.busy = busy;
    ui.check.disabled = busy;
    ui.install.disabled = busy;
  }

  const railTitle = () => {
    if (railLogo) railLogo.title = T.railTitle(state.installed);
  };

  async function check(visible) {
    if (state.busy) return;
    setBusy(true);
    state.offer = null;
    ui.install.hidden = true;
    if (visible) setState("checking", T.checking);
    try {
      const answer = await invoke("check_updates");
      if (answer && typeof answer === "object") {
        const notes = stripNotes(answer.notes);
        state.offer = { version: String(answer.version ?? ""), notes };
        setState("available", T.available(state.offer.version), notes);
        ui.install.textContent = T.installTo(state.offer.version);
        ui.install.hidden = false;
      } else {
        setState("current", T.current);
      }
      ui.check.textContent = T.checkAgain;
      ui.meta.textContent = T.meta(state.installed, formatClock(new Date()));
    } catch (reason) {
      if (visible) {
        setState("error", T.checkFailed, String(reason));
        ui.check.textContent = T.checkRetry;
      } else {
        setState("idle", T.notChecked);
      }
    } finally {
      setBusy(false);
      redraw();
    }
  }

  function showCancel(shown) {
    ui.cancel.hidden = !shown;
    ui.cancel.disabled = false;
    ui.cancel.textContent = T.cancel;
  }

  async function install() {
    if (state.busy || !state.offer) return;
    setBusy(true);
    state.cancelling = false;
    setState("installing", T.installing);
    ui.install.textContent = T.installRunning;
    showCancel(true);
    try {
      // On success the application ends while the installer runs; this
      // call never settles.
      await invoke("install_update");
    } catch (reason) {
      showCancel(false);
      if (state.cancelling) {
        // The user's own choice, not a failure: the offer stands.
        setState("available", T.cancelled(state.offer.version), state.offer.notes);
        ui.install.textContent = T.installTo(state.offer.version);
      } else {
        setState("error", T.installFailed, String(reason));
        ui.install.textContent = T.installRetry;
      }
      state.cancelling = false;
      setBusy(false);
    }
  }

  function cancelInstall() {
    if (state.state !== "installing" || state.cancelling) return;
    state.cancelling = true;
    ui.cancel.disabled = true;
    ui.cancel.textContent = T.cancelling;
    // The installation's own call settles once its download has stopped.
    invoke("cancel_update_download").catch(() => {
      if (state.state !== "installing") return;
      state.cancelling = false;
      showCancel(true);
    });
  }

  function open() {
    redraw();
    if (!ui.dialog.open) {
      if (typeof ui.dialog.showModal === "function") ui.dialog.showModal();
      else ui.dialog.setAttribute("open", "");
    }
    button.setAttribute("aria-expanded", "true");
    check(true);
  }

  function close() {
    if (typeof ui.dialog.close === "function") ui.dialog.close();
    else {
      ui.dialog.removeAttribute("open");
      onClosed();
    }
  }

  function onClosed() {
    button.setAttribute("aria-expanded", "false");
    button.focus();
  }

  button.addEventListener("click", open);
  ui.close.addEventListener("click", close);
  ui.dialog.addEventListener("close", onClosed);
  // A click on the backdrop lands on the dialog element itself.
  ui.dialog.addEventListener("click", (e) => {
    if (e.target === ui.dialog) close();
  });
  ui.dialog.addEventListener("keydown", (e) => {
    // The modal dialog closes itself on Escape; the fallback needs this.
    if (e.key === "Escape" && typeof ui.dialog.showModal !== "function") close();
  });
  ui.check.addEventListener("click", () => check(true));
  ui.install.addEventListener("click", install);
  ui.cancel.addEventListener("click", cancelInstall);
  ui.more.addEventListener("click", () => {
    state.showAll = true;
    redraw();
  });

  // The shell builds the rail after this script has run. A zero-delay
  // timer can fire while the parser still waits for the shell's script, so
  // a page that is still loading gets one more look once every script ran.
  const hookRailLogo = () => {
    const tile = document.querySelector("#studioRail .studio-logo");
    if (!tile) return false;
    railLogo = tile;
    tile.style.cursor = "pointer";
    railTitle();
    tile.addEventListener("click", open);
    return true;
  };
  setTimeout(() => {
    if (!hookRailLogo() && document.readyState === "loading")
      document.addEventListener("DOMContentLoaded", hookRailLogo, { once: true });
  }, 0);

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

  setTimeout(() => check(false), SILENT_CHECK_MS);
}

start();
