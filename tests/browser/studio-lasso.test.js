// The lasso, drawn with the mouse over the real map: which unit keys it
// hands to the bridge, computed here apart from the page from the geodata
// rings of each drawn unit, the map's screen transformation and the lasso's
// rule (five sample points of a unit's box, inside the outline and inside
// the unit's even-odd fill).
import { before, after } from "node:test";
import assert from "node:assert/strict";
import { test, startSuite, checkClean, builtRaw, waitForPageTimers } from "./harness.js";
import { evenOdd } from "./expect.js";
import { makeTerritory } from "./actions.js";
import { decodePoints } from "../../src/geo/codec.js";

const raw = builtRaw();
let suite;
before(async () => (suite = await startSuite()));
after(() => suite?.close());

const SAMPLES = [[0.5, 0.5], [0.25, 0.25], [0.75, 0.25], [0.25, 0.75], [0.75, 0.75]];

// ---- the expectation, from the geodata -------------------------------------

const ringCache = new Map();
function ringsOf(plz) {
  if (!ringCache.has(plz)) ringCache.set(plz, raw.plz[plz][6].map(decodePoints));
  return ringCache.get(plz);
}

/**
 * Every drawn unit in document order with its rings in map units and its
 * box in client pixels, and what a sample needs: the map's transformation
 * and the map area's corner.
 */
async function drawnUnits(page) {
  const info = await page.evaluate(() => {
    const map = document.getElementById("map");
    const m = map.getScreenCTM();
    const paths = [...map.querySelectorAll("path[data-k]")];
    // The unit groups carry no transformation of their own.
    const same = paths.every((p, i) => i % 97 || p.getScreenCTM().toString() === m.toString());
    const wrap = document.getElementById("mapwrap").getBoundingClientRect();
    const gebiete = zelvoStudioBridge.capture().state.gebiete;
    return {
      m: [m.a, m.b, m.c, m.d, m.e, m.f], same, origin: [wrap.left, wrap.top],
      units: paths.map((p) => {
        const key = p.getAttribute("data-k");
        const t = key.startsWith("G:") && gebiete.find((g) => "G:" + g.id === key);
        return [key, t ? t.plzs : zelvoStudioBridge.unitPlzs(key)];
      }),
    };
  });
  assert.ok(info.same, "paths share the map's transformation");
  const [a, b, c, d, e, f] = info.m;
  assert.ok(b === 0 && c === 0 && a > 0 && d > 0, "the map only scales and moves");
  const units = info.units.map(([key, plzs]) => {
    const rings = plzs.flatMap(ringsOf);
    let x0 = Infinity, y0 = Infinity, x1 = -Infinity, y1 = -Infinity;
    for (const ring of rings) for (const [x, y] of ring) {
      x0 = Math.min(x0, x); x1 = Math.max(x1, x); y0 = Math.min(y0, y); y1 = Math.max(y1, y);
    }
    return { key, rings, box: { left: a * x0 + e, right: a * x1 + e, top: d * y0 + f, bottom: d * y1 + f } };
  });
  const toMap = ([cx, cy]) => [(cx - e) / a, (cy - f) / d];
  return { units, origin: info.origin, toMap };
}

// Client position of a sample of a box.
const sampleAt = (box, [fx, fy]) => [box.left + fx * (box.right - box.left), box.top + fy * (box.bottom - box.top)];

/** The keys the lasso through `outline` (client pixels) must catch, in document order. */
function expectedKeys(drawn, outline) {
  const [ox, oy] = drawn.origin;
  const local = outline.map(([x, y]) => [x - ox, y - oy]);
  const xs = outline.map((p) => p[0]), ys = outline.map((p) => p[1]);
  const lb = { left: Math.min(...xs), right: Math.max(...xs), top: Math.min(...ys), bottom: Math.max(...ys) };
  const out = [];
  for (const u of drawn.units) {
    const b = u.box;
    if (b.right < lb.left || b.left > lb.right || b.bottom < lb.top || b.top > lb.bottom) continue;
    const hit = SAMPLES.some((s) => {
      const [cx, cy] = sampleAt(b, s);
      return evenOdd(cx - ox, cy - oy, [local]) && evenOdd(...drawn.toMap([cx, cy]), u.rings);
    });
    if (hit) out.push(u.key);
  }
  return out;
}

// ---- drawing --------------------------------------------------------------

// Every selectKeys call from now on, as [keys, mode].
const recordSelectKeys = (page) =>
  page.evaluate(() => {
    const b = window.zelvoStudioBridge;
    const real = b.selectKeys;
    window.__lassoCalls = [];
    b.selectKeys = function (keys, mode) {
      window.__lassoCalls.push([[...keys], mode]);
      return real.call(this, keys, mode);
    };
  });
const calls = (page) => page.evaluate(() => window.__lassoCalls.splice(0));
const selectedKeys = (page) => page.evaluate(() => [...document.querySelectorAll("#map path.sel")].map((p) => p.getAttribute("data-k")));

// The points the moves of a gesture keep: each one 5 px or more from the last kept one.
function movedPoints(positions) {
  const kept = [positions[0]];
  for (const p of positions.slice(1)) {
    const last = kept[kept.length - 1];
    if (Math.hypot(p[0] - last[0], p[1] - last[1]) >= 5) kept.push(p);
  }
  return kept;
}
// The release adds its position to them whatever its distance.
const keptPoints = (positions) => [...movedPoints(positions), positions[positions.length - 1]];

/**
 * Draws a lasso through the client positions with the mouse, the modifier
 * keys held; returns the polyline's points just before the release.
 */
async function drawLasso(page, positions, modifiers = []) {
  for (const m of modifiers) await page.keyboard.down(m);
  await page.mouse.move(...positions[0]);
  await page.mouse.down();
  for (const p of positions.slice(1)) await page.mouse.move(...p);
  const line = await page.evaluate(() => document.querySelector("#studioLassoOverlay polyline").getAttribute("points"));
  await page.mouse.up();
  for (const m of modifiers) await page.keyboard.up(m);
  return line;
}

// A closed loop of whole pixels around a centre, with some moves closer than 5 px.
function loop(cx, cy, rx, ry, steps = 40) {
  const out = [];
  for (let i = 0; i <= steps; i++) {
    const a = (i / steps) * 2 * Math.PI * 0.97;
    const wobble = i % 5 === 0 ? 0.85 : 1;
    out.push([Math.round(cx + Math.cos(a) * rx * wobble), Math.round(cy + Math.sin(a) * ry * wobble)]);
    if (i % 7 === 3) out.push([out[out.length - 1][0] + 2, out[out.length - 1][1] + 1]);
  }
  return out;
}

async function mapArea(page) {
  return page.evaluate(() => {
    const r = document.getElementById("mapwrap").getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height };
  });
}

// The client position of a map point.
async function clientOf(page, [x, y]) {
  return page.evaluate(([x, y]) => {
    const m = document.getElementById("map").getScreenCTM();
    return [m.a * x + m.e, m.d * y + m.f];
  }, [x, y]);
}

// ---- tests ----------------------------------------------------------------

test("a lasso selects exactly the units of the rule; Shift adds, Alt removes, Alt with Shift removes", async () => {
  const page = await suite.open();
  await recordSelectKeys(page);
  const drawn = await drawnUnits(page);
  // Around central Germany (the label point of a unit near Kassel's).
  const centre = (await clientOf(page, raw.plz[Object.keys(raw.plz).find((k) => k.startsWith("D34"))][5])).map(Math.round);
  await page.click("#studio-tool-lasso");

  const first = loop(centre[0], centre[1], 110, 80);
  const line = await drawLasso(page, first);
  const kept = keptPoints(first);
  const { left, top } = await mapArea(page);
  assert.equal(line, movedPoints(first).map(([x, y]) => `${x - left},${y - top}`).join(" "), "moves under 5 px add no point");
  const want = expectedKeys(drawn, kept);
  assert.ok(want.length >= 5, `the lasso holds units (${want.length})`);
  assert.deepEqual(await calls(page), [[want, "replace"]]);
  assert.deepEqual((await selectedKeys(page)).sort(), [...want].sort());
  assert.equal(await page.evaluate(() => document.querySelector("#studioLassoOverlay polyline").hasAttribute("points")), false, "the outline goes away");

  // Shift: a second loop east of the first joins the selection.
  const second = loop(centre[0] + 150, centre[1] + 20, 60, 70);
  await drawLasso(page, second, ["Shift"]);
  const added = expectedKeys(drawn, keptPoints(second));
  assert.deepEqual(await calls(page), [[added, "add"]]);
  const union = new Set([...want, ...added]);
  assert.deepEqual((await selectedKeys(page)).sort(), [...union].sort());

  // Alt: a small loop in the middle of the first takes its units out; with Shift too.
  for (const mods of [["Alt"], ["Alt", "Shift"]]) {
    const cut = loop(centre[0] + (mods.length - 1) * 40, centre[1], 30, 30, 16);
    await drawLasso(page, cut, mods);
    const removed = expectedKeys(drawn, keptPoints(cut));
    assert.deepEqual(await calls(page), [[removed, "remove"]], mods.join("+"));
    for (const k of removed) union.delete(k);
    assert.deepEqual((await selectedKeys(page)).sort(), [...union].sort());
  }
  await checkClean(page);
});

test("a click with the lasso on selects nothing and reaches neither the engine nor the Alt-click removal", async () => {
  const page = await suite.open();
  const drawn = await drawnUnits(page);
  // A big German unit, clicked in its box's centre when that lies in its fill.
  const unit = drawn.units.find((u) => u.key.startsWith("D") && u.box.right - u.box.left > 30 && evenOdd(...drawn.toMap(sampleAt(u.box, [0.5, 0.5])), u.rings));
  const at = sampleAt(unit.box, [0.5, 0.5]).map(Math.round);
  await page.mouse.click(...at);
  await waitForPageTimers(page, "the studio following the engine");
  assert.deepEqual(await selectedKeys(page), [unit.key], "without the lasso the engine selects the unit");

  await recordSelectKeys(page);
  await page.click("#studio-tool-lasso");
  for (const mods of [[], ["Alt"], ["Shift"]]) {
    for (const m of mods) await page.keyboard.down(m);
    await page.mouse.click(...at);
    // Two points only: a press, a move of less than 5 px and a release.
    await page.mouse.move(at[0] + 20, at[1] + 20);
    await page.mouse.down();
    await page.mouse.move(at[0] + 23, at[1] + 23);
    await page.mouse.up();
    for (const m of mods) await page.keyboard.up(m);
    await waitForPageTimers(page, "the studio following the engine");
    assert.deepEqual(await calls(page), [], mods.join("+") || "plain");
    assert.deepEqual(await selectedKeys(page), [unit.key], mods.join("+") || "plain");
  }
  // A cancelled gesture drops its outline; the release after it selects nothing.
  await page.mouse.move(at[0] - 40, at[1] - 40);
  await page.mouse.down();
  for (const [dx, dy] of [[40, -40], [40, 40], [-40, 40]]) await page.mouse.move(at[0] + dx, at[1] + dy);
  const points = () => page.evaluate(() => document.querySelector("#studioLassoOverlay polyline").getAttribute("points"));
  assert.ok(await points());
  await page.evaluate(() => document.getElementById("map").dispatchEvent(new PointerEvent("pointercancel", { bubbles: true, pointerId: 1 })));
  assert.equal(await points(), null);
  await page.mouse.up();
  assert.deepEqual(await calls(page), []);
  assert.deepEqual(await selectedKeys(page), [unit.key]);

  const viewBefore = await page.getAttribute("#map", "viewBox");
  // A lasso gesture never pans the map, though the engine sits in its pan tool.
  await drawLasso(page, loop(at[0], at[1], 60, 40));
  assert.equal(await page.getAttribute("#map", "viewBox"), viewBefore);
  await checkClean(page);
});

test("a lasso around empty ground empties the selection in replace mode and changes nothing in add mode", async () => {
  const page = await suite.open();
  const key = await page.evaluate(() => zelvoStudioBridge.units()[0].key);
  await page.evaluate((k) => zelvoStudioBridge.selectKeys([k], "replace"), key);
  await recordSelectKeys(page);
  const drawn = await drawnUnits(page);
  const area = await mapArea(page);
  // At the left edge of the map area, beside the fitted map.
  const sea = loop(area.left + 60, area.top + area.height * 0.45, 25, 25, 16);
  assert.deepEqual(expectedKeys(drawn, keptPoints(sea)), [], "the test's spot holds no unit");
  await page.click("#studio-tool-lasso");
  await drawLasso(page, sea, ["Shift"]);
  assert.deepEqual(await calls(page), [[[], "add"]]);
  assert.deepEqual(await selectedKeys(page), [key]);
  await drawLasso(page, sea);
  assert.deepEqual(await calls(page), [[[], "replace"]]);
  assert.deepEqual(await selectedKeys(page), []);
  assert.equal(await page.textContent("#selCount"), "0");
  await checkClean(page);
});

test("sample points: a quarter point can catch a unit; a lasso between the samples catches none; territories count", async (t) => {
  const page = await suite.open();
  const drawn = await drawnUnits(page);
  const inFill = (u, p) => evenOdd(...drawn.toMap(p), u.rings);
  const big = (u) => u.box.right - u.box.left > 40 && u.box.bottom - u.box.top > 40;

  // A unit whose box centre lies outside its own shape, with a quarter point inside it.
  const odd = drawn.units
    .filter((u) => big(u) && !inFill(u, sampleAt(u.box, SAMPLES[0])))
    .map((u) => ({ u, s: SAMPLES.slice(1).find((s) => inFill(u, sampleAt(u.box, s))) }))
    .find((x) => x.s);
  await recordSelectKeys(page);
  await page.click("#studio-tool-lasso");
  if (odd) {
    const [qx, qy] = sampleAt(odd.u.box, odd.s).map(Math.round);
    const small = loop(qx, qy, 7, 7, 12);
    await drawLasso(page, small);
    const [[keys]] = await calls(page);
    assert.deepEqual(keys, expectedKeys(drawn, keptPoints(small)));
    assert.ok(keys.includes(odd.u.key), `${odd.u.key} is caught by its quarter point`);
  } else {
    t.diagnostic("no unit on this map has its box centre outside its shape");
  }

  // Inside a big unit's fill, far from each of its five samples: the lasso crosses it and leaves it out.
  let spot = null;
  for (const u of drawn.units.filter(big)) {
    const w = u.box.right - u.box.left, h = u.box.bottom - u.box.top;
    for (const [fx, fy] of [[0.5, 0.06], [0.06, 0.5], [0.94, 0.5], [0.5, 0.94], [0.5, 0.38], [0.38, 0.5]]) {
      const p = [Math.round(u.box.left + fx * w), Math.round(u.box.top + fy * h)];
      const far = SAMPLES.every((s) => Math.hypot(...sampleAt(u.box, s).map((v, i) => v - p[i])) > 14);
      if (far && inFill(u, p)) {
        spot = { u, p };
        break;
      }
    }
    if (spot) break;
  }
  assert.ok(spot, "a big unit with room between its samples");
  const between = loop(spot.p[0], spot.p[1], 5, 5, 12);
  await drawLasso(page, between);
  const [[keys]] = await calls(page);
  assert.deepEqual(keys, expectedKeys(drawn, keptPoints(between)));
  assert.ok(!keys.includes(spot.u.key), `${spot.u.key} crossed without a sample stays out`);

  // A territory's merged shape is caught like a unit.
  await page.click("#studio-tool-lasso");
  const members = drawn.units.filter((u) => u.key.startsWith("D") && big(u)).slice(0, 2).map((u) => u.key);
  await makeTerritory(page, members, "Lasso-Test");
  await waitForPageTimers(page, "the studio following the engine");
  await calls(page);
  const withTerritory = await drawnUnits(page);
  const shape = withTerritory.units.find((u) => u.key.startsWith("G:"));
  assert.ok(shape, "the territory is drawn");
  const s = SAMPLES.map((x) => sampleAt(shape.box, x)).find((p) => inFill(shape, p)).map(Math.round);
  await page.click("#studio-tool-lasso");
  const around = loop(s[0], s[1], 8, 8, 12);
  await drawLasso(page, around);
  const [[caught]] = await calls(page);
  assert.deepEqual(caught, expectedKeys(withTerritory, keptPoints(around)));
  assert.ok(caught.includes(shape.key), "the territory's shape is in the lasso's keys");
  assert.ok((await selectedKeys(page)).includes(shape.key));
  await checkClean(page);
});
