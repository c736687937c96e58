import { test } from "node:test";
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { RANGES } from "./defaults.js";

// The state core is DOM-free, so it keeps its own copy of the range controls'
// settings; this keeps that copy in step with the markup the user sees.
test("every range the state knows matches its control in the markup", () => {
  const html = readFileSync(new URL("../../page/index.html", import.meta.url), "utf8");
  for (const [id, [min, max, step, value]] of Object.entries(RANGES)) {
    const tag = html.match(new RegExp(`<input[^>]*\\bid="${id}"[^>]*>`))?.[0];
    assert.ok(tag, `${id} is in the markup`);
    const attr = (name) => Number(tag.match(new RegExp(`\\b${name}="([^"]*)"`))?.[1]);
    assert.deepEqual([attr("min"), attr("max"), attr("step"), attr("value")], [min, max, step, value], id);
  }
});
