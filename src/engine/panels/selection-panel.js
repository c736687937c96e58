// The selection's buttons: all, none, inverted, by state, district or
// postal-code ranges, and the zoom to the selection.
import { $ } from "../../common/dom.js";
import { selectOptions, keysOfState, keysOfDistrict, keysInRanges } from "../state/selection.js";
import { NO_UNIT_IN_RANGES, SELECTION_EMPTY } from "./texts.js";

const G = globalThis;

export function bindSelectionPanel({ geo, raw, renderer, selection, zoomToPlz }) {
  const { states, districts } = selectOptions(geo, raw);
  for (const it of states) $("selByBL").add(new Option(it.text, it.value));
  for (const it of districts) $("selByLK").add(new Option(it.text, it.value));

  const add = (keys) => {
    if (keys) selection.select(keys, "add");
  };
  function addByPlzRanges() {
    const r = keysInRanges(geo, renderer.drawing(), $("selByPLZ").value);
    if (!r.ok) {
      G.k(r.error, true);
      return;
    }
    if (!r.keys.size) G.k(NO_UNIT_IN_RANGES);
    selection.select(r.keys, "add");
  }

  const on = (id, type, fn) => $(id).addEventListener(type, fn);
  on("btnSelAll", "click", () => selection.select(renderer.drawnKeys(), "replace"));
  on("btnSelNone", "click", () => selection.select([], "replace"));
  on("btnSelInv", "click", () => selection.invert(renderer.drawnKeys()));
  on("btnSelBL", "click", () => add(keysOfState(geo, renderer.drawing(), $("selByBL").value)));
  on("btnSelLK", "click", () => add(keysOfDistrict(geo, renderer.drawing(), $("selByLK").value)));
  on("btnSelPLZ", "click", addByPlzRanges);
  on("selByPLZ", "keydown", (e) => {
    if (e.key === "Enter") addByPlzRanges();
  });
  on("tbZoomSel", "click", () => {
    const keys = selection.plzs();
    if (!keys.length) {
      G.k(SELECTION_EMPTY);
      return;
    }
    zoomToPlz(keys);
  });
}
