import { test } from "node:test";
import assert from "node:assert/strict";
import { ringAreas, largestMember, haloFor, symbolObstacles } from "./label-anchors.js";
import { geoOf, square } from "../../../tests/fixtures/geodata.js";

test("a unit's area is that of its rings, whichever way they run", () => {
  const clockwise = square(0, 0, 10);
  const cases = [
    ["a square", [clockwise], 100],
    ["the same square the other way round", [[...clockwise].reverse()], 100],
    ["a triangle", [[[0, 0], [6, 0], [0, 4]]], 12],
    ["an island beside the mainland", [square(0, 0, 10), square(50, 50, 2)], 104],
    ["a rectangle off the origin", [square(-817, 5000, 30, 2)], 60],
  ];
  const areas = ringAreas(geoOf(cases.map((c) => c[1])));
  assert.equal(areas.length, cases.length);
  cases.forEach(([label, , want], i) => assert.equal(areas[i], want, label));
});

test("the largest member of a range wins, the first of equal ones", () => {
  const areas = [5, 9, 9, 1, 20];
  const members = [3, 0, 1, 2, 4];
  const cases = [
    [0, 5, 4],
    [0, 4, 1],
    [2, 4, 1],
    [3, 4, 2],
    [0, 1, 3],
  ];
  for (const [from, to, want] of cases) assert.equal(largestMember(members, from, to, areas), want, `${from}..${to}`);
});

test("light text gets a dark contour, dark text a light one", () => {
  const cases = [
    ["#ffffff", "#0b1118"],
    ["#ffff00", "#0b1118"],
    ["#8d8d8d", "#0b1118"],
    ["#8c8c8c", "#ffffff"],
    ["#0000ff", "#ffffff"],
    ["#ff0000", "#ffffff"],
    ["#000000", "#ffffff"],
  ];
  for (const [colour, want] of cases) assert.equal(haloFor(colour), want, colour);
});

test("symbol boxes move to where their points show in the view", () => {
  const symbols = [{ x: 1000, y: 2000, box: [-5, -10, 5, 0] }, { x: 1100, y: 1900, box: [-3, -3, 3, 3] }];
  assert.deepEqual(symbolObstacles(symbols, { x: 1000, y: 2000 }, 1), [[-5, -10, 5, 0], [97, -103, 103, -97]]);
  assert.deepEqual(symbolObstacles(symbols, { x: 900, y: 1800 }, 4), [[20, 40, 30, 50], [47, 22, 53, 28]]);
  assert.deepEqual(symbolObstacles([], { x: 0, y: 0 }, 1), []);
});
