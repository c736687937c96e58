import { test } from "node:test";
import assert from "node:assert/strict";
import { LISTS } from "./list-table.js";
import { rowName, actionTitle, rowTitle, removeQuestion, digitsOf } from "./row-texts.js";

const [GEB, SO, GRP] = LISTS;

test("a row is named by its trimmed name, a nameless one by its noun", () => {
  for (const [nm, noun, want] of [
    ["  Nord ", "Gebiet", "Nord"],
    ["", "Gebiet", "Gebiet"],
    [" \n ", "Standort", "Standort"],
    [undefined, "Gruppe", "Gruppe"],
    ['Süd "Ost" <b>', "Gebiet", 'Süd "Ost" <b>'],
  ]) assert.equal(rowName(nm, noun), want);
});

test("button titles: noun, quoted name, action label per list", () => {
  for (const [entry, action, want] of [
    [GEB, "zoom", 'Gebiet „Nord" auf der Karte heranzoomen'],
    [GEB, "edit", 'Gebiet „Nord" bearbeiten'],
    [GEB, "remove", 'Gebiet „Nord" auflösen'],
    [SO, "remove", 'Standort „Nord" löschen'],
    [GRP, "edit", 'Gruppe „Nord" bearbeiten'],
    [GRP, "remove", 'Gruppe „Nord" löschen'],
  ]) assert.equal(actionTitle(entry, action, "Nord"), want);
  assert.equal(rowTitle("Nord"), "Nord – Klick: auf der Karte hervorheben");
});

test("questions before removing", () => {
  const dissolve = (name) => `Gebiet „${name}" auflösen?\n\nDie Flächen bleiben auf der Karte, nur die Zusammenfassung wird entfernt.`;
  for (const [entry, name, meta, want] of [
    // a territory always asks, whatever its size text
    [GEB, "Nord", "1.234 PLZ", dissolve("Nord")],
    [GEB, "Gebiet", "", dissolve("Gebiet")],
    // a site never asks
    [SO, "Berlin", "10115", null],
    // a group asks only when it has sites, singular for one
    [GRP, "Filialen", "1", 'Gruppe „Filialen" mit 1 Standort löschen?'],
    [GRP, "Filialen", "2", 'Gruppe „Filialen" mit 2 Standorten löschen?'],
    [GRP, "Filialen", "1.204", 'Gruppe „Filialen" mit 1204 Standorten löschen?'],
    [GRP, "Leer", "0", null],
    [GRP, "Leer", "", null],
  ]) assert.equal(removeQuestion(entry, name, meta), want, `${entry.list} ${meta}`);
});

test("digits of a text", () => {
  for (const [text, want] of [["A-1010", "1010"], ["CH-8001", "8001"], ["", ""], [null, ""], ["12.345 PLZ", "12345"]]) assert.equal(digitsOf(text), want);
});
