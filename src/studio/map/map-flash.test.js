import { test } from "node:test";
import assert from "node:assert/strict";
import { attrValue, flash } from "./map-flash.js";

test("ids inside a quoted attribute selector", () => {
  const escape = (s) => `<${s}>`;
  assert.equal(attrValue(5, escape), "<5>", "the platform's escaping where it exists");
  for (const [id, want] of [
    [5, "5"],
    ['a"b', 'a\\"b'],
    ['""', '\\"\\"'],
  ]) assert.equal(attrValue(id, undefined), want, "else a backslash before each double quote");
});

// A map element as far as the highlight touches it: its classes, and the
// layout read that restarts the animation.
function fakeElement() {
  const classes = new Set();
  const log = [];
  return {
    log,
    has: () => classes.has("studio-flash"),
    classList: {
      add: (c) => (classes.add(c), log.push("+" + c)),
      remove: (c) => (classes.delete(c), log.push("-" + c)),
    },
    getBoundingClientRect: () => log.push("layout"),
  };
}

test("a highlight restarts its animation and lasts 1700 ms from its last start", (t) => {
  t.mock.timers.enable({ apis: ["setTimeout"] });
  const a = fakeElement();
  const b = fakeElement();
  flash(a);
  assert.deepEqual(a.log, ["-studio-flash", "layout", "+studio-flash"], "off, layout, on: the animation starts again");
  t.mock.timers.tick(1000);
  flash(a);
  flash(b);
  t.mock.timers.tick(1699);
  assert.equal(a.has(), true, "the second start pushed the end back");
  t.mock.timers.tick(1);
  assert.deepEqual([a.has(), b.has()], [false, false], "each element ends on its own timer");
  flash(null);
  flash(undefined);
});
