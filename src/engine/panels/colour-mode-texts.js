// The notices of the colour modes, in one place. The dashes are en dashes
// (U+2013).
export const notANumber = (text) => `„${text}“ ist keine Zahl.`;
export const NO_VALUES = "Keine Werte vorhanden – zuerst Werte importieren oder eintragen.";
export const NO_UNITS_SELECTED = "Keine Flächen ausgewählt – zuerst Flächen markieren.";
