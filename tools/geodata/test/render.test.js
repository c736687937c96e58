import { test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";
import { spawnSync } from "node:child_process";
import { fileURLToPath } from "node:url";
import { encodePng, crc32 } from "../render/png.js";
import { Raster } from "../render/raster.js";
import { renderView, stateColour, stateRegion, countryRegion } from "../render/view.js";
import { parseArgs } from "../render.js";
import { tinyRaw, serialise } from "./fixtures/tiny-raw.js";

const RENDER = fileURLToPath(new URL("../render.js", import.meta.url));
const WHITE = [255, 255, 255, 255];
const RED = [255, 0, 0, 255];

// Reads back what encodePng wrote: chunk layout, CRCs and the pixels.
function readPng(bytes) {
  assert.deepEqual([...bytes.subarray(0, 8)], [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
  const chunks = {};
  for (let at = 8; at < bytes.length;) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString("ascii", at + 4, at + 8);
    const data = bytes.subarray(at + 8, at + 8 + length);
    assert.equal(bytes.readUInt32BE(at + 8 + length), crc32(bytes.subarray(at + 4, at + 8 + length)), `${type} CRC`);
    chunks[type] = data;
    at += 12 + length;
  }
  const width = chunks.IHDR.readUInt32BE(0);
  const height = chunks.IHDR.readUInt32BE(4);
  const raw = zlib.inflateSync(chunks.IDAT);
  const pixel = (x, y) => [...raw.subarray(y * (width * 4 + 1) + 1 + x * 4, y * (width * 4 + 1) + 1 + x * 4 + 4)];
  return { width, height, depth: chunks.IHDR[8], colourType: chunks.IHDR[9], pixel, hasEnd: "IEND" in chunks };
}

test("the PNG writer writes what a reader gets back", () => {
  assert.equal(crc32(Buffer.from("IEND", "ascii")), 0xae426082);
  const r = new Raster(3, 2, WHITE);
  r.blend(2, 1, RED);
  const png = readPng(encodePng(r.width, r.height, r.data));
  assert.deepEqual([png.width, png.height, png.depth, png.colourType, png.hasEnd], [3, 2, 8, 6, true]);
  assert.deepEqual(png.pixel(2, 1), RED);
  assert.deepEqual(png.pixel(0, 0), WHITE);
});

test("filling uses the even-odd rule, also for a hole running the same way", () => {
  //  +--------+     outer 0..8 and hole 2..6, both clockwise on the screen:
  //  |  +--+  |     the hole stays empty
  //  |  |  |  |
  //  |  +--+  |
  //  +--------+
  const outer = [0, 0, 8, 0, 8, 8, 0, 8];
  const hole = [2, 2, 6, 2, 6, 6, 2, 6];
  const r = new Raster(10, 10, WHITE);
  r.fillEvenOdd([outer, hole], RED);
  const cases = [[1, 1, RED], [7, 4, RED], [3, 3, WHITE], [5, 5, WHITE], [8, 8, WHITE], [9, 1, WHITE], [0, 7, RED]];
  for (const [x, y, colour] of cases) assert.deepEqual(r.get(x, y), colour, `${x},${y}`);
});

test("shapes off the raster are clipped, not wrapped", () => {
  const r = new Raster(4, 4, WHITE);
  r.fillEvenOdd([[-10, -10, 2, -10, 2, 2, -10, 2]], RED);
  r.strokeSegment(-5, 3.4, 10, 3.4, RED);
  assert.deepEqual(r.get(1, 1), RED);
  assert.deepEqual(r.get(3, 0), WHITE);
  assert.deepEqual(r.get(3, 3), RED);
  assert.deepEqual(r.get(2, 2), WHITE);
});

test("halving averages blocks of four", () => {
  const r = new Raster(2, 2, [0, 0, 0, 255]);
  r.blend(0, 0, WHITE);
  r.blend(1, 1, WHITE);
  assert.deepEqual(r.halved().get(0, 0), [128, 128, 128, 255]);
});

test("a view fills each unit with its state's colour and leaves the rest empty", () => {
  const raw = tinyRaw();
  // 1 map unit per pixel over the German grid, 1000..5000.
  const out = renderView(raw, { region: [0, 0, 6000, 6000], width: 600 });
  const at = (x, y) => out.get(Math.floor(x / 10), Math.floor(y / 10));
  const near = (a, b) => a.every((v, i) => Math.abs(v - b[i]) <= 2);
  assert.ok(near(at(1300, 1300), stateColour(0)), "D01000 in state 0");
  assert.ok(near(at(4700, 4700), stateColour(15)), "D01015 in state 15");
  // The hole of D01005 is filled by the enclave of the same state.
  assert.ok(near(at(2500, 2500), stateColour(5)));
  assert.ok(near(at(500, 500), [246, 246, 242, 255]), "outside every unit");
  assert.equal(out.width, 600);
  assert.equal(out.height, 600);
});

test("a zoomed view keeps its aspect and draws lakes over units", () => {
  const raw = tinyRaw();
  raw.aqua = [raw.plz.D01000[6][0]];
  const out = renderView(raw, { region: [1000, 1000, 3000, 2000], width: 400 });
  assert.equal(out.height, 200);
  const [r, , b] = out.get(50, 100);
  assert.ok(b > r, "the lake tints D01000 blue");
});

test("the region of a state encloses its units", () => {
  const [x0, y0, x1, y1] = stateRegion(tinyRaw(), "Wien", 0);
  assert.deepEqual([x0, y0, x1, y1], [10000, 1000, 11000, 2000]);
  assert.throws(() => stateRegion(tinyRaw(), "Atlantis"), /no state named Atlantis/);
  assert.deepEqual(countryRegion(tinyRaw(), "A", 0), [10000, 1000, 19000, 2000]);
});

test("command-line arguments are checked before anything is written", () => {
  const cases = [
    [["--region", "1,2,3"], /x0,y0,x1,y1/],
    [["--region", "5,0,1,9", "--name", "a"], /x0 < x1/],
    [["--region", "0,0,1,1", "--name", "../etc/x"], /letters, digits/],
    [["--region", "0,0,1,1"], /need --name/],
    [["--name", "x"], /needs --region, --state or --country/],
    [["--state", "Wien", "--country", "A", "--name", "x"], /one of/],
    [["--country", "F", "--name", "x"], /D, A or C/],
    [["--width", "0"], /16..8000/],
    [["--colour", "pink"], /state or unit/],
    [["--bogus"], /unknown argument/],
    [["--out"], /needs a value/],
  ];
  for (const [argv, message] of cases) assert.throws(() => parseArgs(argv), message, argv.join(" "));
  assert.deepEqual(parseArgs(["f.json", "--region", "0,0,10,20", "--name", "wien_1"]).region, [0, 0, 10, 20]);
});

test("the command line writes the named view", () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "zelvo-render-"));
  try {
    const file = path.join(dir, "tiny.json");
    fs.writeFileSync(file, serialise(tinyRaw()));
    const run = spawnSync(process.execPath, [RENDER, file, "--out", dir, "--state", "Wien", "--name", "wien", "--width", "64"], { encoding: "utf8" });
    assert.equal(run.status, 0, run.stderr);
    const png = readPng(fs.readFileSync(path.join(dir, "render-wien.png")));
    assert.equal(png.width, 64);
    const missing = spawnSync(process.execPath, [RENDER, path.join(dir, "none.json")], { encoding: "utf8" });
    assert.equal(missing.status, 1);
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
});
