import { test } from "node:test";
import assert from "node:assert/strict";
import { createView } from "./view.js";
import { scaleFor } from "./scale-bar.js";

// A stand-in for the map element: a size and the viewBox attribute.
function fakeSvg(width, height) {
  return {
    width,
    height,
    attrs: {},
    getBoundingClientRect() {
      return { width: this.width, height: this.height };
    },
    setAttribute(k, v) {
      this.attrs[k] = v;
    },
  };
}
const box = (svg) => svg.attrs.viewBox.split(" ").map(Number);
const near = (a, b, what) => assert.ok(Math.abs(a - b) < 0.05, `${what}: ${a} vs ${b}`);

test("fit shows the whole box with the element's aspect ratio", () => {
  for (const [w, h, target] of [[800, 600, [0, 0, 80000, 102767]], [1600, 400, [1000, 2000, 3000, 2500]], [300, 900, [0, 0, 100, 100]]]) {
    const svg = fakeSvg(w, h);
    const view = createView(svg);
    view.fitBox(target, 0.04, 1);
    const [x, y, bw, bh] = box(svg);
    near(bw / bh, w / h, "aspect");
    assert.ok(x <= target[0] && y <= target[1] && x + bw >= target[2] && y + bh >= target[3], "whole box in view");
  }
});

test("zoom keeps the point under the pointer; pan moves by screen pixels; resize keeps centre and scale", () => {
  const svg = fakeSvg(1000, 500);
  const seen = [];
  const view = createView(svg, (v) => seen.push(v.box));
  view.fitBox([0, 0, 80000, 40000], 0);
  const before = view.toMap(250, 100);
  view.zoomAt(2, 250, 100);
  const after = view.toMap(250, 100);
  near(after[0], before[0], "x under pointer");
  near(after[1], before[1], "y under pointer");
  const s = view.scale;
  const [x0, y0] = view.toMap(0, 0);
  view.panBy(100, -50);
  const [x1, y1] = view.toMap(0, 0);
  near(x1, x0 - 100 * s, "pan x");
  near(y1, y0 + 50 * s, "pan y");
  const centre = view.toMap(500, 250);
  svg.width = 600;
  svg.height = 800;
  view.resize();
  const c2 = view.toMap(300, 400);
  near(c2[0], centre[0], "centre x");
  near(c2[1], centre[1], "centre y");
  near(view.scale, s, "scale");
  assert.equal(seen.length, 4, "every change reports once");
});

test("zoom stops at a closest and a farthest scale", () => {
  const svg = fakeSvg(1000, 1000);
  const view = createView(svg);
  view.setFullBox([0, 0, 80000, 100000]);
  view.fit();
  for (let i = 0; i < 60; i++) view.zoomAt(2);
  const closest = view.scale;
  assert.ok(closest > 0.1 && Number.isFinite(closest));
  for (let i = 0; i < 60; i++) view.zoomAt(0.5);
  assert.ok(view.scale <= 100000 * 4 / 1000 + 1e-6);
  assert.ok(box(svg).every(Number.isFinite));
});

test("the scale bar names a round distance and is as long as it", () => {
  for (const [unitsPerPx, lat] of [[100, 51], [10, 47], [1, 55], [0.5, 48], [400, 50]]) {
    const s = scaleFor(unitsPerPx, lat);
    const m = /^(\d+(?:\.\d+)?) (k?m)$/.exec(s.text);
    assert.ok(m, s.text);
    const metres = Number(m[1]) * (m[2] === "km" ? 1000 : 1);
    assert.match(String(metres / 10 ** Math.floor(Math.log10(metres))), /^[125]$/);
    assert.ok(s.px > 45 && s.px <= 100, `${s.px} px`);
    // One map unit is 15.7659 m · cos φ on the ground.
    const ground = s.px * unitsPerPx * 15.7659 * Math.cos((lat * Math.PI) / 180);
    assert.ok(Math.abs(ground - metres) / metres < 0.001, `${ground} vs ${metres}`);
  }
});
