// Copies of the base-map select and the three country switches floating
// over the map. Each copy drives its engine control by value and a bubbling
// `change`; the copies follow the engine back.
import { $, el, sendChange } from "../dom.js";
import { onSignal } from "../engine-signals.js";

const COUNTRIES = [
  { id: "ccD", text: "DE", name: "Deutschland" },
  { id: "ccA", text: "AT", name: "Österreich" },
  { id: "ccC", text: "CH", name: "Schweiz und Liechtenstein" },
];

export function buildMirrors() {
  const basis = $("selBasis");
  const copy = basis.cloneNode(true);
  copy.id = "studioBasis";
  copy.setAttribute("aria-label", "Kartenbasis");
  copy.value = basis.value;
  copy.addEventListener("change", () => {
    basis.value = copy.value;
    sendChange(basis);
  });
  basis.addEventListener("change", () => (copy.value = basis.value));

  const pairs = [[basis, copy, "value"]];
  const row = el("div", { class: "studio-control-row" }, [copy]);
  for (const c of COUNTRIES) {
    const control = $(c.id);
    const box = el("input", { type: "checkbox", "aria-label": c.name });
    box.checked = control.checked;
    box.addEventListener("change", () => {
      control.checked = box.checked;
      sendChange(control);
    });
    control.addEventListener("change", () => (box.checked = control.checked));
    pairs.push([control, box, "checked"]);
    row.append(el("label", { class: "studio-country", title: c.name }, [box, c.text]));
  }
  $("studioMapControls").append(row);

  // The engine writes its controls without an event when it restores a
  // snapshot (undo, redo), applies a state or loads a project; each of these
  // draws the base map anew. Following that keeps the copies right without
  // any `change`.
  const follow = () => {
    for (const [control, mirror, prop] of pairs) if (mirror[prop] !== control[prop]) mirror[prop] = control[prop];
  };
  onSignal("baseMap", follow);
  window.addEventListener("zelvo-history-change", follow);
}
