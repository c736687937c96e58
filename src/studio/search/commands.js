// The shell's commands as the unified search offers them. Each action is a
// plain description; the page runs it (choose.js).
import { SECTIONS } from "../rail/sections.js";
import { norm } from "./text.js";

export const COMMANDS = [
  // The section commands show a section and never fold the sidebar away.
  ...SECTIONS.map((s) => ({ label: `${s.label} öffnen`, icon: s.icon, action: { section: s.key } })),
  { label: "Tabelle öffnen", icon: "table", action: { click: "tbTable" } },
  { label: "Ganze Karte zeigen", icon: "fit", action: { click: "tbFit" } },
  { label: "Auf die Auswahl zoomen", icon: "zoomsel", action: { click: "tbZoomSel" } },
  { label: "Auswahl umkehren", icon: "select", action: { click: "btnSelInv" } },
  { label: "Lasso-Werkzeug", icon: "lasso", action: { lasso: true } },
  { label: "Rückgängig", icon: "undo", action: { history: "undo" } },
  { label: "Wiederholen", icon: "redo", action: { history: "redo" } },
  { label: "Projekt speichern", icon: "export", action: { click: "btnSave" } },
].map((c) => ({ ...c, normLabel: norm(c.label) }));

/** "Befehl" results of the commands whose label contains the normalised query (all for ""), in table order. */
export function commandHits(query) {
  return COMMANDS.filter((c) => c.normLabel.includes(query)).map((c) => ({ kind: "Befehl", icon: c.icon, label: c.label, meta: "", action: c.action }));
}
