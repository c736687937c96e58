import { test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { computeStamp } from "../stamp.js";

test("the stamp changes with an input or a tool source, not with a test file", () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "zelvo-stamp-"));
  const src = path.join(dir, "src"), tool = path.join(dir, "tool");
  fs.mkdirSync(src); fs.mkdirSync(tool);
  fs.writeFileSync(path.join(src, "a.csv"), "x");
  fs.writeFileSync(path.join(tool, "step.js"), "// one");
  const stamp = () => computeStamp(src, ["a.csv"], [tool]);
  const first = stamp();
  assert.equal(stamp(), first, "same inputs, same stamp");
  fs.writeFileSync(path.join(tool, "step.test.js"), "// a test");
  assert.equal(stamp(), first, "tests do not count");
  fs.writeFileSync(path.join(src, "a.csv"), "xy");
  const second = stamp();
  assert.notEqual(second, first, "input size changed");
  fs.writeFileSync(path.join(tool, "step.js"), "// two");
  assert.notEqual(stamp(), second, "tool source changed");
  fs.rmSync(path.join(src, "a.csv"));
  assert.notEqual(stamp(), second, "input missing");
  fs.rmSync(dir, { recursive: true });
});
