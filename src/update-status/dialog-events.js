// Opening and closing the version dialog, and what its buttons do.

/**
 * @param {{button: Element, ui: object, actions: object, redraw: () => void,
 *   showAll: () => void}} parts actions: createUpdateActions's
 * @returns {() => void} opens the dialog and checks for updates
 */
export function bindVersionDialog({ button, ui, actions, redraw, showAll }) {
  function open() {
    redraw();
    if (!ui.dialog.open) {
      if (typeof ui.dialog.showModal === "function") ui.dialog.showModal();
      else ui.dialog.setAttribute("open", "");
    }
    button.setAttribute("aria-expanded", "true");
    actions.check(true);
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
  ui.check.addEventListener("click", () => actions.check(true));
  ui.install.addEventListener("click", actions.install);
  ui.cancel.addEventListener("click", actions.cancelInstall);
  ui.more.addEventListener("click", showAll);
  return open;
}
