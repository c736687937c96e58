import { test } from "node:test";
import assert from "node:assert/strict";
import { defaultState } from "./defaults.js";
import { createTerritory } from "./territories.js";
import { autosaveText, readAutosave, AUTOSAVE_KEY } from "./autosave.js";

test("the working state survives the autosave entry", () => {
  const s = createTerritory(defaultState(), ["D10115"], { name: "T" }).state;
  const text = autosaveText(s, new Set(["G:1"]), "rect", { x: 1.234, y: 2, w: 300, h: 400 });
  const r = readAutosave(text);
  assert.equal(r.ok, true);
  assert.deepEqual([r.selection, r.tool, r.view], [["G:1"], "rect", { x: 1.23, y: 2, w: 300, h: 400 }]);
  assert.equal(autosaveText(r.state, r.selection, r.tool, r.view), text);
  assert.equal(AUTOSAVE_KEY, "zelvo_html");
});

test("odd tools and views fall back; unreadable entries fail clearly", () => {
  const r = readAutosave(autosaveText(defaultState(), [], "lasso", { x: NaN, y: 0, w: 1, h: 1 }));
  assert.deepEqual([r.ok, r.tool, r.view], [true, "pan", null]);
  const cases = [
    [null, "Kein gesicherter Arbeitsstand."],
    ["", "Kein gesicherter Arbeitsstand."],
    ["{not json", "Der gesicherte Arbeitsstand ist kein lesbares JSON."],
    ["<html>old page</html>", "Der gesicherte Arbeitsstand ist kein lesbares JSON."],
    ['{"gebiete": []}', "Der gesicherte Arbeitsstand hat ein unbekanntes Format."],
    ['{"format": "zelvo-arbeitsstand", "version": 2, "state": {}}', "Der gesicherte Arbeitsstand stammt aus einer neueren Programmversion."],
    ['{"format": "zelvo-arbeitsstand", "version": 1, "state": {"basis": 3}}', "Ungültiger Kartenstand: „basis“ hat den unbekannten Wert \"3\"."],
  ];
  for (const [text, error] of cases) assert.deepEqual(readAutosave(text), { ok: false, error }, String(text));
});
