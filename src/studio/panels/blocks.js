// The territory and site panels regrouped into blocks: one for creating
// new items, one per list of existing ones. The engine's controls are
// moved, never copied, so their ids and handlers stay; the engine keeps
// rendering its lists inside the blocks.
import { $, el } from "../dom.js";

// Contents of a block, in order:
//   row(id, ...with)  the row around the control, with the controls named
//                     after it (one that stands outside the row joins it)
//   node(id)          the element itself
//   empty(text)       the note an empty list block shows instead of its list
//   hint(text)        a hint between contents
const row = (id, ...withIds) => ({ row: id, with: withIds });
const node = (id) => ({ node: id });
const empty = (text) => ({ empty: text });
const hint = (text) => ({ hint: text });

export const PANEL_BLOCKS = {
  panGebiete: [
    {
      title: "Neues Gebiet anlegen",
      kind: "new",
      hint: "Flächen auf der Karte auswählen, benennen, zusammenfassen.",
      contents: [row("inpGebName", "inpGebColor"), row("btnGebCreate")],
    },
    {
      title: "Vorhandene Gebiete",
      kind: "list",
      contents: [
        empty("Noch keine Gebiete angelegt."),
        node("gebListe"),
        row("btnGebZoom", "btnGebSelect", "btnGebEdit", "btnGebDelete"),
        hint("Auswahl auf der Karte dem markierten Gebiet zuordnen:"),
        row("btnGebAddSel", "btnGebRemoveSel"),
        row("btnGebReset"),
      ],
    },
  ],
  panStandorte: [
    {
      title: "Neuen Standort anlegen",
      kind: "new",
      hint: "PLZ eingeben oder direkt auf der Karte platzieren.",
      contents: [row("soPlz", "soName"), row("soLon", "soLat"), row("soRadius", "btnSoAdd"), row("btnSoKlick")],
    },
    {
      title: "Vorhandene Standorte",
      kind: "list",
      // The site count stands under the filter in the markup; it joins the
      // filter's row, since the engine writes it on every rendering.
      contents: [
        row("soFilter", "soCount"),
        empty("Noch keine Standorte angelegt."),
        node("soListe"),
        row("btnSoZoom", "btnSoEdit", "btnSoDel", "btnSoDelAll"),
        row("soLabels", "soLegend"),
      ],
    },
    {
      title: "Gruppen",
      kind: "list",
      hint: "Jede Gruppe hat ein eigenes Symbol und eine eigene Farbe.",
      contents: [node("grpListe"), row("btnGrpAdd", "btnGrpEdit", "btnGrpDel")],
    },
  ],
};

// The buttons the row actions replace, and the new texts of two others.
const LEGACY = ["btnGebZoom", "btnGebEdit", "btnGebDelete", "btnSoZoom", "btnSoEdit", "btnSoDel", "btnGrpEdit", "btnGrpDel", "soCount"];

function content(item) {
  if (item.empty) return el("p", { class: "studio-empty" }, [item.empty]);
  if (item.hint) return el("p", { class: "studio-block-hint" }, [item.hint]);
  if (item.node) return $(item.node);
  const rowNode = $(item.row)?.closest(".row");
  if (!rowNode) return null;
  for (const id of item.with) {
    const member = $(id);
    if (member && !rowNode.contains(member)) rowNode.append(member);
  }
  return rowNode;
}

function block(layout) {
  const heading = el("h4", {}, [el("span", { class: "studio-block-title" }, [layout.title]), el("span", { class: "studio-block-count" })]);
  const section = el("section", { class: `studio-block studio-block-${layout.kind}` }, [heading]);
  if (layout.hint) section.append(el("p", { class: "studio-block-hint" }, [layout.hint]));
  for (const item of layout.contents) {
    const part = content(item);
    if (part) section.append(part);
  }
  return section;
}

export function regroupPanels() {
  for (const [panel, layouts] of Object.entries(PANEL_BLOCKS)) {
    const body = $(panel)?.querySelector(".panBody");
    if (!body) continue;
    // Building the blocks moves the controls out of the body; what is left
    // there (separators, the old small headings) goes with it.
    body.replaceChildren(...layouts.map(block));
  }
  for (const id of LEGACY) $(id)?.classList.add("studio-legacy");
  const select = $("btnGebSelect");
  if (select) {
    select.textContent = "Flächen des markierten Gebiets auswählen";
    select.classList.add("grow");
  }
  const addGroup = $("btnGrpAdd");
  if (addGroup) addGroup.textContent = "+ Neue Gruppe";
}

/**
 * A list block's count and empty state after its list changed. The sites'
 * block counts only as empty while there are no sites at all: a filter
 * that matches nothing must leave the filter field (and no "no sites yet"
 * note) in place.
 */
export function syncBlockState(list) {
  const section = list?.closest(".studio-block");
  if (!section) return;
  const rows = list.querySelectorAll(".gitem").length;
  section.querySelector(".studio-block-count").textContent = rows ? String(rows) : "";
  const filtered = list.id === "soListe" && ($("soFilter")?.value ?? "").trim() !== "";
  section.classList.toggle("is-empty", rows === 0 && !filtered);
}
