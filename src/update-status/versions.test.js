import { test } from "node:test";
import assert from "node:assert/strict";
import { compareVersions, stripNotes, formatDate, formatClock } from "./versions.js";

test("versions compare by their first three numbers", () => {
  const cases = [
    ["1.0.15", "1.0.14", 1],
    ["1.0.14", "1.0.14", 0],
    ["1.0.9", "1.0.14", -1],
    ["1.1.0", "1.0.99", 1],
    ["2", "1.9.9", 1],
    ["1.0", "1.0.0", 0],
    ["1.0.15-rc.1", "1.0.0", 0], // the third part is no number: 0
    ["1.0.14.9", "1.0.14", 0],
    ["", "0.0.0", 0],
    ["x.y.z", "0.0.1", -1],
  ];
  for (const [a, b, sign] of cases) assert.equal(Math.sign(compareVersions(a, b)), sign, `${a} vs ${b}`);
});

test("release notes lose only a leading product and version head", () => {
  const cases = [
    ["Zelvo Builder 1.0.15 - Schnellere Suche", "Schnellere Suche"],
    ["Zelvo Builder 1.0.15 – Schnellere Suche", "Schnellere Suche"],
    ["Zelvo Builder  1.0.15-Text", "Text"],
    ["Zelvo Builder 1.0.15 -   \nZeile", "Zeile"],
    ["zelvo builder 1.0.15 - Text", "zelvo builder 1.0.15 - Text"],
    ["Neu: Zelvo Builder 1.0.15 - Text", "Neu: Zelvo Builder 1.0.15 - Text"],
    ["Zelvo Builder 1.0.15 Text", "Zelvo Builder 1.0.15 Text"],
    ["Zelvo Builder v1.0.15 - Text", "Zelvo Builder v1.0.15 - Text"],
    ["", ""],
    [undefined, ""],
  ];
  for (const [notes, shown] of cases) assert.equal(stripNotes(notes), shown, JSON.stringify(notes));
});

test("dates read as German long dates, times as hours and minutes", () => {
  // The expected day follows the machine's time zone as the dialog's does.
  const d = new Date("2026-03-05T00:00:00Z");
  const months = ["Januar", "Februar", "März", "April", "Mai", "Juni", "Juli", "August", "September", "Oktober", "November", "Dezember"];
  const expected = `${String(d.getDate()).padStart(2, "0")}. ${months[d.getMonth()]} ${d.getFullYear()}`;
  assert.equal(formatDate("2026-03-05"), expected);
  for (const bad of [undefined, "", "5.3.2026", "2026-13-45x", 20260305]) assert.equal(formatDate(bad), "", String(bad));
  assert.equal(formatClock(new Date(2026, 0, 1, 7, 5)), "07:05");
  assert.equal(formatClock(new Date(2026, 0, 1, 23, 59)), "23:59");
});
