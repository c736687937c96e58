import { test } from "node:test";
import assert from "node:assert/strict";
import { ICONS, icon } from "./icons.js";

const NAMES = "map select areas pin style layers import export theme label table hand rect lasso undo redo plus minus fit zoomsel zoom edit trash".split(" ");

test("the set holds exactly the named icons, each a sicon of the 24-unit box", () => {
  assert.deepEqual(Object.keys(ICONS).sort(), [...NAMES].sort());
  for (const name of NAMES) {
    const m = icon(name);
    assert.match(m, /^<svg [^>]*class="sicon"[^>]*viewBox="0 0 24 24"[^>]*aria-hidden="true"[^>]*focusable="false"/, name);
    assert.ok(m.endsWith("</svg>"), name);
  }
  assert.equal(icon("nope"), "");
});

test("only style and zoomsel carry a filled shape", () => {
  const filled = NAMES.filter((n) => ICONS[n].some(([, a]) => a.fill === "currentColor"));
  assert.deepEqual(filled, ["style", "zoomsel"]);
  for (const n of filled) assert.equal(ICONS[n].filter(([, a]) => a.fill === "currentColor").length, 1, n);
});
