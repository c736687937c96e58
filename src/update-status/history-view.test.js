import { test } from "node:test";
import assert from "node:assert/strict";
import { historyEntries } from "./history-view.js";
import { stripNotes } from "./versions.js";

const listed = [{ version: "1.0.14", datum: "2026-11-02", kurz: "Suche", punkte: ["a", "b"] }];

test("an offered update the file does not list comes first, with the card's own note text", () => {
  // [notes as offered, summary shown]
  const cases = [
    ["Zelvo Builder 1.0.15 - Schnellere Suche", "Schnellere Suche"],
    // Only one leading head goes: the rest is the release's own text.
    ["Zelvo Builder 1.0.15 - Zelvo Builder 1.0 - Text", "Zelvo Builder 1.0 - Text"],
    ["", "Neue Version verfügbar."],
  ];
  for (const [notes, kurz] of cases) {
    // As the dialog keeps it: stripped once when the offer arrives.
    const offer = { version: "1.0.15", notes: stripNotes(notes) };
    const [first, ...rest] = historyEntries(listed, offer);
    assert.deepEqual(first, { version: "1.0.15", datum: "", kurz, punkte: [] }, notes);
    assert.deepEqual(rest, listed);
  }
});

test("an offered version the file lists, and entries with missing fields", () => {
  assert.deepEqual(historyEntries(listed, { version: "1.0.14", notes: "x" }), listed);
  assert.deepEqual(historyEntries([{ version: "1.0.1" }, null, "kaputt"], null), [{ version: "1.0.1", datum: "", kurz: "", punkte: [] }]);
});
