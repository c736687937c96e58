// The zoom group at the map: zoom in and out, whole map, zoom to the
// selection; and the table button's new face.
import { $, el, clickId } from "../dom.js";
import { iconNode } from "../icons.js";
import { onSignal, selectedCount } from "../engine-signals.js";

const ZSEL_TITLE = "Auf die Auswahl zoomen";
const ZSEL_EMPTY_TITLE = "Auf die Auswahl zoomen (erst Flächen auswählen)";

function zoomButton(id, label, iconName, target) {
  const button = el("button", { type: "button", id, title: label, "aria-label": label }, [iconNode(iconName)]);
  button.addEventListener("click", () => clickId(target));
  return button;
}

export function buildZoomGroup() {
  const group = $("zoomBtns");
  for (const [id, iconName] of [["zin", "plus"], ["zout", "minus"]]) {
    const button = $(id);
    button.replaceChildren(iconNode(iconName));
    button.setAttribute("aria-label", button.title);
  }
  const zsel = zoomButton("zsel", ZSEL_TITLE, "zoomsel", "tbZoomSel");
  group.append(el("span", { class: "zoom-divider" }), zoomButton("zfit", "Ganze Karte zeigen", "fit", "tbFit"), zsel);
  $("tbFit").classList.add("studio-legacy");
  $("tbZoomSel").classList.add("studio-legacy");

  const sync = () => {
    const none = selectedCount() === 0;
    zsel.disabled = none;
    zsel.title = none ? ZSEL_EMPTY_TITLE : ZSEL_TITLE;
  };
  sync();
  onSignal("selection", sync);

  $("tbTable").replaceChildren(iconNode("table"), el("span", {}, ["Tabelle"]));
}
