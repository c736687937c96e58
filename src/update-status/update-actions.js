// The update check, the installation and its cancelling, through the host.
import { T } from "./texts.js";
import { formatClock, stripNotes } from "./versions.js";

/**
 * @param {{invoke: Function, ui: object, state: object, view: object,
 *   redraw: () => void}} parts view: createStatusView's
 */
export function createUpdateActions({ invoke, ui, state, view, redraw }) {
  async function check(visible) {
    if (state.busy) return;
    view.setBusy(true);
    state.offer = null;
    ui.install.hidden = true;
    if (visible) view.setState("checking", T.checking);
    try {
      const answer = await invoke("check_updates");
      if (answer && typeof answer === "object") {
        const notes = stripNotes(answer.notes);
        state.offer = { version: String(answer.version ?? ""), notes };
        view.setState("available", T.available(state.offer.version), notes);
        ui.install.textContent = T.installTo(state.offer.version);
        ui.install.hidden = false;
      } else {
        view.setState("current", T.current);
      }
      ui.check.textContent = T.checkAgain;
      ui.meta.textContent = T.meta(state.installed, formatClock(new Date()));
    } catch (reason) {
      if (visible) {
        view.setState("error", T.checkFailed, String(reason));
        ui.check.textContent = T.checkRetry;
      } else {
        view.setState("idle", T.notChecked);
      }
    } finally {
      view.setBusy(false);
      redraw();
    }
  }

  async function install() {
    if (state.busy || !state.offer) return;
    view.setBusy(true);
    state.cancelling = false;
    view.setState("installing", T.installing);
    ui.install.textContent = T.installRunning;
    view.showCancel(true);
    try {
      // On success the application ends while the installer runs; this
      // call never settles.
      await invoke("install_update");
    } catch (reason) {
      view.showCancel(false);
      if (state.cancelling) {
        // The user's own choice, not a failure: the offer stands.
        view.setState("available", T.cancelled(state.offer.version), state.offer.notes);
        ui.install.textContent = T.installTo(state.offer.version);
      } else {
        view.setState("error", T.installFailed, String(reason));
        ui.install.textContent = T.installRetry;
      }
      state.cancelling = false;
      view.setBusy(false);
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
      view.showCancel(true);
    });
  }

  return { check, install, cancelInstall };
}
