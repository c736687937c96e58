// The studio in use at the window sizes users have, in the states a user
// brings about (nothing selected, 40 units selected, a group of five sites
// with its legend, the value gradient, the table open), each also with the
// table open, and at 650 px with the sidebar shown, closed and shown again:
// a fit leaves every unit of the overview clear of the floating panels,
// the panels keep clear of each other, the map keeps a usable height, the
// status bar shows all its fields, the notice line covers no control, and
// no text is cut without its whole form at hand. Also: texts on the dark
// background stay readable in both themes; the tooltip gives way to
// gestures; and "Neustart" returns to the studio's fresh start.
import { before, after } from "node:test";
import assert from "node:assert/strict";
import { until } from "./steps.js";
import { test, startSuite, checkClean, builtRaw } from "./harness.js";
import { clickId, setField, tick } from "./actions.js";
import { groups } from "./expect.js";

let suite;
let raw;
before(async () => {
  suite = await startSuite();
  raw = builtRaw();
});
after(() => suite?.close());

const hideNotice = (page) => page.evaluate(() => document.getElementById("toast").classList.remove("show"));

/** The overview fitted into the map the panels leave free, and its new view box. */
const fitOverview = (page) => page.evaluate(() => {
  fitView();
  return document.getElementById("map").getAttribute("viewBox");
});

// The five states, each made as a user makes it and ready when it shows.
const SITES = [["10115", "Berlin Mitte"], ["20095", "Hamburg Zentrum"], ["80331", "München Altstadt"], ["50667", "Köln Dom"], ["60311", "Frankfurt Römer"]];
const STATES = {
  "nothing selected": async () => {},
  "40 units selected": async (page) => {
    // Units across the three countries, so that the bar shows the longer "DE-Einw.".
    await page.evaluate(() => {
      const units = zelvoStudioBridge.units();
      const keys = ["D", "A", "C"].flatMap((c, i) => units.filter((u) => u.key.startsWith(c)).slice(0, [30, 6, 4][i]).map((u) => u.key));
      zelvoStudioBridge.selectKeys(keys, "replace");
    });
    await until(page, "the selection bar", () => !document.getElementById("studioSelection").hidden);
  },
  "a group of 5 sites with its legend": async (page, sites = SITES) => {
    await page.evaluate((sites) => {
      for (const [plz, name] of sites) {
        document.getElementById("soPlz").value = plz;
        document.getElementById("soName").value = name;
        document.getElementById("btnSoAdd").click();
      }
    }, sites);
    await until(page, "the site legend with its five sites", () => !document.getElementById("ovLegend").hidden && zelvoStudioBridge.capture().state.orte.length === 5);
  },
  "the value gradient": async (page) => {
    // Values on every unit and on two of three territories, as pasted values give them.
    await page.evaluate(() => {
      const s = zelvoStudioBridge.capture().state;
      zelvoStudioBridge.units().forEach((u, i) => (s.flaechen[u.key] = { wert: (i * 37) % 100, beschreibung: "", farbe: "" }));
      applyState(s);
      const units = zelvoStudioBridge.units().filter((u) => u.key.startsWith("D"));
      s.gebiete = [["Nord", units.slice(0, 8), 80], ["Mitte", units.slice(20, 26), null], ["Süd", units.slice(-6), 15]].map(([name, us, wert], i) => ({
        id: i + 1, name, plzs: us.flatMap((u) => zelvoStudioBridge.unitPlzs(u.key)), farbe: ["#e6194b", "#3cb44b", "#ffe119"][i],
      }));
      s.farbmodus = "verlauf";
      applyState(s);
    });
    await until(page, "the gradient legend", () => !document.getElementById("ovGrad").hidden);
  },
  "the table open": (page) => openTable(page),
};

async function openTable(page) {
  await clickId(page, "tbTable");
  await until(page, "the table view", () => document.getElementById("tablewrap").classList.contains("open"));
}

/** Unit and territory shapes whose bounding-box centre does not reach the map, each with what it reaches instead. */
const coveredUnits = (page) =>
  page.evaluate(() => {
    const map = document.getElementById("map");
    const out = [];
    const paths = map.querySelectorAll(".units path[data-k], .terr path[data-k]");
    let top = Infinity, bottom = -Infinity;
    for (const p of paths) {
      const r = p.getBoundingClientRect();
      top = Math.min(top, r.top);
      bottom = Math.max(bottom, r.bottom);
      const x = r.left + r.width / 2, y = r.top + r.height / 2;
      const hit = document.elementFromPoint(x, y);
      if (!hit || !map.contains(hit)) out.push(`${p.getAttribute("data-k")} under ${hit ? hit.closest("[id]")?.id || hit.className || hit.localName : "nothing (outside the window)"}`);
    }
    return { drawn: map.querySelectorAll(".units path[data-k]").length, covered: out, height: bottom - top };
  });

// The panels over the map, and the floating sidebar.
const PANELS = ["studioMapControls", "studioSelection", "studioTools", "studioAreaLegend", "zoomBtns", "ovScale", "ovGrad", "ovCluster", "ovLegend"];

/** Boxes of the elements shown (null for one not shown). */
const boxes = (page, ids) =>
  page.evaluate((ids) => Object.fromEntries(ids.map((id) => {
    const n = document.getElementById(id);
    if (!n || !n.getClientRects().length || n.hidden || getComputedStyle(n).visibility === "hidden") return [id, null];
    const r = n.getBoundingClientRect();
    return [id, { left: r.left, top: r.top, right: r.right, bottom: r.bottom }];
  })), ids);

const overlap = (a, b) => !!a && !!b && a.left < b.right - 0.5 && b.left < a.right - 0.5 && a.top < b.bottom - 0.5 && b.top < a.bottom - 0.5;

/** Texts cut without their whole form at hand: placeholders of fields shown, the selection count. */
const cutTexts = (page) =>
  page.evaluate(() => {
    const ctx = document.createElement("canvas").getContext("2d");
    const need = (el, text) => {
      const cs = getComputedStyle(el);
      ctx.font = `${cs.fontWeight} ${cs.fontSize} ${cs.fontFamily}`;
      return ctx.measureText(text).width;
    };
    const out = [];
    for (const f of document.querySelectorAll("input[type=text]")) {
      if (!f.placeholder || !f.getClientRects().length || f.closest("[hidden], dialog:not([open])")) continue;
      const cs = getComputedStyle(f);
      if (cs.visibility === "hidden") continue;
      const room = f.clientWidth - parseFloat(cs.paddingLeft) - parseFloat(cs.paddingRight);
      if (need(f, f.placeholder) > room + 0.5 && f.title !== f.placeholder) out.push(`${f.id}: "${f.placeholder}" needs ${Math.ceil(need(f, f.placeholder))} px of ${Math.floor(room)}`);
    }
    const count = document.querySelector("#studioSelection:not([hidden]) .selection-count");
    if (count) {
      const next = count.nextElementSibling.getBoundingClientRect();
      const box = count.getBoundingClientRect();
      if (count.scrollWidth > count.clientWidth + 0.5 || (next.top < box.bottom && next.left < box.left + need(count, count.textContent) - 0.5)) {
        out.push(`selection count "${count.textContent}" runs under the field beside it`);
      }
    }
    return out;
  });

/** The site legend shows its rows, or scrolls to them. */
const siteLegendShown = (page) =>
  page.evaluate(() => {
    const box = document.getElementById("ovLegend");
    if (box.hidden) return "hidden";
    const rows = [...box.querySelectorAll(".li")];
    const b = box.getBoundingClientRect();
    const shown = rows.filter((r) => r.getBoundingClientRect().bottom <= b.bottom + 0.5).length;
    const scrolls = box.scrollHeight > box.clientHeight && getComputedStyle(box).overflowY !== "visible";
    return shown === rows.length || (shown >= 1 && scrolls) ? "ok" : `${shown} of ${rows.length} rows in ${Math.round(b.height)} px`;
  });

/** Every problem of the present layout, as texts; the overview fitted first. */
async function layoutProblems(page, where) {
  await hideNotice(page);
  await fitOverview(page);
  const problems = [];
  const units = await coveredUnits(page);
  // Territories take their units off the base map.
  const inTerritories = new Set(await page.evaluate(() => zelvoStudioBridge.capture().state.gebiete.flatMap((t) => t.plzs)));
  const own = [...groups(raw, "plz2").values()].filter((keys) => keys.some((k) => !inTerritories.has(k))).length;
  if (units.drawn !== own) problems.push(`${units.drawn} units drawn, ${own} expected`);
  if (units.covered.length) problems.push(`${units.covered.length} units under panels: ${units.covered.slice(0, 5).join(", ")}`);
  const b = await boxes(page, [...PANELS, "mapwrap", "sidebar", "statusbar", "tablewrap"]);
  const floating = await page.evaluate(() => getComputedStyle(document.getElementById("sidebar")).position === "absolute");
  const over = [...PANELS, ...(floating ? ["sidebar"] : [])];
  for (let i = 0; i < over.length; i++) for (let j = i + 1; j < over.length; j++) {
    if (overlap(b[over[i]], b[over[j]])) problems.push(`${over[i]} and ${over[j]} overlap`);
  }
  for (const id of PANELS) {
    const r = b[id];
    if (r && (r.top < b.mapwrap.top - 0.5 || r.bottom > b.mapwrap.bottom + 0.5 || r.left < b.mapwrap.left - 0.5 || r.right > b.mapwrap.right + 0.5)) problems.push(`${id} reaches out of the map area`);
  }
  if (floating && b.sidebar) for (const id of ["statusbar", "tablewrap"]) if (overlap(b.sidebar, b[id])) problems.push(`the sidebar covers ${id}`);
  const mapHeight = b.mapwrap.bottom - b.mapwrap.top;
  if (mapHeight < 340) problems.push(`the map area is ${Math.round(mapHeight)} px high`);
  if (units.height < 0.3 * mapHeight) problems.push(`the fitted overview is ${Math.round(units.height)} px high in a map area of ${Math.round(mapHeight)} px`);
  const status = await page.evaluate(() => {
    const s = document.getElementById("statusbar");
    return s.scrollWidth <= s.clientWidth && s.scrollHeight <= s.clientHeight;
  });
  if (!status) problems.push("the status bar is cut");
  const labels = await page.evaluate(() => [...document.querySelectorAll("#map .soLbls text")]
    .filter((t) => getComputedStyle(t).visibility !== "hidden")
    .map((t) => {
      const r = t.getBoundingClientRect();
      return { text: t.textContent, left: r.left, top: r.top, right: r.right, bottom: r.bottom };
    }));
  for (let i = 0; i < labels.length; i++) for (let j = i + 1; j < labels.length; j++) {
    if (overlap(labels[i], labels[j])) problems.push(`the site labels "${labels[i].text}" and "${labels[j].text}" run into each other`);
  }
  const legend = await siteLegendShown(page);
  if (legend !== "ok" && legend !== "hidden") problems.push(`the site legend shows ${legend}`);
  problems.push(...(await cutTexts(page)));
  return problems.map((p) => `${where}: ${p}`);
}

const SIZES = [[1440, 920], [1100, 700], [900, 700], [650, 800]];

for (const [width, height] of SIZES) {
  for (const [state, make] of Object.entries(STATES)) {
    test(`${width}×${height}, ${state}: the fitted overview and the panels keep clear of each other, also with the table open${width <= 650 ? " and the sidebar closed and shown again" : ""}`, async () => {
      const page = await suite.open({ width, height });
      await make(page);
      const problems = await layoutProblems(page, state);
      if (width <= 650) {
        // The sidebar lies over the map: closing and showing it again fits the overview anew.
        for (const step of ["sidebar closed", "sidebar shown again"]) {
          const view = await page.evaluate(() => document.getElementById("map").getAttribute("viewBox"));
          await hideNotice(page);
          await clickId(page, "studio-karte");
          await until(page, `the overview fitted anew with the ${step}`, (view) => document.getElementById("map").getAttribute("viewBox") !== view, view);
          const units = await coveredUnits(page);
          if (units.covered.length) problems.push(`${state}, ${step}, before any fit of the test: ${units.covered.length} units under panels: ${units.covered.slice(0, 5).join(", ")}`);
          problems.push(...(await layoutProblems(page, `${state}, ${step}`)));
        }
      }
      if (state !== "the table open") {
        await openTable(page);
        if (width <= 650) await until(page, "the sidebar folded away for the table", () => document.getElementById("sidebar").classList.contains("studio-collapsed"));
        problems.push(...(await layoutProblems(page, `${state}, table open`)));
      }
      if (width <= 650) {
        // The sidebar back over the map closes the table again.
        await clickId(page, "studio-karte");
        await until(page, "the table closed for the sidebar", () => !document.getElementById("tablewrap").classList.contains("open"));
        problems.push(...(await layoutProblems(page, `${state}, sidebar shown over the table`)));
      }
      assert.deepEqual(problems, []);
      await checkClean(page);
    });
  }
}

test("the selection bar appears where the fitted map left it room, and the notice line covers none of the panels", async () => {
  for (const [width, height] of SIZES) {
    const page = await suite.open({ width, height });
    await fitOverview(page);
    await STATES["40 units selected"](page);
    assert.deepEqual((await coveredUnits(page)).covered, [], `${width} px: the bar that came with the selection covers none of the overview`);
    // A long notice, as the restore notice is.
    await page.evaluate(() => globalThis.k("Der letzte Arbeitsstand wurde wiederhergestellt. „Neustart“ setzt alles zurück."));
    await until(page, "the notice", () => document.getElementById("toast").classList.contains("show"));
    const b = await boxes(page, ["toast", ...PANELS]);
    for (const id of PANELS) assert.ok(!overlap(b.toast, b[id]), `${width} px: notice over ${id}: ${JSON.stringify(b)}`);
    await checkClean(page);
  }
});

test("the selection bar keeps one row from 1100 px on; its buttons keep their texts as titles", async () => {
  for (const width of [1440, 1100]) {
    const page = await suite.open({ width, height: 800 });
    await fitOverview(page);
    await STATES["40 units selected"](page);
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
  await until(page, "the territory list in its section", () => document.getElementById("panGebiete").classList.contains("studio-visible") && !!document.querySelector("#gebListe .gitem .nm"));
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
