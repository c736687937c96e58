// The selection bar over the map: how many units are selected and how many
// people live in them, and the territory operations on the selection, each
// a click on the engine's own button. Also the Alt-click removal.
import { $, el, askBridge, clickId } from "../dom.js";
import { onSignal, selectedCount, territoryRow } from "../engine-signals.js";
import { TARGET_PROMPT } from "./target-options.js";
import { selectionText } from "./text.js";
import { installAltClickRemoval } from "./alt-click.js";
import { iconNode } from "../icons.js";

// Engine buttons that act on the territory chosen in the target select.
const NEEDS_TARGET = new Set(["btnGebAddSel", "btnGebRemoveSel"]);
const SYNC_DELAY_MS = 40;

/** The bar; `showSection` brings up the territories where an operation needs a target. */
export function buildSelectionBar(showSection) {
  const bar = $("studioSelection");
  if (!bar) return;
  const count = el("span", { class: "selection-count" });
  const name = el("input", { type: "text", id: "studioAreaName", placeholder: "Gebietsname", "aria-label": "Name des neuen Gebiets" });
  const colour = el("input", { type: "color", id: "studioAreaColor", "aria-label": "Gebietsfarbe" });
  const target = el("select", { id: "studioTargetGroup", "aria-label": "Zielgebiet" }, [new Option(TARGET_PROMPT, "")]);
  // Each button shows an icon before its text; where the bar would not fit
  // one row the styles drop the text, and the title still names it.
  const button = (action, text, glyph, cls) =>
    el("button", { type: "button", class: cls, "data-action": action, title: text }, [iconNode(glyph), el("span", { class: "selection-text" }, [text])]);
  bar.append(
    count, name, colour,
    button("btnGebCreate", "Gebiet anlegen", "areas", "primary"),
    target,
    button("btnGebAddSel", "Hinzufügen", "plus"),
    button("btnGebRemoveSel", "Aus Gebiet lösen", "minus"),
    button("btnSelInv", "Umkehren", "select"),
  );

  // The engine reads both fields when its create button is clicked.
  const engineColour = $("inpGebColor");
  if (engineColour?.value) colour.value = engineColour.value;
  name.addEventListener("input", () => {
    const field = $("inpGebName");
    if (field) field.value = name.value;
  });
  // Enter in the name field makes the territory, as the button beside it does.
  name.addEventListener("keydown", (e) => {
    if (e.key !== "Enter" || e.isComposing) return;
    e.preventDefault();
    act("btnGebCreate");
  });
  colour.addEventListener("input", () => {
    const field = $("inpGebColor");
    if (field) field.value = colour.value;
  });

  function syncSelection() {
    // The engine offers the next territory's colour in its field.
    if (engineColour?.value) colour.value = engineColour.value;
    const n = selectedCount();
    bar.hidden = n === 0;
    count.textContent = selectionText(n, askBridge("selectionStats"));
  }

  function act(action) {
    if (NEEDS_TARGET.has(action)) {
      if (target.value === "") {
        showSection("gebiete", false);
        target.focus();
        return;
      }
      const row = territoryRow(Number(target.value));
      if (!row) {
        showSection("gebiete", false);
        return;
      }
      // The engine makes that territory current; the button then acts on it.
      row.click();
    }
    clickId(action);
    if (action === "btnGebCreate") name.value = $("inpGebName")?.value ?? "";
    // By then the engine has written `selCount` and its lists.
    setTimeout(syncSelection, SYNC_DELAY_MS);
  }
  bar.addEventListener("click", (e) => {
    const action = e.target.closest?.("button[data-action]")?.getAttribute("data-action");
    if (action) act(action);
  });

  syncSelection();
  onSignal("selection", syncSelection);
  installAltClickRemoval($("map"));
}
