import { test } from "node:test";
import assert from "node:assert/strict";
import { postalKeysFor } from "./search-field.js";

// Liechtenstein's codes are "C" keys of its own state; Swiss codes share their leading 94.
const KEYS = ["D94032", "A9400", "C9400", "C9490", "C9494"];
const inLiechtenstein = (k) => k === "C9490" || k === "C9494";

test("typed codes name their keys; FL and LI name Liechtenstein's alone", () => {
  for (const [text, want] of [
    ["94032", ["D94032"]],
    ["CH-94", ["C9400", "C9490", "C9494"]],
    ["FL-9490", ["C9490"]],
    ["FL 9490", ["C9490"]],
    ["LI-9490", ["C9490"]],
    ["fl94", ["C9490", "C9494"]],
    ["FL-9400", []],
    ["9490", ["C9490"]], // four bare digits: no German code begins so
    ["Vaduz", null],
  ]) assert.deepEqual(postalKeysFor(text, KEYS, inLiechtenstein), want, text);
});
