import { test } from "node:test";
import assert from "node:assert/strict";
import {
  parseHex, toHex, rgbToOklab, oklabToRgb, mixColours, gradientMixer, valueRange, gradientEnds, gradientPosition, classColours,
  equalBounds, quantileBounds, classOf, seededRandom, distinctColours, boxNeighbours, randomColouring,
} from "./colour-scale.js";

test("hex colours read and write; OKLab round trip keeps every colour", () => {
  assert.deepEqual(parseHex("#0b4d8c"), [11, 77, 140]);
  for (const bad of ["0b4d8c", "#fff", "rot", null, 12]) assert.equal(parseHex(bad), null, String(bad));
  assert.equal(toHex([255.4, -3, 300]), "#ff00ff");
  for (const c of ["#000000", "#ffffff", "#f2f7fb", "#0b4d8c", "#e9823d", "#4fb360", "#ff0000"]) {
    assert.equal(toHex(oklabToRgb(rgbToOklab(parseHex(c)))), c);
  }
  // White has L = 1 and no colour, black L = 0.
  const white = rgbToOklab([255, 255, 255]);
  assert.ok(Math.abs(white[0] - 1) < 1e-4 && Math.abs(white[1]) < 1e-4 && Math.abs(white[2]) < 1e-4);
});

test("mixing: the ends are the colours, the middle is perceptually between them", () => {
  assert.equal(mixColours("#f2f7fb", "#0b4d8c", 0), "#f2f7fb");
  assert.equal(mixColours("#f2f7fb", "#0b4d8c", 1), "#0b4d8c");
  assert.equal(mixColours("#f2f7fb", "#0b4d8c", -2), "#f2f7fb", "clamped");
  assert.equal(mixColours("#f2f7fb", "#0b4d8c", 7), "#0b4d8c", "clamped");
  const mixer = gradientMixer("#ffee00", "#440088");
  for (const t of [-1, 0, 0.013, 0.5, 0.77, 1, 2]) assert.equal(mixer(t), mixColours("#ffee00", "#440088", t), String(t));
  // Lightness moves in equal steps along the gradient.
  const L = [0, 0.25, 0.5, 0.75, 1].map((t) => rgbToOklab(parseHex(mixColours("#000000", "#ffffff", t)))[0]);
  for (let i = 1; i < L.length; i++) assert.ok(Math.abs(L[i] - L[i - 1] - 0.25) < 0.01, `step ${i}: ${L}`);
  // Red to green through OKLab stays brighter than sRGB's muddy middle.
  const mid = rgbToOklab(parseHex(mixColours("#ff0000", "#00ff00", 0.5)))[0];
  const srgbMid = rgbToOklab([128, 128, 0])[0];
  assert.ok(mid > srgbMid, `${mid} > ${srgbMid}`);
});

test("gradient ends: automatic, manual, half manual, and without values", () => {
  const values = [5, -2, 12.5, null, NaN, 3];
  assert.deepEqual(valueRange(values), { min: -2, max: 12.5 });
  assert.equal(valueRange([null]), null);
  const cases = [
    [{ auto: true, min: 0, max: 100 }, { min: -2, max: 12.5 }],
    [{ auto: false, min: 0, max: 100 }, { min: 0, max: 100 }],
    [{ auto: false, min: 1, max: null }, { min: 1, max: 12.5 }],
    [{ auto: false, min: null, max: null }, { min: -2, max: 12.5 }],
  ];
  for (const [settings, expected] of cases) assert.deepEqual(gradientEnds(values, settings), expected, JSON.stringify(settings));
  assert.equal(gradientEnds([], { auto: true }), null);
  assert.deepEqual(gradientEnds([], { auto: false, min: 1, max: 2 }), { min: 1, max: 2 });
  assert.equal(gradientPosition(5, { min: 0, max: 10 }), 0.5);
  assert.equal(gradientPosition(50, { min: 0, max: 10 }), 1);
  assert.equal(gradientPosition(-5, { min: 0, max: 10 }), 0);
  assert.equal(gradientPosition(7, { min: 7, max: 7 }), 0.5, "one value alone sits in the middle");
});

test("equal and quantile bounds; classes hold values up to and including their bound", () => {
  const values = [1, 2, 3, 4, 5, 6, 7, 8, 9, 10];
  assert.deepEqual(equalBounds(values, 3), [4, 7, 10]);
  assert.deepEqual(equalBounds([5, 5], 2), [5, 5]);
  assert.deepEqual(quantileBounds(values, 5), [2, 4, 6, 8, 10]);
  assert.deepEqual(quantileBounds([10, 1, 1, 1, 1, 100], 3), [1, 1, 100]);
  assert.deepEqual(quantileBounds([7], 3), [7, 7, 7]);
  assert.equal(equalBounds([null], 3), null);
  assert.equal(quantileBounds([], 3), null);
  const input = [3, 1, 2];
  quantileBounds(input, 2);
  assert.deepEqual(input, [3, 1, 2], "input untouched");

  const bounds = [10, 20, 30];
  const cases = [[-5, 0], [10, 0], [10.01, 1], [20, 1], [25, 2], [30, 2], [31, 2], [1e9, 2], [null, -1], [NaN, -1]];
  for (const [v, c] of cases) assert.equal(classOf(v, bounds), c, String(v));
  // Unset bounds are passed over; with none set there are no classes.
  assert.equal(classOf(15, [null, 20, null]), 1);
  assert.equal(classOf(25, [null, 20, null]), 2);
  assert.equal(classOf(5, [null, null, null]), -1);
});

test("class colours run from the first colour to the second", () => {
  const c = classColours("#f2f7fb", "#0b4d8c", 5);
  assert.equal(c.length, 5);
  assert.equal(c[0], "#f2f7fb");
  assert.equal(c[4], "#0b4d8c");
  assert.equal(new Set(c).size, 5);
  assert.equal(c[2], mixColours("#f2f7fb", "#0b4d8c", 0.5));
});

test("distinct colours differ clearly; random colourings keep neighbours apart", () => {
  const rnd = seededRandom(7);
  const palette = distinctColours(14, rnd);
  assert.equal(new Set(palette).size, 14);
  for (const c of palette) assert.match(c, /^#[0-9a-f]{6}$/);
  // A 6 x 6 grid of touching boxes: every box meets up to 8 others.
  const boxes = [];
  for (let y = 0; y < 6; y++) for (let x = 0; x < 6; x++) boxes.push(x * 10, y * 10, x * 10 + 10, y * 10 + 10);
  const nb = boxNeighbours(boxes);
  assert.deepEqual(nb[0].sort((a, b) => a - b), [1, 6, 7]);
  assert.equal(nb[14].length, 8);
  const colours = randomColouring(36, nb, seededRandom(3));
  for (let i = 0; i < 36; i++) for (const j of nb[i]) assert.notEqual(colours[i], colours[j], `${i} and ${j}`);
  // Boxes apart are no neighbours.
  assert.deepEqual(boxNeighbours([0, 0, 1, 1, 5, 5, 6, 6]), [[], []]);
});
