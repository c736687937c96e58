// The picture that stands in for the map's paths while a gesture runs at
// the finest base map: during a drag or a wheel turn only the viewBox moves
// the view (the picture lies fixed in map coordinates), afterwards the
// paths are back, filled where their postal-code areas are, and click,
// rectangle and lasso select what they selected before the gesture.
import { before, after } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import { test, startSuite, checkClean, builtRaw, waitForPageTimers } from "./harness.js";
import { insideUnit, seeded, fillMisses } from "./expect.js";

const SHOTS = process.env.ZELVO_SHOTS_DIR || "";
let suite, raw;
before(async () => {
  suite = await startSuite();
  raw = builtRaw();
  if (SHOTS) mkdirSync(SHOTS, { recursive: true });
});
after(() => suite?.close());

const shot = (page, name) => (SHOTS ? page.screenshot({ path: `${SHOTS}/${name}.png` }) : null);

async function finestMap(page) {
  await page.evaluate(() => {
    const sel = document.getElementById("selBasis");
    sel.value = "plz5";
    sel.dispatchEvent(new Event("change", { bubbles: true }));
  });
  await pictureReady(page);
}

const pictureReady = (page) => page.waitForFunction(() => document.querySelector("#map image.gesture-raster[data-ready]"), null, { timeout: 60000 });

// What the view and the picture are at one moment.
const look = (page) =>
  page.evaluate(() => {
    const svg = document.getElementById("map");
    const img = svg.querySelector("image.gesture-raster");
    const groups = ["units", "terr", "aqua", "rivers", "roadsS", "roadsP", "blBorder"].map((c) => svg.querySelector(`:scope > .${c}`));
    return {
      viewBox: svg.getAttribute("viewBox").split(" ").map(Number),
      picture: ["x", "y", "width", "height"].map((a) => Number(img.getAttribute(a))),
      pictureShown: getComputedStyle(img).display !== "none",
      // Whether the gesture left each group displayed (the layers hide their own groups by style).
      pathsShown: groups.map((g) => g.getAttribute("display") !== "none"),
      // Whether the unit paths paint (and are hit) on the screen, and what lies under the map's centre.
      unitsPainted: (() => {
        const r = groups[0].getBoundingClientRect();
        return r.width > 0 && r.height > 0;
      })(),
      atCentre: (() => {
        const r = svg.getBoundingClientRect();
        return document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2)?.localName;
      })(),
      unitPaths: svg.querySelectorAll(".units > path").length,
      // The unit borders' width in screen pixels.
      strokePx: Number(groups[0].getAttribute("stroke-width")) / (svg.viewBox.baseVal.width / svg.getBoundingClientRect().width),
    };
  });

async function mapCentre(page) {
  return page.evaluate(() => {
    const r = document.getElementById("map").getBoundingClientRect();
    return [Math.round(r.left + r.width / 2), Math.round(r.top + r.height / 2)];
  });
}

// In the page: one wheel turn over the map at a client position.
function wheelAt([x, y, deltaY]) {
  const svg = document.getElementById("map");
  svg.dispatchEvent(new WheelEvent("wheel", { bubbles: true, cancelable: true, clientX: x, clientY: y, deltaY }));
}

const pathsBack = (page) =>
  page.waitForFunction(() => document.querySelector("#map > .units").getBoundingClientRect().width > 0 && getComputedStyle(document.querySelector("#map image.gesture-raster")).display === "none");

test("a drag and a wheel turn at plz5 move only the viewBox: the picture stands in, fixed in map coordinates, and the paths come back", async () => {
  const page = await suite.open();
  await finestMap(page);
  const before = await look(page);
  assert.equal(before.pictureShown, false, "no picture while the view rests");
  assert.deepEqual(before.pathsShown, before.pathsShown.map(() => true));
  assert.deepEqual([before.unitsPainted, before.atCentre], [true, "path"]);
  // The picture covers the view and more.
  const [vx, vy, vw, vh] = before.viewBox;
  const [px, py, pw, ph] = before.picture;
  assert.ok(px <= vx && py <= vy && px + pw >= vx + vw && py + ph >= vy + vh, "the picture covers the view");

  const [cx, cy] = await mapCentre(page);
  await page.mouse.move(cx, cy);
  await page.mouse.down();
  await page.mouse.move(cx + 60, cy + 20, { steps: 4 });
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => r())));
  const during = await look(page);
  const cursorAt = (x, y) => page.evaluate(([x, y]) => getComputedStyle(document.elementFromPoint(x, y)).cursor, [x, y]);
  assert.equal(await cursorAt(cx + 60, cy + 20), "grabbing", "the picture under the pointer shows the grabbing cursor");
  await shot(page, "during-drag-plz5");
  await page.mouse.move(cx + 120, cy + 40, { steps: 4 });
  const later = await look(page);
  assert.equal(during.pictureShown, true, "the picture stands in during the drag");
  assert.deepEqual([during.unitsPainted, during.atCentre], [false, "image"], "the unit paths neither paint nor take the pointer");
  assert.deepEqual(during.picture, before.picture, "the picture stays put in map coordinates");
  assert.deepEqual(later.picture, before.picture);
  assert.ok(during.viewBox[0] < vx && later.viewBox[0] < during.viewBox[0], "the viewBox moves");
  assert.deepEqual([during.viewBox[2], during.viewBox[3]], [vw, vh], "a drag keeps the zoom");
  assert.equal(during.unitPaths, before.unitPaths, "the paths stay in the document");
  await page.mouse.up();
  const afterDrag = await look(page);
  assert.equal(await cursorAt(cx + 120, cy + 40), "grab", "a unit under the pointer shows the hand again");
  assert.equal(afterDrag.pictureShown, false, "the paths are back at the end of the drag");
  assert.deepEqual(afterDrag.pathsShown, afterDrag.pathsShown.map(() => true));
  assert.deepEqual([afterDrag.unitsPainted, afterDrag.atCentre], [true, "path"]);
  await shot(page, "after-drag-plz5");

  // A wheel turn: the picture scales with the viewBox; after a quiet moment the paths return.
  await pictureReady(page);
  const rest = await look(page);
  await page.mouse.move(cx, cy);
  // Dispatched in the page, so that the look is taken before the turn's quiet moment ends.
  await page.evaluate(wheelAt, [cx, cy, -240]);
  const wheel = await look(page);
  assert.ok(wheel.viewBox[2] < rest.viewBox[2], "the wheel turn zooms in");
  await shot(page, "during-wheel-plz5");
  assert.equal(wheel.pictureShown, true, "the picture stands in during the wheel turn");
  assert.equal(wheel.unitsPainted, false, "the unit paths are out of painting during the wheel turn");
  // A step shows a frame or two: out of painting, but not torn down (hiding thousands of paths by display costs a long frame).
  assert.deepEqual(wheel.pathsShown, wheel.pathsShown.map(() => true), "the groups stay displayed during the wheel turn");
  assert.deepEqual(wheel.picture, rest.picture, "the picture keeps its map box while the viewBox zooms");
  await pathsBack(page);
  const settled = await look(page);
  assert.deepEqual(settled.pathsShown, settled.pathsShown.map(() => true));
  assert.deepEqual([settled.unitsPainted, settled.atCentre], [true, "path"]);
  assert.ok(Math.abs(settled.strokePx / rest.strokePx - 1) < 0.01, "the borders keep their screen width at the new zoom");
  await shot(page, "after-wheel-plz5");
  // A new picture for the new view follows (the old one stands in until then).
  await page
    .waitForFunction((w) => Number(document.querySelector("#map image.gesture-raster[data-ready]")?.getAttribute("width")) < w, rest.picture[2], { timeout: 60000 })
    .catch(() => {});
  const next = await look(page);
  assert.ok(next.picture[2] < rest.picture[2], "the new picture is made at the new zoom");
  await checkClean(page);
});

test("after a gesture every unit is filled where its postal-code units are, at three zoom levels", async () => {
  const page = await suite.open();
  await finestMap(page);
  const random = seeded(20261219);
  const probe = {};
  for (const [k, e] of Object.entries(raw.plz)) if (insideUnit(raw, k, e[5][0], e[5][1])) probe[k] = e[5];
  const [cx, cy] = await mapCentre(page);
  for (const steps of [0, 2, 4]) {
    await page.evaluate(() => fitView());
    for (let i = 0; i < steps; i++) await page.evaluate(() => document.getElementById("zin").click());
    await pathsBack(page);
    await page.mouse.move(cx, cy);
    await page.mouse.down();
    await page.mouse.move(cx + 40, cy + 30, { steps: 5 });
    await page.mouse.up();
    const state = await look(page);
    assert.deepEqual(state.pathsShown, state.pathsShown.map(() => true), `zoom ${steps}: the paths are back`);
    const units = await page.evaluate(() => zelvoStudioBridge.units().map((u) => u.key));
    const sample = Array.from({ length: 200 }, () => units[Math.floor(random() * units.length)]);
    const result = await fillMisses(page, sample, probe);
    assert.deepEqual(result.misses.slice(0, 10), [], `zoom ${steps}`);
    assert.ok(result.checked >= 150, `zoom ${steps}: label points checked (${result.checked})`);
  }
  await checkClean(page);
});

test("click, rectangle and lasso select the same keys after a drag and right after a wheel turn", async () => {
  const page = await suite.open({ width: 1400, height: 900 });
  await finestMap(page);
  // Somewhat closer, so that a click and small shapes hold a few units.
  await page.evaluate(() => document.getElementById("zin").click());
  await pathsBack(page);
  const [cx, cy] = await mapCentre(page);
  const selected = () => page.evaluate(() => [...document.querySelectorAll("#map path.sel")].map((p) => p.getAttribute("data-k")).sort());
  const none = () => page.evaluate(() => zelvoStudioBridge.selectKeys([], "replace"));

  async function selections() {
    const out = {};
    await none();
    await page.mouse.click(cx + 10, cy - 15);
    out.click = await selected();
    await none();
    await page.keyboard.down("Control");
    await page.mouse.move(cx - 80, cy - 60);
    await page.mouse.down();
    await page.mouse.move(cx + 70, cy + 50, { steps: 6 });
    await page.mouse.up();
    await page.keyboard.up("Control");
    out.rectangle = await selected();
    await none();
    await page.click("#studio-tool-lasso");
    await page.mouse.move(cx - 60, cy);
    await page.mouse.down();
    for (let i = 1; i <= 24; i++) {
      const a = (i / 24) * 2 * Math.PI;
      await page.mouse.move(Math.round(cx - 60 * Math.cos(a)), Math.round(cy + 50 * Math.sin(a)));
    }
    await page.mouse.up();
    out.lasso = await selected();
    await page.click("#studio-tool-lasso");
    await none();
    return out;
  }

  const first = await selections();
  for (const kind of ["click", "rectangle", "lasso"]) assert.ok(first[kind].length >= 1, `${kind} selects something (${first[kind].length})`);
  assert.ok(first.rectangle.length >= 3 && first.lasso.length >= 3);

  // A drag there and back with the picture standing in.
  await pictureReady(page);
  await page.mouse.move(cx, cy);
  await page.mouse.down();
  await page.mouse.move(cx + 150, cy + 90, { steps: 6 });
  assert.equal((await look(page)).pictureShown, true, "the picture stands in");
  await page.mouse.move(cx, cy, { steps: 6 });
  await page.mouse.up();
  assert.deepEqual(await selections(), first, "after a drag");

  // A click right after a wheel turn and back finds the unit under it.
  await pictureReady(page);
  await page.mouse.move(cx + 10, cy - 15);
  await page.evaluate(wheelAt, [cx + 10, cy - 15, -100]);
  await page.evaluate(wheelAt, [cx + 10, cy - 15, 100]);
  await page.mouse.click(cx + 10, cy - 15);
  const clicked = await selected();
  assert.equal(clicked.length, 1, "the click selects a unit");
  await checkClean(page);
});

test("where no picture stands in, the paths under a drag show the grabbing cursor", async () => {
  const page = await suite.open();
  await finestMap(page);
  // A city holds far fewer paths than a picture is made for.
  await page.evaluate(() => zelvoStudioBridge.zoomToPlz(zelvoStudioBridge.units().map((u) => u.key).filter((k) => /^D80/.test(k))));
  await waitForPageTimers(page, "the zoomed view's detail and picture");
  const [cx, cy] = await mapCentre(page);
  await page.mouse.move(cx, cy);
  await page.mouse.down();
  await page.mouse.move(cx + 40, cy + 20, { steps: 4 });
  const during = await page.evaluate(([x, y]) => {
    const el = document.elementFromPoint(x, y);
    return [el.localName, getComputedStyle(el).cursor, document.getElementById("map").hasAttribute("data-raster")];
  }, [cx + 40, cy + 20]);
  await page.mouse.up();
  assert.deepEqual(during, ["path", "grabbing", false]);
  await checkClean(page);
});

test("a picture that no longer reaches over the view does not stand in: the next drag paints the paths", async () => {
  const page = await suite.open();
  await finestMap(page);
  const [cx, cy] = await mapCentre(page);
  const width = await page.evaluate(() => document.getElementById("map").getBoundingClientRect().width);
  // Farther than the picture's margin beyond the view, then at once another drag.
  await page.mouse.move(cx - width * 0.3, cy);
  await page.mouse.down();
  await page.mouse.move(cx + width * 0.3, cy, { steps: 8 });
  await page.mouse.up();
  await page.mouse.down();
  await page.mouse.move(cx + width * 0.3 + 40, cy + 20, { steps: 4 });
  const during = await look(page);
  await page.mouse.up();
  assert.deepEqual([during.pictureShown, during.unitsPainted], [false, true]);
  await checkClean(page);
});

test("a zoom step back right after a step finds the picture ready: borders and detail that follow the zoom leave it good", async () => {
  const page = await suite.open();
  await finestMap(page);
  const [cx, cy] = await mapCentre(page);
  await page.mouse.move(cx, cy);
  await page.click("#zin");
  await pathsBack(page);
  const shown = await page.evaluate(() => {
    document.getElementById("zout").click();
    return getComputedStyle(document.querySelector("#map image.gesture-raster")).display !== "none";
  });
  assert.equal(shown, true, "the picture stands in for the step back");
  await pathsBack(page);
  await checkClean(page);
});

// Pixels of two PNG screenshots of the same size, compared in a blank page:
// how many differ clearly, and how many of each show the colour given.
async function comparePixels(png, other, colour) {
  const blank = await suite.browser.newPage();
  try {
    return await blank.evaluate(
      async ([a, b, [r, g, bl]]) => {
        const pixels = async (s) => {
          const img = new Image();
          img.src = "data:image/png;base64," + s;
          await img.decode();
          const c = document.createElement("canvas");
          [c.width, c.height] = [img.width, img.height];
          const x = c.getContext("2d");
          x.drawImage(img, 0, 0);
          return x.getImageData(0, 0, c.width, c.height).data;
        };
        const [p, q] = [await pixels(a), await pixels(b)];
        const coloured = [0, 0];
        let differ = 0;
        for (let i = 0; i < p.length; i += 4) {
          if (Math.max(Math.abs(p[i] - q[i]), Math.abs(p[i + 1] - q[i + 1]), Math.abs(p[i + 2] - q[i + 2])) > 40) differ++;
          [p, q].forEach((s, k) => Math.abs(s[i] - r) + Math.abs(s[i + 1] - g) + Math.abs(s[i + 2] - bl) < 30 && coloured[k]++);
        }
        return { differ, coloured, total: p.length / 4 };
      },
      [png.toString("base64"), other.toString("base64"), colour],
    );
  } finally {
    await blank.close();
  }
}

test("an edit at plz5 patches the picture where it paints: the picture is not made anew, and the next drag shows the edit under it", async () => {
  const page = await suite.open();
  await finestMap(page);
  // Closer, so that the unit clicked covers a few hundred pixels.
  for (let i = 0; i < 2; i++) await page.click("#zin");
  await pathsBack(page);
  // The picture of this zoom (the one of the zoom before stays until then).
  await page.waitForFunction(
    () => {
      const img = document.querySelector("#map image.gesture-raster[data-ready]");
      const w = document.getElementById("map").viewBox.baseVal.width;
      return img && Math.abs(Number(img.getAttribute("width")) / w - 1.7) < 0.05;
    },
    null,
    { timeout: 60000 },
  );
  const address = () => page.evaluate(() => document.querySelector("#map image.gesture-raster").getAttribute("href"));
  const before = await address();
  const [cx, cy] = await mapCentre(page);
  await page.mouse.click(cx, cy);
  assert.equal(await page.evaluate(() => document.querySelectorAll("#map path.sel").length), 1, "the click selects one unit");
  await pictureReady(page);
  assert.equal(await address(), before, "the picture is patched, not made anew");
  // At rest, with the pointer off the map (no tooltip), then dragged by 40 px.
  await page.mouse.move(5, 5);
  await page.waitForFunction(() => getComputedStyle(document.getElementById("tooltip")).display === "none", null, { timeout: 15000 });
  const clip = (dx) => ({ x: cx - 50 + dx, y: cy - 50, width: 100, height: 100 });
  const rest = await page.screenshot({ clip: clip(0) });
  await page.mouse.move(cx, cy);
  await page.mouse.down();
  await page.mouse.move(cx + 40, cy, { steps: 4 });
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
  const shown = (await look(page)).pictureShown;
  const during = await page.screenshot({ clip: clip(40) });
  await page.mouse.up();
  assert.equal(shown, true, "the picture stands in for the drag after the edit");
  const cmp = await comparePixels(rest, during, [0xe9, 0xa1, 0x3d]);
  const [atRest, dragged] = cmp.coloured;
  assert.ok(atRest >= 10 && dragged >= atRest * 0.8, `the selected unit shows in the picture (${dragged} pixels of the selection colour, ${atRest} at rest)`);
  assert.ok(cmp.differ < cmp.total * 0.02, `the picture looks as the paths did (${cmp.differ} of ${cmp.total} pixels differ)`);
  await checkClean(page);
});

test("a zoom step over thousands of paths keeps their border width until it settles, then the borders are as wide on the screen as before", async () => {
  const page = await suite.open();
  await finestMap(page);
  // A city: too few paths in view for a picture, all of plz5 in the document.
  await page.evaluate(() => zelvoStudioBridge.zoomToPlz(zelvoStudioBridge.units().map((u) => u.key).filter((k) => /^D80/.test(k))));
  await waitForPageTimers(page, "the zoomed view's detail and picture");
  const before = await look(page);
  const during = await page.evaluate(() => {
    const g = document.querySelector("#map > .units");
    const width = g.getAttribute("stroke-width");
    document.getElementById("zin").click();
    return { kept: g.getAttribute("stroke-width") === width, raster: document.getElementById("map").hasAttribute("data-raster") };
  });
  assert.deepEqual(during, { kept: true, raster: false }, "the step leaves the width, with no picture standing in");
  await page.waitForFunction((w) => Math.abs(Number(document.querySelector("#map > .units").getAttribute("stroke-width")) - w / 1.6) < w * 0.01, Number(await page.evaluate(() => document.querySelector("#map > .units").getAttribute("stroke-width"))), { timeout: 15000 });
  const settled = await look(page);
  assert.ok(Math.abs(settled.strokePx / before.strokePx - 1) < 0.01, `the borders keep their screen width (${settled.strokePx} px, ${before.strokePx} before)`);
  await checkClean(page);
});
