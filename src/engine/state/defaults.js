// The map state's default: the control values of the builder page's markup.
// Member order here is the order of every serialised state (snapshot,
// autosave, project file), so that equal states give equal texts.
import { emptyDict } from "./dict.js";

export const BASEMAP_IDS = Object.freeze(["de", "bl", "lk", "gem", "plz1", "plz2", "plz3", "plz4", "plz5"]);
export const BACKGROUNDS = Object.freeze(["dark", "white", "paper"]);
export const COLOUR_MODES = Object.freeze(["einzel", "verlauf", "cluster"]);
// The symbols of the site-group dialog, first one the default.
export const SYMBOLS = Object.freeze(["circle", "square", "diamond", "triangle", "star", "pin", "cross"]);
export const TOOLS = Object.freeze(["pan", "select", "rect", "standort"]);

// Range controls: [min, max, step, default]; values snap to the steps.
export const RANGES = Object.freeze({
  lineW: [0, 4, 0.1, 0.8],
  lineO: [0.1, 1, 0.05, 0.9],
  lblSize: [5, 26, 0.5, 11],
  lyCityN: [5, 150, 5, 30],
  lyRoadW: [0.2, 3, 0.1, 0.8],
  clN: [2, 9, 1, 5],
  dgSize: [3, 24, 0.5, 7],
});

export const DEFAULT_GROUP_NAME = "Standorte";
export const NEUTRAL_TERRITORY_COLOUR = "#3d9be9";

export function defaultState() {
  return {
    basis: "plz2",
    laender: { D: true, A: true, C: true },
    farbmodus: "einzel",
    fuellfarbe: "#2e5a87",
    verlauf: { von: "#f2f7fb", bis: "#0b4d8c", min: null, max: null, auto: true },
    // One upper bound per class (null: not set yet); the last class also
    // holds every value above its bound. One colour per class, null where
    // the class takes its colour from the gradient's two colours.
    klassen: { anzahl: 5, grenzen: [null, null, null, null, null], farben: [null, null, null, null, null] },
    linien: { breite: 0.8, farbe: "#ffffff", deckkraft: 0.9 },
    hintergrund: "dark",
    beschriftung: { gebiet: false, wert: false, beschreibung: false, groesse: 11, farbe: "#ffffff", kontur: true },
    standortAnzeige: { beschriftung: true, legende: true },
    ebenen: {
      aqua: false, rivers: false, roadsP: false, roadsS: false,
      cities: false, staedte: 30, strassenBreite: 0.8, landesgrenzen: false,
    },
    // Unit key -> {wert, beschreibung, farbe}. Keys of every base map live
    // side by side (a base map's unit keys never name another map's
    // units), so data entered on one base map is back when the user
    // returns to it; postal keys hold the data of single postal codes.
    flaechen: emptyDict(),
    // Unit key or "G:" territory key -> [x, y] of a moved label.
    beschriftungPos: emptyDict(),
    gebiete: [],
    gruppen: [],
    orte: [],
  };
}
