// While the page prints, the print layout gives the map area another size
// and the engine answers the resize with a new viewBox; the hold puts the
// extent the user saw back at once, so paper and PDF show that extent.

/** The hold over the element `map`: start and end, idle or holding. */
export function createPrintHold(win) {
  let printObserver = null;

  function keepCurrentMapView() {
    if (printObserver) return;
    const map = win.document.getElementById("map");
    const recorded = map?.getAttribute("viewBox");
    if (!recorded) return;
    // Observer callbacks run right after the script that changed the
    // attribute, before the page is drawn or printed. Putting it back
    // reports one more change, which finds the text equal.
    printObserver = new win.MutationObserver(() => {
      if (map.getAttribute("viewBox") !== recorded) map.setAttribute("viewBox", recorded);
    });
    printObserver.observe(map, { attributes: true, attributeFilter: ["viewBox"] });
  }

  function releaseMapView() {
    if (!printObserver) return;
    printObserver.disconnect();
    printObserver = null;
  }

  return { keepCurrentMapView, releaseMapView };
}

/** Replaces `print` and listens for the print events of the web view's own print command too. */
export function installPrintHold(win) {
  const hold = createPrintHold(win);
  const previousPrint = typeof win.print === "function" ? win.print.bind(win) : null;
  win.print = function print() {
    hold.keepCurrentMapView();
    if (!previousPrint) return undefined;
    try {
      return previousPrint();
    } catch (e) {
      // No afterprint follows a print that never started: the map would
      // stay frozen for good.
      hold.releaseMapView();
      throw e;
    }
  };
  win.addEventListener("beforeprint", hold.keepCurrentMapView);
  win.addEventListener("afterprint", hold.releaseMapView);
  return hold;
}
