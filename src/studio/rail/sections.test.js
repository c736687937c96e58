import { test } from "node:test";
import assert from "node:assert/strict";
import { SECTIONS, nextRailState } from "./sections.js";

test("the eight sections in rail order, Stil with both style panels", () => {
  assert.deepEqual(SECTIONS.map((s) => s.key), ["karte", "auswahl", "gebiete", "standorte", "stil", "ebenen", "daten", "export"]);
  assert.deepEqual(SECTIONS.find((s) => s.key === "stil").panels, ["panFarben", "panLabel"]);
});

test("rail state: the current button folds and unfolds, other keys always open", () => {
  const open = (current) => ({ current, collapsed: false });
  const folded = (current) => ({ current, collapsed: true });
  for (const [state, key, toggle, want] of [
    [open("karte"), "karte", true, folded("karte")],
    [folded("karte"), "karte", true, open("karte")],
    [open("karte"), "karte", false, open("karte")],
    [folded("karte"), "karte", false, open("karte")],
    [folded("karte"), "stil", true, open("stil")],
    [open("karte"), "gebiete", false, open("gebiete")],
  ]) assert.deepEqual(nextRailState(state, key, toggle), want, `${JSON.stringify(state)} ${key} ${toggle}`);
});
