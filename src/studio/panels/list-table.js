// The three engine lists that carry row actions: what a row is called, which
// engine button does each action for the current row, and how removing is
// labelled. The order of `actions` is the order of the row's buttons.

export const ACTION_ICONS = { zoom: "zoom", edit: "edit", remove: "trash" };

export const LISTS = [
  {
    list: "gebListe",
    noun: "Gebiet",
    actions: { zoom: "btnGebZoom", edit: "btnGebEdit", remove: "btnGebDelete" },
    removeLabel: "auflösen",
    highlight: "area",
  },
  {
    list: "soListe",
    noun: "Standort",
    actions: { zoom: "btnSoZoom", edit: "btnSoEdit", remove: "btnSoDel" },
    removeLabel: "löschen",
    highlight: "site",
  },
  {
    list: "grpListe",
    noun: "Gruppe",
    actions: { edit: "btnGrpEdit", remove: "btnGrpDel" },
    removeLabel: "löschen",
    highlight: "group",
  },
];

/** The actions of a list entry in button order (zoom, edit, remove). */
export function actionsOf(entry) {
  return Object.keys(ACTION_ICONS).filter((a) => entry.actions[a]);
}
