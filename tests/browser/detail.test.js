// Detail that fits the zoom: far out the map paths carry simplified
// outlines, close in the stored geometry. Checked against the geodata
// itself: shared borders leave no gap (a screenshot with white fills on a
// dark background shows no background inside the country), the finest zoom
// draws every stored ring point for point, and clicks, rectangles and the
// lasso select what the stored rings say.
import { before, after } from "node:test";
import assert from "node:assert/strict";
import { test, startSuite, checkClean, builtRaw } from "./harness.js";
import { evenOdd } from "./expect.js";
import { clickId, setField, makeTerritory } from "./actions.js";
import { decodePoints } from "../../src/geo/codec.js";

const raw = builtRaw();
const SHOTS = process.env.ZELVO_SHOTS_DIR || "";
let suite;
before(async () => (suite = await startSuite()));
after(() => suite?.close());

// ---- the stored geometry ------------------------------------------------------

const rings = new Map();
const ringsOf = (plz) => {
  if (!rings.has(plz)) rings.set(plz, raw.plz[plz][6].map(decodePoints));
  return rings.get(plz);
};
const boxes = new Map();
function boxOf(plz) {
  if (!boxes.has(plz)) {
    let x0 = Infinity, y0 = Infinity, x1 = -Infinity, y1 = -Infinity;
    for (const ring of ringsOf(plz)) for (const [x, y] of ring) {
      x0 = Math.min(x0, x); x1 = Math.max(x1, x); y0 = Math.min(y0, y); y1 = Math.max(y1, y);
    }
    boxes.set(plz, [x0, y0, x1, y1]);
  }
  return boxes.get(plz);
}

/** The postal keys whose stored rings hold the map point. */
const plzsAt = (x, y) =>
  Object.keys(raw.plz).filter((k) => {
    const [x0, y0, x1, y1] = boxOf(k);
    return x >= x0 && x <= x1 && y >= y0 && y <= y1 && evenOdd(x, y, ringsOf(k));
  });

/** The rings of path data as written by the engine: "M x y" then relative "l" steps, "z". */
function pathRings(d) {
  const out = [];
  const tokens = d.match(/[MLlz]|-?\d+/g) ?? [];
  let ring = null, x = 0, y = 0, mode = "";
  for (let i = 0; i < tokens.length; i++) {
    const t = tokens[i];
    if (t === "M" || t === "l" || t === "L") {
      mode = t;
      continue;
    }
    if (t === "z") {
      out.push(ring);
      ring = null;
      continue;
    }
    const a = Number(t), b = Number(tokens[++i]);
    if (mode === "M") {
      [x, y] = [a, b];
      ring = [[x, y]];
    } else {
      x += a;
      y += b;
      ring.push([x, y]);
    }
  }
  return out;
}

// ---- the page -------------------------------------------------------------------

const setBasis = (page, id) => setField(page, "selBasis", id);

/** Waits until the drawn paths carry simplified outlines (or, with false, the stored ones). */
const waitDetail = (page, simplified = true) =>
  page.waitForFunction(
    (want) => {
      const ps = [...document.querySelectorAll("#map path[data-k]")];
      // While a simplified level is drawn, the paths answer the fill test from the stored rings.
      return ps.length > 0 && ps.every((p) => Object.hasOwn(p, "isPointInFill") === want);
    },
    simplified,
    { timeout: 15000 },
  );

const drawnData = (page) =>
  page.evaluate(() => [...document.querySelectorAll("#map path[data-k]")].map((p) => [p.getAttribute("data-k"), p.getAttribute("d")]));

const screenCtm = (page) =>
  page.evaluate(() => {
    const m = document.getElementById("map").getScreenCTM();
    return [m.a, m.d, m.e, m.f];
  });

/** Per pixel of a PNG screenshot, whether it is light (0/1), decoded by the page itself. */
async function lightPixels(page, png) {
  return page.evaluate(async (b64) => {
    const bytes = Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));
    const bitmap = await createImageBitmap(new Blob([bytes], { type: "image/png" }));
    const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    const ctx = canvas.getContext("2d");
    ctx.drawImage(bitmap, 0, 0);
    const { data } = ctx.getImageData(0, 0, bitmap.width, bitmap.height);
    const light = new Array(bitmap.width * bitmap.height);
    for (let i = 0; i < light.length; i++) light[i] = data[4 * i] + data[4 * i + 1] + data[4 * i + 2] > 3 * 128 ? 1 : 0;
    return { width: bitmap.width, height: bitmap.height, light };
  }, png.toString("base64"));
}

// ---- tests ----------------------------------------------------------------------

test("shared borders of simplified paths coincide: no background shows inside the country", async () => {
  const page = await suite.open({ width: 1400, height: 900 });
  // The map alone, white fills without borders on black; pixels either
  // covered or not.
  await page.addStyleTag({
    content:
      "html, body, #map { background: #000 !important; } body * { visibility: hidden !important; }" +
      " #map, #map * { visibility: visible !important; }" +
      " #map path[data-k] { fill: #fff !important; stroke: none !important; shape-rendering: crispEdges; }",
  });
  const clip = await page.evaluate(() => {
    const r = document.getElementById("map").getBoundingClientRect();
    return { x: Math.round(r.left), y: Math.round(r.top), width: Math.round(r.width), height: Math.round(r.height) };
  });
  const viewBox = () => page.evaluate(() => document.getElementById("map").getAttribute("viewBox"));
  // Strictly inside the countries: the whole 5 x 5 neighbourhood of a pixel
  // is covered when the three countries alone are drawn, each one outline
  // (territories stay on top of them).
  async function insideMask() {
    await setBasis(page, "de");
    await waitDetail(page);
    const mask = await lightPixels(page, await page.screenshot({ clip }));
    const { width, height } = mask;
    const inside = new Uint8Array(width * height);
    for (let y = 2; y < height - 2; y++) {
      for (let x = 2; x < width - 2; x++) {
        let all = 1;
        for (let dy = -2; dy <= 2 && all; dy++) for (let dx = -2; dx <= 2 && all; dx++) all = mask.light[(y + dy) * width + x + dx];
        inside[y * width + x] = all;
      }
    }
    return { inside, width };
  }

  const cases = [
    { basis: "plz5", name: "postal codes" },
    { basis: "plz3", name: "three-digit areas (dissolved outlines)" },
    { basis: "plz5", name: "postal codes with a territory", territory: true },
  ];
  let inside, width;
  for (const c of cases) {
    await setBasis(page, c.basis);
    if (c.territory) {
      const keys = Object.keys(raw.plz).filter((k) => k >= "D80000" && k < "D82000");
      await makeTerritory(page, keys, "Süd");
      await page.waitForFunction(() => document.querySelector('#map path[data-k^="G:"]') !== null);
      await page.evaluate(() => zelvoStudioBridge.selectKeys([], "replace"));
    }
    await waitDetail(page);
    const view = await viewBox();
    const drawn = await page.evaluate(() => {
      let pts = 0;
      for (const p of document.querySelectorAll("#map path[data-k]")) pts += (p.getAttribute("d").match(/-?\d+/g) ?? []).length / 2;
      return pts;
    });
    const shot = await page.screenshot({ clip, ...(SHOTS ? { path: `${SHOTS}/gaps-${c.basis}${c.territory ? "-territory" : ""}.png` } : {}) });
    const px = await lightPixels(page, shot);
    ({ inside, width } = await insideMask());
    assert.equal(await viewBox(), view, "the view stays");
    assert.ok(inside.reduce((n, v) => n + v, 0) > 100000, "the countries cover the map");
    let dark = 0;
    const where = [];
    for (let i = 0; i < inside.length; i++) {
      if (inside[i] && !px.light[i]) {
        dark++;
        if (where.length < 5) where.push([i % width, Math.floor(i / width)]);
      }
    }
    assert.equal(dark, 0, `${c.name}: ${dark} background pixels inside the country, first at ${JSON.stringify(where)} (${drawn} points drawn)`);
  }
  await setBasis(page, "plz5");
  await waitDetail(page);
  // The count sees a missing unit: the largest German postal code hidden
  // leaves its area dark, however small the fitted map is.
  await page.evaluate(() => {
    const area = (p) => {
      const b = p.getBBox();
      return b.width * b.height;
    };
    const german = [...document.querySelectorAll('#map path[data-k^="D"]')];
    german.reduce((a, b) => (area(b) > area(a) ? b : a)).style.display = "none";
  });
  const holed = await lightPixels(page, await page.screenshot({ clip }));
  assert.ok(inside.some((v, i) => v && !holed.light[i]), "a hidden unit shows as background");
  await checkClean(page);
});

test("the finest zoom draws the stored geometry unchanged; far out the paths are simplified", async () => {
  const page = await suite.open({ width: 1400, height: 900 });
  await setBasis(page, "plz5");
  await waitDetail(page);
  const pointsOf = (data) => data.reduce((n, [, d]) => n + pathRings(d).reduce((m, r) => m + r.length, 0), 0);
  const far = await drawnData(page);
  const storedPoints = far.reduce((n, [key]) => n + ringsOf(key).reduce((m, r) => m + r.length, 0), 0);
  assert.ok(pointsOf(far) < 0.5 * storedPoints, `far out: ${pointsOf(far)} of ${storedPoints} points drawn`);

  // Into Kassel down to the closest zoom.
  await page.evaluate(() => zelvoStudioBridge.zoomToPlz(["D34117"]));
  for (let i = 0; i < 6; i++) await clickId(page, "zin");
  await waitDetail(page, false);
  const close = await drawnData(page);
  assert.equal(close.length, far.length);
  for (const [key, d] of close) assert.deepEqual(pathRings(d), ringsOf(key), `${key} is drawn as stored`);

  // And out again: simplified once more, with the same data as before.
  await clickId(page, "tbFit");
  await waitDetail(page);
  assert.deepEqual(await drawnData(page), far);
  await checkClean(page);
});

test("clicks, a rectangle and the lasso select by the stored rings while paths are simplified", async () => {
  const page = await suite.open({ width: 1400, height: 900 });
  await setBasis(page, "plz5");
  await waitDetail(page);
  const [a, d, e, f] = await screenCtm(page);
  const toMap = ([cx, cy]) => [(cx - e) / a, (cy - f) / d];
  const toClient = ([x, y]) => [a * x + e, d * y + f];
  const selected = () => page.evaluate(() => [...document.querySelectorAll("#map path.sel")].map((p) => p.getAttribute("data-k")).sort());

  // Clicks with the select tool at points on unit borders: the pixel of a
  // stored vertex. Such points are where simplified and stored outlines
  // disagree.
  await clickId(page, "btnToolSelect");
  const free = await page.evaluate(() => {
    const r = document.getElementById("map").getBoundingClientRect();
    return { left: r.left + 40, right: r.right - 90, top: r.top + 90, bottom: r.bottom - 110 };
  });
  const keys = Object.keys(raw.plz).filter((k) => k[0] === "D");
  let seed = 7;
  const rnd = () => ((seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648);
  let tried = 0;
  for (let n = 0; tried < 60 && n < 1000; n++) {
    const key = keys[Math.floor(rnd() * keys.length)];
    const ring = ringsOf(key)[0];
    const [vx, vy] = ring[Math.floor(rnd() * ring.length)];
    const [cx, cy] = toClient([vx, vy]).map(Math.round);
    if (cx < free.left || cx > free.right || cy < free.top || cy > free.bottom) continue;
    tried++;
    const holders = plzsAt(...toMap([cx, cy]));
    await page.evaluate(() => zelvoStudioBridge.selectKeys([], "replace"));
    await page.mouse.click(cx, cy);
    const got = await selected();
    if (holders.length === 0) assert.deepEqual(got, [], `click at ${cx},${cy} outside every stored ring`);
    else assert.ok(got.length === 1 && holders.includes(got[0]), `click at ${cx},${cy}: ${got} not among ${holders}`);
  }
  assert.equal(tried, 60);

  // A rectangle: the units with a label point inside it.
  await clickId(page, "btnToolRect");
  await page.evaluate(() => zelvoStudioBridge.selectKeys([], "replace"));
  const r0 = [free.left + 300, free.top + 200], r1 = [free.left + 420, free.top + 290];
  await page.mouse.move(...r0);
  await page.mouse.down();
  await page.mouse.move(r0[0] + 30, r0[1] + 30, { steps: 3 });
  await page.mouse.move(...r1, { steps: 3 });
  await page.mouse.up();
  const [m0x, m0y] = toMap(r0), [m1x, m1y] = toMap(r1);
  const inRect = Object.keys(raw.plz).filter((k) => {
    const [x, y] = raw.plz[k][5];
    return x >= m0x && x <= m1x && y >= m0y && y <= m1y;
  });
  assert.ok(inRect.length >= 10);
  assert.deepEqual(await selected(), inRect.sort());

  // The lasso: the units of which one of five box samples lies inside the
  // loop and inside the unit's stored rings.
  await clickId(page, "btnToolPan");
  await page.evaluate(() => zelvoStudioBridge.selectKeys([], "replace"));
  await page.click("#studio-tool-lasso");
  const [lx, ly] = [free.left + 500, free.top + 300];
  const loop = Array.from({ length: 41 }, (_, i) => [Math.round(lx + 90 * Math.cos((i / 40) * 2 * Math.PI * 0.97)), Math.round(ly + 70 * Math.sin((i / 40) * 2 * Math.PI * 0.97))]);
  await page.mouse.move(...loop[0]);
  await page.mouse.down();
  for (const p of loop.slice(1)) await page.mouse.move(...p);
  await page.mouse.up();
  // The loop as kept: points 5 px or more apart, and the release.
  const kept = [loop[0]];
  for (const p of loop.slice(1)) if (Math.hypot(p[0] - kept[kept.length - 1][0], p[1] - kept[kept.length - 1][1]) >= 5) kept.push(p);
  kept.push(loop[loop.length - 1]);
  const SAMPLES = [[0.5, 0.5], [0.25, 0.25], [0.75, 0.25], [0.25, 0.75], [0.75, 0.75]];
  const want = Object.keys(raw.plz).filter((k) => {
    const [x0, y0, x1, y1] = boxOf(k);
    const [left, top] = toClient([x0, y0]), [right, bottom] = toClient([x1, y1]);
    return SAMPLES.some(([fx, fy]) => {
      const c = [left + fx * (right - left), top + fy * (bottom - top)];
      return evenOdd(c[0], c[1], [kept]) && evenOdd(...toMap(c), ringsOf(k));
    });
  });
  assert.ok(want.length >= 20, `the lasso holds units (${want.length})`);
  assert.deepEqual(await selected(), want.sort());
  await checkClean(page);
});
