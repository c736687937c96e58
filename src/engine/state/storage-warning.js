// The line over the map that says the autosave keeps nothing; it stays
// until storage keeps the work again, unlike the notice line.
import { $ } from "../../common/dom.js";
const ID = "autosaveWarnung";

export function createStorageWarning() {
  let box = null;
  return {
    show(text) {
      if (!box) {
        box = document.createElement("div");
        box.id = ID;
        box.setAttribute("role", "alert");
        ($("mapwrap") || document.body).appendChild(box);
      }
      box.textContent = text;
      box.hidden = false;
    },
    hide() {
      if (box) box.hidden = true;
    },
    shown: () => !!box && !box.hidden,
  };
}
