// The notices of the selection, in one place.
export const NO_UNIT_IN_RANGES = "Keine gezeigte Fläche liegt in diesen PLZ-Bereichen.";
export const NOTHING_SELECTED = "Nichts ausgewählt.";
