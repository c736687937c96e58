// What the version button and the dialog's update card show of the update
// state: the button's label and state, the card's message and note, and
// which of its buttons can be pressed.
import { T } from "./texts.js";

/**
 * @param {{button: Element, label: Element, ui: object, state: object}} parts
 *   state: the shared update state (installed, offer, busy, state)
 */
export function createStatusView({ button, label, ui, state }) {
  function setLabel() {
    label.textContent =
      state.state === "available" && state.offer ? "Update " + state.offer.version : "Version " + (state.installed || "…");
  }
  return {
    setState(name, message, note = "") {
      state.state = name;
      button.setAttribute("data-state", name);
      ui.status.setAttribute("data-state", name);
      ui.msg.textContent = message;
      ui.note.textContent = note;
      ui.note.hidden = note === "";
      setLabel();
    },
    setBusy(busy) {
      state.busy = busy;
      ui.check.disabled = busy;
      ui.install.disabled = busy;
    },
    showCancel(shown) {
      ui.cancel.hidden = !shown;
      ui.cancel.disabled = false;
      ui.cancel.textContent = T.cancel;
    },
  };
}
