// The studio in use at the window sizes users have: a fit leaves every
// unit of the overview clear of the floating panels, the status bar shows
// all its fields, the notice line covers no control, the overlays keep
// out of the selection bar and the table; texts on the dark background
// stay readable in both themes; the tooltip gives way to gestures; and
// "Neustart" returns to the studio's fresh start.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { startSuite, checkClean, builtRaw } from "./harness.js";
import { clickId, setField, tick } from "./actions.js";
import { groups } from "./expect.js";

let suite;
let raw;
before(async () => {
  suite = await startSuite();
  raw = builtRaw();
});
after(() => suite?.close());

const frame = (page) => page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));

async function overviewWithSelection(page) {
  await setField(page, "selBasis", "plz2");
  // The overview fitted before anything is selected.
  await page.evaluate(() => fitView());
  // A selection across the three countries, so that the bar shows its
  // inhabitants figure with the longer "DE-Einw.".
  await page.evaluate(() => {
    const units = zelvoStudioBridge.units();
    const keys = ["D", "A", "C"].flatMap((c) => units.filter((u) => u.key.startsWith(c)).slice(0, 12).map((u) => u.key));
    zelvoStudioBridge.selectKeys(keys, "replace");
  });
  await page.waitForFunction(() => !document.getElementById("studioSelection").hidden);
  await frame(page);
  // The bar that came with the selection covers none of it.
  const before = await coveredUnits(page);
  // A site, so that the site legend is open too.
  await page.evaluate(() => {
    document.getElementById("soPlz").value = "10115";
    document.getElementById("soName").value = "Berlin Mitte";
    document.getElementById("btnSoAdd").click();
  });
  await page.waitForFunction(() => !document.getElementById("ovLegend").hidden);
  // The notice of the new site passes by; the panels stay.
  await page.evaluate(() => document.getElementById("toast").classList.remove("show"));
  await frame(page);
  await page.evaluate(() => fitView());
  await frame(page);
  return before;
}

/** Units whose bounding-box centre does not reach the map, each with what it reaches instead. */
const coveredUnits = (page) =>
  page.evaluate(() => {
    const map = document.getElementById("map");
    const out = [];
    const paths = map.querySelectorAll(".units path[data-k]");
    for (const p of paths) {
      const r = p.getBoundingClientRect();
      const x = r.left + r.width / 2, y = r.top + r.height / 2;
      const hit = document.elementFromPoint(x, y);
      if (!hit || !map.contains(hit)) out.push(`${p.getAttribute("data-k")} under ${hit ? hit.id || hit.className || hit.localName : "nothing (outside the window)"}`);
    }
    return { drawn: paths.length, covered: out };
  });

const boxes = (page, ids) =>
  page.evaluate((ids) => Object.fromEntries(ids.map((id) => {
    const n = document.getElementById(id);
    if (!n || !n.getClientRects().length) return [id, null];
    const r = n.getBoundingClientRect();
    return [id, { left: r.left, top: r.top, right: r.right, bottom: r.bottom }];
  })), ids);

const overlap = (a, b) => !!a && !!b && a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;

const SIZES = [[1440, 920], [1100, 700], [900, 700], [650, 800]];

for (const [width, height] of SIZES) {
  test(`${width}×${height}: the fitted overview, the status bar, the notice line and the overlays keep clear of each other`, async () => {
    const page = await suite.open({ width, height });
    const appeared = await overviewWithSelection(page);
    assert.deepEqual(appeared.covered, [], "the selection bar appears where the fitted map left it room");

    const { drawn, covered } = await coveredUnits(page);
    assert.equal(drawn, groups(raw, "plz2").size, "every unit of the overview is drawn");
    assert.deepEqual(covered, [], "no unit centre lies under a panel");

    const status = await page.evaluate(() => {
      const s = document.getElementById("statusbar");
      return [s.scrollWidth, s.clientWidth, s.scrollHeight, s.clientHeight];
    });
    assert.equal(status[0], status[1], "the status bar is not cut at the side");
    assert.equal(status[2], status[3], "nor at the foot");

    // A long notice, as the restore notice is.
    await page.evaluate(() => globalThis.k("Der letzte Arbeitsstand wurde wiederhergestellt. „Neustart“ setzt alles zurück."));
    await frame(page);
    const b = await boxes(page, ["toast", "studioTools", "studioSelection", "ovScale", "ovLegend"]);
    assert.ok(b.toast, "the notice shows");
    assert.ok(!overlap(b.toast, b.studioTools), `notice over the tool group: ${JSON.stringify(b)}`);
    assert.ok(!overlap(b.toast, b.studioSelection), `notice over the selection bar: ${JSON.stringify(b)}`);
    for (const id of ["ovScale", "ovLegend"]) assert.ok(!overlap(b[id], b.studioSelection), `${id} under the selection bar`);

    // The table open: the overlays stay in the map area above it, the fit
    // still keeps every unit clear of the panels.
    await page.evaluate(() => document.getElementById("toast").classList.remove("show"));
    await clickId(page, "tbTable");
    await frame(page);
    await page.evaluate(() => fitView());
    await frame(page);
    const t = await boxes(page, ["tablewrap", "mapwrap", "studioSelection", "ovScale", "ovLegend"]);
    for (const id of ["ovScale", "ovLegend"]) {
      assert.ok(!overlap(t[id], t.tablewrap) && !overlap(t[id], t.studioSelection), `${id} with the table open: ${JSON.stringify(t)}`);
      assert.ok(t[id].top >= t.mapwrap.top && t[id].bottom <= t.mapwrap.bottom, `${id} inside the map area`);
    }
    if (height >= 800) assert.deepEqual((await coveredUnits(page)).covered, [], "with the table open");
    await checkClean(page);
  });
}

test("the selection bar keeps one row from 1100 px on; its buttons keep their texts as titles", async () => {
  for (const width of [1440, 1100]) {
    const page = await suite.open({ width, height: 800 });
    await overviewWithSelection(page);
    const bar = await page.evaluate(() => {
      const bar = document.getElementById("studioSelection");
      const tops = new Set([...bar.children].map((c) => Math.round(c.getBoundingClientRect().top + c.getBoundingClientRect().height / 2)));
      const buttons = [...bar.querySelectorAll("button")].map((b) => [b.title, b.textContent]);
      return { rows: tops.size, buttons, inside: bar.getBoundingClientRect().right <= document.getElementById("mapwrap").getBoundingClientRect().right };
    });
    assert.equal(bar.rows, 1, `${width} px: one row`);
    assert.ok(bar.inside, `${width} px: inside the map area`);
    for (const [title, text] of bar.buttons) assert.equal(title, text);
    await checkClean(page);
  }
});

test("selects and the search field show their whole text at 1440 px, else the title holds it", async () => {
  const page = await suite.open({ width: 1440, height: 920 });
  await setField(page, "selBasis", "plz2");
  const fits = async () =>
    page.evaluate(() => {
      const ctx = document.createElement("canvas").getContext("2d");
      const need = (el, text) => {
        const cs = getComputedStyle(el);
        ctx.font = `${cs.fontWeight} ${cs.fontSize} ${cs.fontFamily}`;
        return ctx.measureText(text).width;
      };
      const room = (el, arrow) => {
        const cs = getComputedStyle(el);
        return el.clientWidth - parseFloat(cs.paddingLeft) - parseFloat(cs.paddingRight) - arrow;
      };
      const out = {};
      // A select keeps about 20 px of its width for its arrow.
      for (const id of ["selBasis", "studioBasis"]) {
        const s = document.getElementById(id);
        out[id] = { text: s.selectedOptions[0].text, fits: need(s, s.selectedOptions[0].text) <= room(s, 20), title: s.title };
      }
      const f = document.getElementById("suche");
      out.suche = { text: f.placeholder, fits: need(f, f.placeholder) <= room(f, 0), title: f.title };
      return out;
    });
  const wide = await fits();
  assert.equal(wide.selBasis.text, "2-stellige Postleitzahlen");
  for (const [id, f] of Object.entries(wide)) assert.ok(f.fits, `${id} shows "${f.text}" whole`);
  await page.setViewportSize({ width: 650, height: 800 });
  // The pointer coming to a field brings its title up to date.
  for (const id of ["#selBasis", "#studioBasis"]) await page.dispatchEvent(id, "pointerenter");
  const narrow = await fits();
  for (const [id, f] of Object.entries(narrow)) if (!f.fits) assert.equal(f.title, f.text, `${id}: the title holds the whole text`);
  assert.equal(narrow.suche.fits, false, "the search field is narrower than its placeholder at 650 px");
  await checkClean(page);
});

test("territory names in the list show at least 20 characters before the ellipsis", async () => {
  const page = await suite.open({ width: 900, height: 700 });
  const name = "Vertriebsgebiet Nordost und Mitteldeutschland";
  await page.evaluate((name) => {
    const units = zelvoStudioBridge.units().slice(0, 3).map((u) => u.key);
    zelvoStudioBridge.selectKeys(units, "replace");
    document.getElementById("inpGebName").value = name;
    document.getElementById("btnGebCreate").click();
  }, name);
  await clickId(page, "studio-gebiete");
  await frame(page);
  const shown = await page.evaluate(() => {
    const nm = document.querySelector("#gebListe .gitem .nm");
    const ctx = document.createElement("canvas").getContext("2d");
    const cs = getComputedStyle(nm);
    ctx.font = `${cs.fontWeight} ${cs.fontSize} ${cs.fontFamily}`;
    return { width: nm.clientWidth, need: ctx.measureText(nm.textContent.slice(0, 20) + "…").width };
  });
  assert.ok(shown.width >= shown.need, JSON.stringify(shown));
  await checkClean(page);
});

// ---- readable on every background ------------------------------------------

const luminance = (rgb) => {
  const [r, g, b] = rgb.match(/\d+(\.\d+)?/g).slice(0, 3).map(Number).map((v) => {
    const c = v / 255;
    return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
  });
  return 0.2126 * r + 0.7152 * g + 0.0722 * b;
};
const contrast = (a, b) => {
  const [x, y] = [luminance(a), luminance(b)].sort((p, q) => q - p);
  return (x + 0.05) / (y + 0.05);
};

for (const theme of ["light", "dark"]) {
  test(`${theme} studio, dark background: city names, labels and the scale text stay readable`, async () => {
    const page = await suite.open();
    if (theme === "dark") await page.evaluate(() => document.querySelector("#studioRail > button:last-of-type").click());
    await setField(page, "selBg", "dark");
    await tick(page, "lyCities");
    await page.evaluate(() => {
      const s = zelvoStudioBridge.capture().state;
      s.gebiete = [{ id: 1, name: "Nord", plzs: Object.keys(RAW.plz).filter((k) => k.startsWith("D2")).slice(0, 40), farbe: "#2b3e55" }];
      applyState(s);
    });
    await tick(page, "lblGebiet");
    const seen = await page.evaluate(() => {
      const fill = (sel) => getComputedStyle(document.querySelector(sel)).fill;
      const ov = getComputedStyle(document.getElementById("ovScale"));
      return {
        bodyClass: document.body.className,
        units: fill("#map .units path[data-k]"),
        city: fill("#map .cities text"),
        cityDot: fill("#map .cities circle"),
        label: fill("#map .labels text"),
        scaleText: getComputedStyle(document.getElementById("scaleTxt")).color,
        scaleBack: ov.backgroundColor,
      };
    });
    assert.equal(seen.bodyClass.includes("studio-dark"), theme === "dark");
    assert.equal(seen.city, "rgb(220, 230, 242)", "the engine's light city names");
    assert.equal(seen.cityDot, "rgb(220, 230, 242)");
    for (const what of ["city", "label"]) assert.ok(contrast(seen[what], seen.units) >= 4.5, `${what} ${seen[what]} on ${seen.units}`);
    assert.ok(contrast(seen.scaleText, seen.scaleBack) >= 4.5, `scale ${seen.scaleText} on ${seen.scaleBack}`);
    await checkClean(page);
  });
}

test("Neustart returns to the studio's fresh start: paper in the light studio, the engine's dark in the dark one", async () => {
  for (const [theme, want] of [["light", "paper"], ["dark", "dark"]]) {
    const page = await suite.open();
    page.on("dialog", (d) => d.accept());
    if (theme === "dark") await page.evaluate(() => document.querySelector("#studioRail > button:last-of-type").click());
    await setField(page, "selBg", "white");
    await clickId(page, "btnNeustart");
    await page.waitForFunction(() => zelvoStudioBridge.capture().state.gebiete.length === 0 && document.getElementById("selBg").value !== "white");
    const seen = await page.evaluate(() => [document.getElementById("selBg").value, document.getElementById("map").getAttribute("data-bg")]);
    assert.deepEqual(seen, [want, want], theme);
    await checkClean(page);
  }
});

// ---- the tooltip gives way to gestures -------------------------------------

test("the hover tooltip hides while a pan, a rectangle or a lasso gesture runs", async () => {
  const page = await suite.open({ width: 1440, height: 920 });
  const centre = await page.evaluate(() => {
    const p = document.querySelector("#map .units path[data-k]");
    const r = document.getElementById("map").getBoundingClientRect();
    // A point on a unit near the middle of the map.
    for (let dy = 0; dy < 200; dy += 10) {
      const x = r.left + r.width / 2, y = r.top + r.height / 2 + dy;
      if (document.elementFromPoint(x, y)?.closest?.("path[data-k]")) return [x, y];
    }
    return [p.getBoundingClientRect().left + 5, p.getBoundingClientRect().top + 5];
  });
  const tipShown = () => page.evaluate(() => {
    const t = document.getElementById("tooltip");
    return !t.hidden && getComputedStyle(t).display !== "none";
  });
  for (const [name, arm] of [["pan", "studio-tool-pan"], ["rectangle", "studio-tool-rect"], ["lasso", "studio-tool-lasso"]]) {
    await clickId(page, arm);
    await page.mouse.move(centre[0], centre[1]);
    await page.mouse.move(centre[0] + 2, centre[1] + 1);
    await page.waitForFunction(() => !document.getElementById("tooltip").hidden);
    assert.equal(await tipShown(), true, `${name}: the tooltip shows on hover`);
    await page.mouse.down();
    for (let i = 1; i <= 6; i++) await page.mouse.move(centre[0] + 12 * i, centre[1] + 9 * i);
    assert.equal(await tipShown(), false, `${name}: no tooltip during the gesture`);
    await page.mouse.up();
  }
  await clickId(page, "studio-tool-pan");
  await checkClean(page);
});

test("at 650 px the search field and its open list lie above the floating sidebar", async () => {
  for (const width of [650, 500]) {
    const page = await suite.open({ width, height: 800 });
    assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById("sidebar")).position), "absolute", "the sidebar floats");
    await page.click("#suche");
    await page.keyboard.type("Berl");
    await page.waitForFunction(() => !document.getElementById("studioCommands").hidden);
    const hits = await page.evaluate(() => {
      const at = (el) => {
        const r = el.getBoundingClientRect();
        return document.elementFromPoint(r.left + Math.min(40, r.width / 2), r.top + r.height / 2);
      };
      const list = document.getElementById("studioCommands");
      return [list.contains(at(list.querySelector("[role=option]"))), at(document.getElementById("suche"))?.id];
    });
    assert.deepEqual(hits, [true, "suche"], `${width} px`);
    await checkClean(page);
  }
});
