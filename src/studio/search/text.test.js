import { test } from "node:test";
import assert from "node:assert/strict";
import { norm, countryCode } from "./text.js";

test("norm: German lower case, accents dropped, ß as ss, missing as empty", () => {
  for (const [text, want] of [
    ["Düsseldorf", "dusseldorf"],
    ["DUSSELDORF", "dusseldorf"],
    ["DÜSSELDORF", "dusseldorf"],
    ["Straße", "strasse"],
    ["STRASSE", "strasse"],
    ["Genève", "geneve"],
    ["Biel/Bienne", "biel/bienne"],
    ["Forel (Lavaux)", "forel (lavaux)"],
    // a decomposed umlaut folds like a composed one
    ["Mu\u0308nchen", "munchen"],
    ["", ""],
    [null, ""],
    [undefined, ""],
  ]) assert.equal(norm(text), want, String(text));
});

test("country code of a postal key", () => {
  for (const [key, want] of [
    ["D80331", "DE"],
    ["A1010", "AT"],
    ["C8001", "CH"],
    ["C9490", "CH"], // without the geodata Liechtenstein's "C" keys read as Swiss
    ["X1234", ""],
    ["d80331", ""],
    ["", ""],
    [undefined, ""],
  ]) assert.equal(countryCode(key), want, String(key));
  // The geodata tells Liechtenstein's keys by their state (51).
  const plz = { C9490: ["Vaduz", 51], C9400: ["Rorschach", 45], D80331: ["München", 13] };
  for (const [key, want] of [["C9490", "LI"], ["C9400", "CH"], ["D80331", "DE"], ["C9999", "CH"]]) assert.equal(countryCode(key, plz), want, key);
});
