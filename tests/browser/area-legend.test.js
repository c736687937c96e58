// The legend of the territories says what the map shows: each dot has the
// fill that the map paints the territory's shape with, in single colours
// (the territory's own colour) and in the value modes (its value's colour,
// or the neutral fill without a value), on every background, on the
// screen and in the SVG and PNG exports.
import { before, after } from "node:test";
import assert from "node:assert/strict";
import { until, chooseMode } from "./steps.js";
import { test, startSuite, checkClean } from "./harness.js";
import { setField, makeTerritory } from "./actions.js";

let suite;
before(async () => {
  suite = await startSuite();
});
after(() => suite?.close());

const OWN = ["#e6194b", "#3cb44b", "#911eb4"];

/** Values on German units and three territories: two with a value, one without. */
async function fixture(page) {
  const keys = await page.evaluate(() => zelvoStudioBridge.units().filter((u) => u.key.startsWith("D")).slice(0, 30).map((u) => u.key));
  await makeTerritory(page, keys.slice(0, 3), "Nord", OWN[0]);
  await makeTerritory(page, keys.slice(3, 6), "Mitte", OWN[1]);
  await makeTerritory(page, keys.slice(6, 9), "Süd", OWN[2]);
  await page.evaluate((keys) => {
    const s = zelvoStudioBridge.capture().state;
    keys.slice(9).forEach((k, i) => (s.flaechen[k] = { wert: 10 * i, beschreibung: "", farbe: "" }));
    // A territory's own value stands on the territory.
    for (const [i, wert] of [[0, 190], [2, 20]]) s.gebiete[i] = { ...s.gebiete[i], wert };
    zelvoStudioBridge.restore({ state: s, auswahl: [] });
  }, keys);
  await until(page, "the legend of three territories", () => document.querySelectorAll("#studioAreaLegend button .dot").length === 3);
}

/** Per territory in list order: the legend dot's colour and the fill the map paints its shape with, both as #rrggbb. */
const dotsAndFills = (page) =>
  page.evaluate(() => {
    const hex = (c) => {
      const m = c.match(/\d+(\.\d+)?/g);
      if (!m) return c;
      return "#" + m.slice(0, 3).map((v) => Number(v).toString(16).padStart(2, "0")).join("");
    };
    const norm = (c) => {
      const ctx = document.createElement("canvas").getContext("2d");
      ctx.fillStyle = c;
      return ctx.fillStyle;
    };
    const dots = [...document.querySelectorAll("#studioAreaLegend button .dot")];
    return zelvoStudioBridge.capture().state.gebiete.map((t, i) => {
      const path = document.querySelector(`#map path[data-k="G:${t.id}"]`);
      // What is painted: the shape's own fill, else its group's (the neutral fill).
      const painted = path.getAttribute("fill") || getComputedStyle(path.parentNode).fill;
      return { name: t.name, own: t.farbe, ownFill: path.hasAttribute("fill"), dot: hex(getComputedStyle(dots[i]).backgroundColor), fill: norm(painted) };
    });
  });

test("on the screen each dot has the fill of its territory's shape, in every colour mode and on every background", async () => {
  const page = await suite.open({ width: 1440, height: 920 });
  await fixture(page);
  for (const bg of ["paper", "dark"]) {
    await setField(page, "selBg", bg);
    for (const mode of ["einzel", "verlauf", "cluster"]) {
      await chooseMode(page, mode);
      if (mode === "cluster") await page.evaluate(() => document.getElementById("btnClEqual").click());
      const want = await dotsAndFills(page);
      await until(page, `${bg}, ${mode}: the dots following the paint`, (want) => {
        const dots = [...document.querySelectorAll("#studioAreaLegend button .dot")];
        return dots.length === want.length && dots.every((d, i) => {
          const c = document.createElement("canvas").getContext("2d");
          c.fillStyle = getComputedStyle(d).backgroundColor;
          return c.fillStyle === want[i].fill;
        });
      }, want);
      const seen = await dotsAndFills(page);
      for (const t of seen) assert.equal(t.dot, t.fill, `${bg}, ${mode}: ${t.name}`);
      if (mode === "einzel") assert.deepEqual(seen.map((t) => t.dot), OWN, `${bg}: single colours show the territories' own colours`);
      else {
        // The value modes paint no territory in its own colour: the legend shows none either.
        for (const t of seen) assert.notEqual(t.dot, t.own, `${bg}, ${mode}: ${t.name} not in its own colour`);
        assert.deepEqual(seen.map((t) => t.ownFill), [true, false, true], `${bg}, ${mode}: only the two with a value have a fill of their own`);
      }
    }
  }
  // Without a value "Mitte" takes the neutral fill; the two with values differ from it and from each other.
  const gradient = await (async () => {
    await chooseMode(page, "verlauf");
    return dotsAndFills(page);
  })();
  assert.equal(new Set(gradient.map((t) => t.dot)).size, 3, JSON.stringify(gradient));
  await checkClean(page);
});

/** Records the files the engine hands to `o`. */
async function recordFiles(page) {
  await page.evaluate(() => {
    window.__files = [];
    globalThis.o = (name, blob) => window.__files.push({ name, blob });
  });
}

async function exportText(page, id, asBase64) {
  const n = await page.evaluate(() => window.__files.length);
  await page.evaluate((id) => document.getElementById(id).click(), id);
  await until(page, `the file of ${id}`, (n) => window.__files.length > n, n);
  return page.evaluate(async ({ n, asBase64 }) => {
    const blob = window.__files[n].blob;
    if (!asBase64) return blob.text();
    const bytes = new Uint8Array(await blob.arrayBuffer());
    let bin = "";
    for (let i = 0; i < bytes.length; i += 0x8000) bin += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
    return btoa(bin);
  }, { n, asBase64 });
}

test("in the SVG and PNG exports each dot of the area legend has the fill of its territory's shape in the same file", async () => {
  const page = await suite.open({ width: 1440, height: 920 });
  await recordFiles(page);
  await fixture(page);
  await setField(page, "pngScale", "1");
  for (const mode of ["einzel", "verlauf", "cluster"]) {
    await chooseMode(page, mode);
    if (mode === "cluster") await page.evaluate(() => document.getElementById("btnClEqual").click());
    const svg = await exportText(page, "btnSvg", false);
    const read = await page.evaluate((text) => {
      const doc = new DOMParser().parseFromString(text, "image/svg+xml");
      const legend = doc.querySelector('g.legend[data-legend="studioAreaLegend"]');
      const [lx, ly] = legend.getAttribute("transform").match(/-?[\d.]+/g).map(Number);
      const dots = [...legend.querySelectorAll("circle")].map((c) => ({ fill: c.getAttribute("fill"), x: lx + Number(c.getAttribute("cx")), y: ly + Number(c.getAttribute("cy")) }));
      const fills = zelvoStudioBridge.capture().state.gebiete.map((t) => {
        // The shape's fill as the file gives it: its own attribute, else the nearest group's.
        for (let e = doc.querySelector(`path[data-k="G:${t.id}"]`); e; e = e.parentElement) if (e.getAttribute("fill")) return e.getAttribute("fill");
        return null;
      });
      return { dots, fills };
    }, svg);
    assert.deepEqual(read.dots.map((d) => d.fill), read.fills, `${mode}: SVG dots and shapes`);
    if (mode === "einzel") assert.deepEqual(read.fills, OWN);
    else for (const [i, f] of read.fills.entries()) assert.notEqual(f, OWN[i], `${mode}: no territory in its own colour`);

    // The PNG: the pixel at each dot's centre in the shape's colour.
    const png = await exportText(page, "btnPng", true);
    const pixels = await page.evaluate(async ({ base64, dots }) => {
      const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
      const bmp = await createImageBitmap(new Blob([bytes], { type: "image/png" }));
      const c = document.createElement("canvas");
      c.width = bmp.width;
      c.height = bmp.height;
      const ctx = c.getContext("2d");
      ctx.drawImage(bmp, 0, 0);
      return dots.map((d) => [...ctx.getImageData(Math.round(d.x), Math.round(d.y), 1, 1).data.slice(0, 3)]);
    }, { base64: png, dots: read.dots });
    pixels.forEach((px, i) => {
      const want = [1, 3, 5].map((k) => parseInt(read.fills[i].slice(k, k + 2), 16));
      assert.ok(px.every((v, j) => Math.abs(v - want[j]) <= 6), `${mode}: PNG dot ${i} ${px} is ${read.fills[i]}`);
    });
  }
  await checkClean(page);
});
