// Tabs over the table view: the selected rows, the territory rows, or every
// unit row.
import { $, el, askBridge } from "../dom.js";
import { onSignal, tableBody, isTableOpen } from "../engine-signals.js";
import { TABLE_VIEWS, selectedMatcher, rowShown } from "./filter.js";

function selectedNames() {
  const names = askBridge("selectedNames");
  return Array.isArray(names) ? names : [];
}

export function buildTableTabs() {
  let current = "all";
  const tabs = el("div", { id: "studioTableTabs", role: "tablist", "aria-label": "Tabellenansicht" });
  for (const { view, label } of TABLE_VIEWS) {
    const tab = el("button", { type: "button", role: "tab", "data-view": view }, [label]);
    tab.addEventListener("click", () => {
      current = view;
      apply();
    });
    tabs.append(tab);
  }
  const filter = $("utFilter");
  filter.parentNode.insertBefore(tabs, filter);

  function apply() {
    for (const tab of tabs.children) tab.setAttribute("aria-selected", String(tab.dataset.view === current));
    showRows(tableBody().rows);
  }

  function showRows(rows) {
    const isSelected = current === "selected" ? selectedMatcher(selectedNames()) : () => false;
    for (const row of rows) {
      // A row without a name cell holds no unit: the engine's windowed table
      // keeps its scroll height with such spacer rows, which stay as they are.
      const cell = row.querySelector(".nm");
      if (!cell) continue;
      const territory = !!row.querySelector(".geb-badge");
      const name = cell.textContent.trim();
      const display = rowShown(current, territory, current === "selected" && isSelected(name)) ? "" : "none";
      // Only real changes are written: a plz5 table has thousands of rows.
      if (row.style.display !== display) row.style.display = display;
    }
  }

  // A scroll of the table brings in a few rows and keeps the others, whose
  // view has not changed.
  function rowsAdded(records) {
    const added = [];
    for (const r of records) for (const n of r.addedNodes) if (n.nodeName === "TR") added.push(n);
    showRows(added);
  }

  apply();
  onSignal("tableRows", rowsAdded);
  onSignal("selection", () => {
    if (isTableOpen()) apply();
  });
  // A selection changed while the table was closed is caught up on opening.
  let wasOpen = isTableOpen();
  onSignal("tableOpen", () => {
    const open = isTableOpen();
    if (open && !wasOpen) apply();
    wasOpen = open;
  });
}
