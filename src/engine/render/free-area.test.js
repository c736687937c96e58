import { test } from "node:test";
import assert from "node:assert/strict";
import { freeRectFor } from "./free-area.js";
import { createView } from "./view.js";

const rect = (left, top, right, bottom) => ({ left, top, right, bottom });

test("the box goes where no panel lies, as large as it can, and near the middle", () => {
  // name, area, panels, box aspect, the rectangle the box fills
  const cases = [
    ["nothing floats", [800, 600], [], [1, 1], rect(0, 0, 800, 600)],
    // A band across the foot (tool group) and a panel at the top left (map
    // controls): a tall box goes between them, centred across the width.
    ["bottom band and top-left corner", [700, 600], [rect(100, 480, 600, 600), rect(0, 0, 500, 60)], [3, 4], rect(192.5, 60, 507.5, 480)],
    // A wide box beside a tall panel at the right edge rather than under it.
    ["panel at the right edge", [800, 400], [rect(740, 0, 800, 400)], [2, 1], rect(0, 15, 740, 385)],
    // A panel outside the area is no obstacle; one that reaches in counts with its inside part.
    ["panel outside the area", [500, 500], [rect(600, 0, 700, 100), rect(-50, 450, 100, 560)], [1, 1], rect(25, 0, 475, 450)],
    // Beside a small corner panel the box could be a little larger off to
    // one side; it keeps to the middle below the panel instead.
    ["corner panel: the middle for a little less", [1000, 800], [rect(0, 0, 350, 60), rect(300, 700, 700, 800)], [4, 5], rect(244, 60, 756, 700)],
  ];
  for (const [name, [w, h], panels, [bw, bh], want] of cases) {
    const got = freeRectFor(w, h, panels, bw, bh);
    for (const k of Object.keys(want)) assert.ok(Math.abs(got[k] - want[k]) < 1e-6, `${name}: ${JSON.stringify(got)}`);
    for (const p of panels) {
      const apart = p.right <= got.left || p.left >= got.right || p.bottom <= got.top || p.top >= got.bottom;
      assert.ok(apart, `${name}: clear of the panel`);
    }
  }
});

test("panels that leave almost nothing free give the whole area", () => {
  const got = freeRectFor(600, 600, [rect(0, 0, 600, 560)], 1, 1);
  assert.deepEqual(got, rect(0, 0, 600, 600));
});

test("a fit puts its box into the free area; a view given back exactly ignores it", () => {
  const svg = {
    attrs: {},
    getBoundingClientRect: () => ({ width: 1000, height: 600 }),
    setAttribute(k, v) {
      this.attrs[k] = v;
    },
  };
  const view = createView(svg);
  const free = rect(200, 50, 800, 450);
  view.setFreeArea(() => free);
  const target = [0, 0, 8000, 6000];
  view.fitBox(target, 0, 1);
  const px = (x, y) => {
    const b = view.box, s = view.scale;
    return [(x - b.x) / s, (y - b.y) / s];
  };
  const [l, t] = px(target[0], target[1]);
  const [r, b] = px(target[2], target[3]);
  const inside = (v, lo, hi) => v >= lo - 0.01 && v <= hi + 0.01;
  assert.ok(inside(l, free.left, free.right) && inside(r, free.left, free.right), `x ${l}..${r}`);
  assert.ok(inside(t, free.top, free.bottom) && inside(b, free.top, free.bottom), `y ${t}..${b}`);
  assert.ok(Math.abs(b - t - 400) < 0.01, "as large as the free height allows");
  view.fitBox([100, 200, 1100, 800], 0, 0, true);
  assert.deepEqual(view.box, { x: 100, y: 200, w: 1000, h: 600 });
});
