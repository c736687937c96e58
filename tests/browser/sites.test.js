// Site groups and sites on the page: made from the new-site row (postal
// codes bare, A-, CH-, coordinates) and by a click on the map, listed in
// grpListe and soListe, edited in the two dialogs, drawn as soSym symbols
// with radius circles, labels and the legend. Positions and distances are
// checked with the tests' own projection and haversine math from RAW.
import { before, after } from "node:test";
import assert from "node:assert/strict";
import { test, startSuite, checkClean, builtRaw } from "./harness.js";
import { clickId } from "./actions.js";
import { insideUnit } from "./expect.js";

const raw = builtRaw();
let suite;
before(async () => (suite = await startSuite()));
after(() => suite?.close());

// ---- the tests' own geometry ---------------------------------------------------
const RAD = Math.PI / 180;
const project = (lon, lat) => [(lon * RAD - raw.mx0) * raw.mk, (raw.my1 - Math.log(Math.tan(Math.PI / 4 + (lat * RAD) / 2))) * raw.mk];
const unproject = (x, y) => [(raw.mx0 + x / raw.mk) / RAD, (2 * Math.atan(Math.exp(raw.my1 - y / raw.mk)) - Math.PI / 2) / RAD];
function haversineKm([lon1, lat1], [lon2, lat2]) {
  const a = Math.sin(((lat2 - lat1) * RAD) / 2) ** 2 + Math.cos(lat1 * RAD) * Math.cos(lat2 * RAD) * Math.sin(((lon2 - lon1) * RAD) / 2) ** 2;
  return 2 * 6371 * Math.asin(Math.sqrt(a));
}
const plzUnder = (x, y) => Object.keys(raw.plz).filter((k) => insideUnit(raw, k, x, y));

// ---- page helpers ------------------------------------------------------------------
const state = (page) => page.evaluate(() => zelvoStudioBridge.capture().state);
const capture = (page) => page.evaluate(() => JSON.stringify(zelvoStudioBridge.capture()));

async function addSite(page, { plz = "", name = "", lon = "", lat = "", radius = "" }) {
  await page.evaluate((f) => {
    const set = (id, v) => (document.getElementById(id).value = v);
    set("soPlz", f.plz);
    set("soName", f.name);
    set("soLon", f.lon);
    set("soLat", f.lat);
    set("soRadius", f.radius);
    document.getElementById("btnSoAdd").click();
  }, { plz, name, lon, lat, radius });
}

const rows = (page, list) =>
  page.evaluate((list) =>
    [...document.getElementById(list).children].map((r) => ({
      cls: r.className,
      name: r.querySelector(".nm")?.textContent,
      nmChildren: r.querySelector(".nm")?.children.length,
      meta: r.querySelector(".meta")?.textContent,
      dot: r.querySelector(".cdot")?.style.background,
      cur: r.classList.contains("cur"),
    })),
  list);

/** Drawn symbols: id, map position of the place that holds it, fill and shape. */
const symbols = (page) =>
  page.evaluate(() =>
    [...document.querySelectorAll("#map .soSym")].map((s) => {
      const m = /translate\(([-\d.]+) ([-\d.]+)\)/.exec(s.parentNode.getAttribute("transform"));
      const path = s.querySelector(":scope > path");
      return { id: Number(s.dataset.id), x: Number(m[1]), y: Number(m[2]), fill: path.getAttribute("fill"), d: path.getAttribute("d") };
    }),
  );

const toast = (page) => page.evaluate(() => ({ text: document.getElementById("toast").textContent, err: document.getElementById("toast").classList.contains("err") }));
const activeTools = (page) =>
  page.evaluate(() => ["btnToolPan", "btnToolSelect", "btnToolRect", "btnSoKlick"].filter((id) => document.getElementById(id).classList.contains("active")));

/** Client pixel of a map point. */
const screenOf = (page, x, y) =>
  page.evaluate(([x, y]) => {
    const svg = document.getElementById("map");
    const p = new DOMPoint(x, y).matrixTransform(svg.getScreenCTM());
    return [p.x, p.y];
  }, [x, y]);

// ---- tests ---------------------------------------------------------------------------
test("sites from postal codes (bare, A-, CH-) and coordinates: state, rows, symbols, counts", async () => {
  const page = await suite.open();
  const name = '<b>Zentrale</b> & "Nord" <img src=x>';
  await addSite(page, { plz: "10115", name });
  await addSite(page, { plz: "A-1010", name: "Wien" });
  await addSite(page, { plz: "CH-8001", name: "Zürich" });
  await addSite(page, { lon: "13,405", lat: "52,52", name: "Punkt" });
  await addSite(page, { plz: "80331", lon: "11,5", lat: "48,1", name: "Beides" });

  const st = await state(page);
  assert.equal(st.gruppen.length, 1);
  assert.equal(st.gruppen[0].name, "Standorte", "the default group is made for the first site");
  const g = st.gruppen[0].id;
  assert.deepEqual(st.orte.map((s) => [s.g, s.plz, s.name, s.lon, s.lat]), [
    [g, "10115", name, null, null],
    [g, "A-1010", "Wien", null, null],
    [g, "CH-8001", "Zürich", null, null],
    [g, "", "Punkt", 13.405, 52.52],
    [g, "80331", "Beides", 11.5, 48.1],
  ]);
  assert.deepEqual(await page.evaluate(() => ["soPlz", "soName", "soLon", "soLat"].map((id) => document.getElementById(id).value)), ["", "", "", ""], "the row is cleared");

  const so = await rows(page, "soListe");
  assert.deepEqual(so.map((r) => r.meta), ["10115", "A-1010", "CH-8001", "", "80331"]);
  assert.deepEqual(so.map((r) => r.cls), ["gitem", "gitem", "gitem", "gitem", "gitem cur"], "the newest site is current");
  assert.equal(so[0].name, name);
  assert.equal(so[0].nmChildren, 0, "names are text");
  assert.equal(await page.locator("#soListe img, #soListe b").count(), 0);
  const grp = await rows(page, "grpListe");
  assert.deepEqual(grp.map((r) => [r.name, r.meta, r.cur]), [["Standorte", "5", true]]);
  const hex = st.gruppen[0].farbe;
  const rgb = `rgb(${parseInt(hex.slice(1, 3), 16)}, ${parseInt(hex.slice(3, 5), 16)}, ${parseInt(hex.slice(5, 7), 16)})`;
  assert.ok([...so, ...grp].every((r) => r.dot === rgb), "dots in the group colour");

  // Symbols: at the label point of the postal code, at the coordinates
  // (also when a code is given), in the group colour, with the site's id.
  const sym = await symbols(page);
  assert.deepEqual(sym.map((s) => s.id), st.orte.map((s) => s.id));
  const want = [raw.plz.D10115[5], raw.plz.A1010[5], raw.plz.C8001[5], project(13.405, 52.52), project(11.5, 48.1)];
  sym.forEach((s, i) => {
    assert.ok(Math.abs(s.x - want[i][0]) < 0.01 && Math.abs(s.y - want[i][1]) < 0.01, `site ${i} at ${s.x},${s.y}, wanted ${want[i]}`);
    assert.equal(s.fill, hex);
  });

  const counts = await page.evaluate(() => [document.getElementById("soCount").textContent, document.getElementById("stStandorte").textContent]);
  assert.match(counts[0], /^5 Standorte$/);
  assert.match(counts[1], /Standorte: 5 · 1 Gruppe/);

  // A click, also a script's, makes a row current and renders anew.
  const before = await page.evaluateHandle(() => document.querySelector("#soListe .gitem"));
  await page.evaluate(() => document.querySelectorAll("#soListe .gitem")[1].click());
  assert.deepEqual((await rows(page, "soListe")).map((r) => r.cur), [false, true, false, false, false]);
  assert.equal(await page.evaluate((old) => old.isConnected, before), false, "rows are replaced");
  // The current site's buttons act on it.
  await clickId(page, "btnSoDel");
  assert.deepEqual((await state(page)).orte.map((s) => s.name), [name, "Zürich", "Punkt", "Beides"]);
  assert.deepEqual((await rows(page, "grpListe")).map((r) => r.meta), ["4"]);
  await checkClean(page);
});

test("bad inputs give an error notice and change nothing", async () => {
  const page = await suite.open();
  await addSite(page, { plz: "10115" });
  const cases = [
    [{ plz: "99999" }, /gibt es in den Kartendaten nicht/],
    [{ plz: "A-9999" }, /gibt es in den Kartendaten nicht/],
    [{ plz: "Berlin" }, /keine Postleitzahl/],
    [{ lon: "13,4" }, /nur zusammen/],
    [{ lon: "abc", lat: "52" }, /keine Zahl/],
    [{ lon: "13", lat: "95" }, /außerhalb/],
    [{ plz: "10115", radius: "-5" }, /Umkreis/],
    [{ plz: "10115", radius: "zehn" }, /Umkreis/],
    [{}, /Postleitzahl oder Längen- und Breitengrad/],
  ];
  for (const [fields, message] of cases) {
    const a = await capture(page);
    const syms = (await symbols(page)).length;
    await addSite(page, { name: "X", ...fields });
    const t = await toast(page);
    assert.equal(t.err, true, JSON.stringify(fields));
    assert.match(t.text, message, JSON.stringify(fields));
    assert.equal(await capture(page), a, `${JSON.stringify(fields)} changed the state`);
    assert.equal((await symbols(page)).length, syms);
  }
  await checkClean(page);
});

test("radius circles have their ground size; symbols keep their screen size on zoom", async () => {
  const page = await suite.open();
  await addSite(page, { lon: "9,99", lat: "53,55", radius: "50", name: "Hamburg" });
  await addSite(page, { plz: "A-1010", radius: "12,5", name: "Wien" });
  const circles = await page.evaluate(() => [...document.querySelectorAll("#map .soCircles path")].map((p) => p.getAttribute("d")));
  assert.equal(circles.length, 2);
  const centres = [[9.99, 53.55], unproject(...raw.plz.A1010[5])];
  [50, 12.5].forEach((km, i) => {
    const pts = circles[i].replace(/^M|Z$/g, "").split("L").map((p) => p.split(" ").map(Number));
    assert.ok(pts.length >= 32);
    for (const [x, y] of pts) {
      const d = haversineKm(centres[i], unproject(x, y));
      assert.ok(Math.abs(d - km) < km * 0.002 + 0.01, `corner ${d.toFixed(3)} km from the centre, wanted ${km}`);
    }
  });

  const size = () => page.evaluate(() => document.querySelector("#map .soSym path").getBoundingClientRect().width);
  const a = await size();
  await clickId(page, "zin");
  await clickId(page, "zin");
  const b = await size();
  assert.ok(Math.abs(a - b) < 0.5, `${a} px before, ${b} px after zooming in`);
  assert.ok(Math.abs(a - 2 * 7) < 1, `a circle of size 7 is about 14 px wide (${a})`);
  // A zoom rewrites one attribute: the font size of the sites' group.
  const perPx = await page.evaluate(() => document.getElementById("map").viewBox.baseVal.width / document.getElementById("map").getBoundingClientRect().width);
  const fontSize = await page.evaluate(() => Number(document.querySelector("#map .soSym").closest("g.sites").getAttribute("font-size")));
  assert.ok(Math.abs(fontSize - 10 * perPx) < 0.01 * fontSize, "10 px in map units");

  await clickId(page, "btnSoZoom");
  const vb = await page.evaluate(() => { const v = document.getElementById("map").viewBox.baseVal; return [v.x, v.y, v.width, v.height]; });
  const [cx, cy] = raw.plz.A1010[5];
  assert.ok(cx > vb[0] && cx < vb[0] + vb[2] && cy > vb[1] && cy < vb[1] + vb[3], "zoom shows the current site");
  await checkClean(page);
});

test("groups: add, dialog applies or cancels, symbols differ, hidden groups are not drawn, delete takes the sites", async () => {
  const page = await suite.open();
  await addSite(page, { plz: "10115", name: "Eins" });
  await clickId(page, "btnGrpAdd");
  await addSite(page, { plz: "80331", name: "Zwei" });
  await addSite(page, { plz: "50667", name: "Drei" });
  let st = await state(page);
  assert.deepEqual(st.gruppen.map((g) => g.id), [st.orte[0].g, st.orte[1].g]);
  assert.equal(st.orte[2].g, st.gruppen[1].id, "new sites go into the current group");
  assert.deepEqual((await rows(page, "grpListe")).map((r) => [r.meta, r.cur]), [["1", false], ["2", true]]);

  const fill = (f) =>
    page.evaluate((f) => {
      const $ = (id) => document.getElementById(id);
      $("dgName").value = f.name;
      $("dgSymbol").value = f.symbol;
      $("dgFarbe").value = f.farbe;
      $("dgSize").value = f.size;
      $("dgShow").checked = f.show;
    }, f);
  const dialogOpen = () => page.evaluate(() => document.getElementById("dlgGrp").open);
  const edited = { name: "Lager", symbol: "star", farbe: "#ff3366", size: "12.5", show: true };

  await clickId(page, "btnGrpEdit");
  assert.equal(await dialogOpen(), true);
  assert.deepEqual(await page.evaluate(() => ["dgName", "dgSymbol", "dgSize"].map((id) => document.getElementById(id).value)), [st.gruppen[1].name, st.gruppen[1].symbol, "7"]);
  const a = await capture(page);
  for (const closer of ['#dlgGrp [data-close]:not(.x)', "#dlgGrp .x"]) {
    await fill(edited);
    await page.evaluate((sel) => document.querySelector(sel).click(), closer);
    assert.equal(await dialogOpen(), false, closer);
    assert.equal(await capture(page), a, `${closer} applies nothing`);
    await clickId(page, "dgOk");
    assert.equal(await capture(page), a, "OK after closing applies nothing");
    await clickId(page, "btnGrpEdit");
  }
  await fill(edited);
  await clickId(page, "dgOk");
  assert.equal(await dialogOpen(), false);
  st = await state(page);
  assert.deepEqual(st.gruppen[1], { ...st.gruppen[1], name: "Lager", symbol: "star", farbe: "#ff3366", groesse: 12.5, sichtbar: true });
  let sym = await symbols(page);
  assert.equal(new Set(sym.map((s) => s.d)).size, 2, "two groups, two shapes");
  assert.deepEqual(sym.map((s) => s.fill), [st.gruppen[0].farbe, "#ff3366", "#ff3366"]);
  assert.deepEqual((await rows(page, "grpListe")).map((r) => r.name), [st.gruppen[0].name, "Lager"]);

  // Hidden: no symbols, no circle, out of the legend; the list keeps it.
  const legend = () => page.evaluate(() => ({ hidden: document.getElementById("ovLegend").hidden, rows: [...document.querySelectorAll("#soLegendItems .li")].map((r) => r.textContent) }));
  assert.deepEqual(await legend(), { hidden: false, rows: [`${st.gruppen[0].name}1`, "Lager2"] });
  await clickId(page, "btnGrpEdit");
  await fill({ ...edited, show: false });
  await clickId(page, "dgOk");
  sym = await symbols(page);
  assert.deepEqual(sym.map((s) => s.id), [st.orte[0].id]);
  assert.deepEqual(await legend(), { hidden: false, rows: [`${st.gruppen[0].name}1`] });
  assert.equal((await rows(page, "grpListe")).length, 2);
  assert.equal((await rows(page, "soListe")).length, 3, "hidden sites stay listed");

  // Legend off: hidden; on again: shown; no visible site: hidden.
  await page.evaluate(() => {
    const c = document.getElementById("soLegend");
    c.checked = false;
    c.dispatchEvent(new Event("change", { bubbles: true }));
  });
  assert.equal((await legend()).hidden, true);
  assert.equal((await state(page)).standortAnzeige.legende, false);
  await page.evaluate(() => document.getElementById("soLegend").click());
  assert.equal((await legend()).hidden, false);
  await page.evaluate(() => document.querySelector("#grpListe .gitem").click());
  await clickId(page, "btnGrpDel");
  st = await state(page);
  assert.deepEqual(st.orte.map((s) => s.name), ["Zwei", "Drei"], "the group's site went with it");
  assert.deepEqual(await legend(), { hidden: true, rows: [] }, "nothing visible to list");
  assert.deepEqual((await rows(page, "grpListe")).map((r) => r.cur), [false], "no group is current after deleting");

  // Without a current group, a new site goes into "Standorte" again.
  await addSite(page, { plz: "01067" });
  st = await state(page);
  assert.deepEqual(st.gruppen.map((g) => g.name), ["Lager", "Standorte"]);
  assert.equal(st.orte[2].g, st.gruppen[1].id);

  // Labels follow the switch, as text.
  const labels = () => page.evaluate(() => {
    const g = document.querySelector("#map .soLbls");
    return { shown: g.style.display !== "none", texts: [...g.querySelectorAll("text")].map((t) => t.textContent) };
  });
  assert.deepEqual(await labels(), { shown: true, texts: [raw.plz.D01067[0]] }, "a site without name is labelled with its place");
  await page.evaluate(() => document.getElementById("soLabels").click());
  assert.equal((await labels()).shown, false);
  assert.equal((await state(page)).standortAnzeige.beschriftung, false);
  await checkClean(page);
});

test("site dialog: fields from the state, applies with decimal commas and a new group, keeps open on bad values", async () => {
  const page = await suite.open();
  await addSite(page, { plz: "10115", name: "Eins", radius: "5" });
  await clickId(page, "btnGrpAdd");
  await page.evaluate(() => document.querySelector("#soListe .gitem").click());
  await clickId(page, "btnSoEdit");
  const fields = () => page.evaluate(() => ["dsGruppe", "dsName", "dsPlz", "dsLon", "dsLat", "dsRadius"].map((id) => document.getElementById(id).value));
  let st = await state(page);
  assert.deepEqual(await fields(), [String(st.gruppen[0].id), "Eins", "10115", "", "", "5"]);
  assert.deepEqual(await page.evaluate(() => [...document.getElementById("dsGruppe").options].map((o) => o.text)), st.gruppen.map((g) => g.name));

  const set = (f) => page.evaluate((f) => Object.entries(f).forEach(([id, v]) => (document.getElementById(id).value = v)), f);
  const a = await capture(page);
  await set({ dsLon: "abc", dsLat: "52" });
  await clickId(page, "dsOk");
  assert.equal((await toast(page)).err, true);
  assert.equal(await page.evaluate(() => document.getElementById("dlgSo").open), true, "stays open");
  assert.equal(await capture(page), a);
  await set({ dsPlz: "", dsLon: "", dsLat: "" });
  await clickId(page, "dsOk");
  assert.match((await toast(page)).text, /Postleitzahl oder Koordinaten/);
  assert.equal(await capture(page), a);

  await page.evaluate(() => document.querySelector("#dlgSo [data-close]:not(.x)").click());
  assert.equal(await capture(page), a, "Abbrechen applies nothing");

  await clickId(page, "btnSoEdit");
  await set({ dsGruppe: String(st.gruppen[1].id), dsName: "Umbenannt", dsPlz: "A-1020", dsLon: "16,38", dsLat: "48,21", dsRadius: "7,5" });
  await clickId(page, "dsOk");
  assert.equal(await page.evaluate(() => document.getElementById("dlgSo").open), false);
  st = await state(page);
  assert.deepEqual(st.orte[0], { ...st.orte[0], g: st.gruppen[1].id, name: "Umbenannt", plz: "A-1020", lon: 16.38, lat: 48.21, radius: 7.5 });
  assert.deepEqual((await rows(page, "grpListe")).map((r) => r.meta), ["0", "1"]);

  // A double click on the symbol opens the dialog for it.
  const [s] = await symbols(page);
  const [x, y] = await screenOf(page, s.x, s.y);
  await page.evaluate(() => document.getElementById("dlgSo").close());
  await page.mouse.dblclick(x, y);
  assert.equal(await page.evaluate(() => document.getElementById("dlgSo").open), true);
  assert.equal(await page.evaluate(() => document.getElementById("dsName").value), "Umbenannt");
  await checkClean(page);
});

test("placement by click: one active tool throughout, the site at the point named after the place there", async () => {
  const page = await suite.open();
  await clickId(page, "btnToolSelect");
  await clickId(page, "btnSoKlick");
  assert.deepEqual(await activeTools(page), ["btnSoKlick"]);
  assert.equal(await page.evaluate(() => document.getElementById("map").classList.contains("tool-standort")), true);

  // A point inside D80331 and one in the North Sea, off every unit.
  const [lx, ly] = raw.plz.D80331[5];
  assert.ok(insideUnit(raw, "D80331", lx, ly), "fixture: the label point lies in its unit");
  const [sx, sy] = await screenOf(page, lx, ly);
  await page.mouse.click(sx, sy);
  assert.deepEqual(await activeTools(page), ["btnToolSelect"], "the tool before is back");
  assert.equal(await page.evaluate(() => document.getElementById("map").classList.contains("tool-standort")), false);
  let st = await state(page);
  assert.equal(st.orte.length, 1);
  assert.equal(st.gruppen[0].name, "Standorte");
  const [px, py] = project(st.orte[0].lon, st.orte[0].lat);
  const perPx = await page.evaluate(() => document.getElementById("map").viewBox.baseVal.width / document.getElementById("map").getBoundingClientRect().width);
  assert.ok(Math.hypot(px - lx, py - ly) < 1.5 * perPx, "stands where the click was");
  assert.equal(st.orte[0].plz, "", "a site placed on the map has no postal code");
  assert.deepEqual(plzUnder(px, py).map((k) => raw.plz[k][0]), [st.orte[0].name], "named after the place under the point");
  assert.equal(await page.evaluate(() => zelvoStudioBridge.capture().state.gebiete.length), 0);
  assert.equal(await page.evaluate(() => document.getElementById("selCount").textContent), "0", "the click selected nothing");

  // The sea: no postal code; the same group, which is now current.
  await clickId(page, "btnSoKlick");
  const [wx, wy] = [10000, 10000];
  assert.deepEqual(plzUnder(wx, wy), [], "fixture: open sea");
  const [qx, qy] = await screenOf(page, wx, wy);
  assert.equal(await page.evaluate(([x, y]) => document.getElementById("map").contains(document.elementFromPoint(x, y)), [qx, qy]), true, "fixture: nothing lies over the map there");
  await page.mouse.click(qx, qy);
  st = await state(page);
  assert.equal(st.orte.length, 2);
  assert.equal(st.orte[1].plz, "");
  assert.equal(st.orte[1].g, st.orte[0].g);
  assert.deepEqual((await rows(page, "soListe")).map((r) => [r.meta, r.cur]), [["", false], ["", true]]);
  assert.deepEqual(await activeTools(page), ["btnToolSelect"]);

  // Arming and disarming without a click; a click on a symbol with the
  // pan tool makes that site current.
  await clickId(page, "btnSoKlick");
  await clickId(page, "btnSoKlick");
  assert.deepEqual(await activeTools(page), ["btnToolSelect"]);
  await clickId(page, "btnToolPan");
  const [sym] = await symbols(page);
  const [cx, cy] = await screenOf(page, sym.x, sym.y);
  await page.mouse.click(cx, cy);
  assert.deepEqual((await rows(page, "soListe")).map((r) => r.cur), [true, false]);
  assert.equal((await state(page)).orte.length, 2, "no site placed with the pan tool");
  await checkClean(page);
});

test("filter narrows soListe by name, postal code and group, any case", async () => {
  const page = await suite.open();
  await addSite(page, { plz: "10115", name: "Berlin Büro" });
  await addSite(page, { plz: "A-1010", name: "Wien Lager" });
  await clickId(page, "btnGrpAdd");
  await page.evaluate(() => { openGrpDialog(zelvoStudioBridge.capture().state.gruppen[1].id); document.getElementById("dgName").value = "Partner"; document.getElementById("dgOk").click(); });
  await addSite(page, { plz: "CH-8001", name: "Zürich" });
  const filter = async (text) => {
    await page.evaluate((t) => {
      const f = document.getElementById("soFilter");
      f.value = t;
      f.dispatchEvent(new Event("input", { bubbles: true }));
    }, text);
    return [(await rows(page, "soListe")).map((r) => r.meta), await page.evaluate(() => document.getElementById("soCount").textContent)];
  };
  const cases = [
    ["WIEN", ["A-1010"], "1 von 3 Standorten"],
    ["a-10", ["A-1010"], "1 von 3 Standorten"],
    ["partner", ["CH-8001"], "1 von 3 Standorten"],
    ["standorte", ["10115", "A-1010"], "2 von 3 Standorten"],
    ["nichts", [], "0 von 3 Standorten"],
    ["", ["10115", "A-1010", "CH-8001"], "3 Standorte"],
  ];
  for (const [text, metas, count] of cases) assert.deepEqual(await filter(text), [metas, count], text);
  await filter("nichts");
  assert.equal(await page.evaluate(() => document.getElementById("soListe").childElementCount), 0, "an empty list has no rows");
  assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById("soListe"), "::before").content), '"– noch keine Einträge –"');
  await checkClean(page);
});

test("capture and restore keep sites, groups and display switches; delete all asks and waits", async () => {
  const page = await suite.open();
  await addSite(page, { plz: "10115", name: "Eins", radius: "20" });
  await clickId(page, "btnGrpAdd");
  await addSite(page, { lon: "8,55", lat: "47,37", name: "Zwei" });
  await page.evaluate(() => document.getElementById("soLabels").click());
  const snap = await capture(page);
  const symsBefore = await symbols(page);

  // Declined: nothing changes.
  page.once("dialog", (d) => d.dismiss());
  await clickId(page, "btnSoDelAll");
  // A fixed wait on purpose: a declined question must change nothing afterwards either.
  await page.waitForTimeout(50);
  assert.equal(await capture(page), snap);
  // Accepted through an asynchronous confirm, as the desktop host answers.
  await page.evaluate(() => {
    window.__asked = [];
    window.confirm = (text) => (window.__asked.push(text), new Promise((r) => (window.__answer = r)));
  });
  await clickId(page, "btnSoDelAll");
  await page.waitForFunction(() => typeof window.__answer === "function");
  assert.equal((await state(page)).orte.length, 2, "waits for the answer");
  await page.evaluate(() => window.__answer(true));
  await page.waitForFunction(() => zelvoStudioBridge.capture().state.orte.length === 0);
  assert.match((await page.evaluate(() => window.__asked))[0], /Alle 2 Standorte löschen/);
  assert.equal((await symbols(page)).length, 0);
  assert.equal(await page.evaluate(() => document.querySelectorAll("#map .soCircles path").length), 0);
  await page.evaluate(() => document.getElementById("soLabels").click());

  await page.evaluate((s) => zelvoStudioBridge.restore(JSON.parse(s)), snap);
  assert.equal(await capture(page), snap);
  assert.deepEqual(await symbols(page), symsBefore);
  assert.equal(await page.evaluate(() => document.getElementById("soLabels").checked), false, "the switch follows the restored state");
  assert.equal((await rows(page, "soListe")).length, 2);
  await checkClean(page);
});

test("the dialog openers are called through their global names, as the viewer replaces them", async () => {
  const page = await suite.open();
  await addSite(page, { plz: "10115", name: "Eins" });
  const calls = await page.evaluate(() => {
    const seen = [];
    window.openSoDialog = (id) => seen.push(["so", id]);
    window.openGrpDialog = (id) => seen.push(["grp", id]);
    document.getElementById("btnSoEdit").click();
    document.getElementById("btnGrpEdit").click();
    document.querySelector("#grpListe .gitem").dispatchEvent(new MouseEvent("dblclick", { bubbles: true }));
    return [seen, document.getElementById("dlgSo").open, document.getElementById("dlgGrp").open];
  });
  const st = await state(page);
  assert.deepEqual(calls, [[["so", st.orte[0].id], ["grp", st.gruppen[0].id], ["grp", st.gruppen[0].id]], false, false]);
  await checkClean(page);
});
