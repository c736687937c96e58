import { test } from "node:test";
import assert from "node:assert/strict";
import { TOOLS, toolTitle, pressedTools } from "./tools.js";
import { ICONS } from "../icons.js";

test("the tool table: order, keys, engine buttons, icons of the set", () => {
  assert.deepEqual(TOOLS.map((t) => [t.id, toolTitle(t), t.engineButton]), [
    ["pan", "Hand (H)", "btnToolPan"],
    ["select", "Auswahl (V)", "btnToolSelect"],
    ["rect", "Rechteck (R)", "btnToolRect"],
    ["lasso", "Lasso (L)", null],
    ["site", "Standort (S)", "btnSoKlick"],
  ]);
  for (const t of TOOLS) assert.ok(ICONS[t.icon], `icon ${t.icon}`);
});

test("exactly the lasso, or the tool of the active engine button, is pressed", () => {
  const active = (id) => (button) => button === id;
  for (const [lassoOn, engine, want] of [
    [false, "btnToolPan", "pan"],
    [false, "btnToolSelect", "select"],
    [false, "btnToolRect", "rect"],
    [false, "btnSoKlick", "site"],
    [true, "btnToolPan", "lasso"],
    // The engine's own buttons leave the lasso on; the bar still shows it.
    [true, "btnToolSelect", "lasso"],
    [false, null, null],
  ]) {
    const pressed = pressedTools(lassoOn, active(engine));
    const on = Object.entries(pressed).filter(([, v]) => v === "true").map(([k]) => k);
    assert.deepEqual(on, want ? [want] : [], `${lassoOn} ${engine}`);
    assert.ok(Object.values(pressed).every((v) => v === "true" || v === "false"));
  }
});
