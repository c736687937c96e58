// Alt and a click on a unit takes it out of the selection, in every engine
// tool. The listener sits on the map in the capture phase, after the
// lasso's, so the engine (listening in the bubbling phase) never sees the
// click and cannot act on it a second time.
import { askBridge } from "../dom.js";

export function installAltClickRemoval(map) {
  if (!map) return;
  map.addEventListener("click", (e) => {
    if (!e.altKey) return;
    const key = e.target.closest?.("[data-k]")?.getAttribute("data-k");
    if (!key) return;
    e.preventDefault();
    e.stopImmediatePropagation();
    // Without the bridge the click is still kept from the engine.
    askBridge("removeSelection", key);
  }, true);
}
