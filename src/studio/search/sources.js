// Where the unified search takes its data on the page: the engine bridge
// (looked up at every search, it may come later) and the geodata `RAW`.
import { bridge, askBridge } from "../dom.js";
import { buildPlaceIndex } from "./places.js";

// RAW is the geodata script's global constant: a lexical binding, not a
// property of the global object.
/* global RAW */
const geodata = () => (typeof RAW !== "undefined" ? RAW : undefined);

let placeIndex = null;

// Built on the first place query and kept for the page's life: the
// geodata never changes.
function places() {
  placeIndex ??= buildPlaceIndex(geodata()?.plz);
  return placeIndex;
}

/** The `sources` of findResults for this moment's page. */
export function pageSources() {
  const b = bridge();
  return {
    territories: b?.capture ? () => askBridge("capture")?.state?.gebiete ?? [] : null,
    units: b?.units && b?.unitPlzs ? () => askBridge("units") : null,
    unitPlzs: (key) => askBridge("unitPlzs", key),
    plz: geodata()?.plz ?? null,
    places,
  };
}
