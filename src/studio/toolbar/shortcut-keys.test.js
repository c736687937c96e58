import { test } from "node:test";
import assert from "node:assert/strict";
import { shortcutFor } from "./shortcut-keys.js";

const key = (k, mods = "") => ({ key: k, ctrlKey: mods.includes("c"), metaKey: mods.includes("m"), altKey: mods.includes("a"), shiftKey: mods.includes("s") });

test("shortcuts outside fields", () => {
  for (const [e, want] of [
    [key("z", "c"), { kind: "undo" }],
    [key("Z", "cs"), { kind: "redo" }],
    [key("z", "ms"), { kind: "redo" }],
    [key("z", "m"), { kind: "undo" }],
    [key("y", "c"), { kind: "redo" }],
    [key("k", "c"), { kind: "search" }],
    [key("l"), { kind: "lasso" }],
    [key("h"), { kind: "tool", id: "btnToolPan" }],
    [key("H", "s"), { kind: "tool", id: "btnToolPan" }],
    [key("v"), { kind: "tool", id: "btnToolSelect" }],
    [key("r"), { kind: "tool", id: "btnToolRect" }],
    [key("s"), { kind: "tool", id: "btnSoKlick" }],
    [key("t"), { kind: "table" }],
    [key("h", "a"), null],
    [key("h", "m"), null],
    [key("l", "c"), null],
    [key("x"), null],
    [key("Escape"), null],
  ]) assert.deepEqual(shortcutFor(e, false), want, JSON.stringify(e));
});

test("inside fields only Ctrl K counts", () => {
  for (const [e, want] of [
    [key("k", "c"), { kind: "search" }],
    [key("k", "m"), { kind: "search" }],
    [key("z", "c"), null],
    [key("y", "c"), null],
    [key("h"), null],
    [key("t"), null],
  ]) assert.deepEqual(shortcutFor(e, true), want, JSON.stringify(e));
});
