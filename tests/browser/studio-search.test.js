// The unified search in the search field: results for places, postal codes,
// units, territories and commands, listed, navigated and chosen as a user
// does it. Expected lists come from the geodata the page was built with and
// from the engine's own state and units, worked out here by the test's own
// code.
import { before, after } from "node:test";
import assert from "node:assert/strict";
import { fileURLToPath } from "node:url";
import { test, startSuite, checkClean, builtRaw } from "./harness.js";
import { makeTerritory, recordNotices, clickId } from "./actions.js";

const raw = builtRaw();
const KEYS = Object.keys(raw.plz);

let suite;
before(async () => (suite = await startSuite()));
after(() => suite?.close());

// ---- the search's rules, written out once more for the expectations ------

const fold = (s) => String(s ?? "").toLocaleLowerCase("de-DE").normalize("NFD").replace(/[\u0300-\u036f]/g, "").split("ß").join("ss");
const CC = { D: "DE", A: "AT", C: "CH" };
// Liechtenstein's codes are "C" keys whose state (entry field 1) is 51, Liechtenstein in `bl`.
const inLiechtenstein = (k) => k[0] === "C" && raw.bl[raw.plz[k][1]] === "Liechtenstein";
const ccOf = (k) => (inLiechtenstein(k) ? "LI" : CC[k[0]]);
const byLabel = new Intl.Collator("de");

const COMMANDS = [
  ["Karte öffnen", "map"], ["Auswahl öffnen", "select"], ["Gebiete öffnen", "areas"], ["Standorte öffnen", "pin"],
  ["Stil öffnen", "style"], ["Ebenen öffnen", "layers"], ["Daten öffnen", "import"], ["Export öffnen", "export"],
  ["Tabelle öffnen", "table"], ["Ganze Karte zeigen", "fit"], ["Auf die Auswahl zoomen", "zoomsel"], ["Auswahl umkehren", "select"],
  ["Lasso-Werkzeug", "lasso"], ["Rückgängig", "undo"], ["Wiederholen", "redo"], ["Projekt speichern", "export"],
];
const commandRows = (q) => COMMANDS.filter(([label]) => fold(label).includes(q)).map(([label, icon]) => ({ label, meta: "Befehl", icon }));

// One place per name and country, in first-seen order.
const PLACES = (() => {
  const places = new Map();
  for (const k of KEYS) {
    const name = raw.plz[k][0];
    if (!name) continue;
    const id = `${ccOf(k)}\t${name}`;
    if (!places.has(id)) places.set(id, { name, cc: ccOf(k), keys: [] });
    places.get(id).keys.push(k);
  }
  return [...places.values()];
})();

const PREFIXES = { D: "D", DE: "D", A: "A", AT: "A", C: "C", CH: "C", FL: "L", LI: "L" };

/** The rows the list should show for `text`, given the map state's territories and the base map's units with their keys. */
function expectedRows(text, { gebiete = [], units = [] } = {}) {
  const typed = text.trim();
  if (!typed) return [];
  if (typed[0] === ">") return commandRows(fold(typed.slice(1)).trim()).slice(0, 9);
  const q = fold(typed);
  const found = [];
  gebiete.forEach((g) => {
    const n = fold(g.name);
    if (n.includes(q)) found.push({ label: g.name, meta: `Gebiet · ${g.plzs.length} PLZ`, icon: "areas", prio: n.startsWith(q) ? 0 : 1, size: 0 });
  });
  const m = /^(?:([a-z]{1,2})-?|-)?(\d{1,5})$/i.exec(typed.replace(/\s/g, ""));
  const letter = m && (m[1] === undefined ? "" : PREFIXES[m[1].toUpperCase()]);
  if (m && letter !== undefined) {
    const inCountry = (k) => (letter === "L" ? inLiechtenstein(k) : !letter || k[0] === letter);
    const hit = (k) => inCountry(k) && k.slice(1).startsWith(m[2]);
    const unitRows = units.filter((u) => u.plzs.some(hit)).slice(0, 12);
    for (const u of unitRows) found.push({ label: `${ccOf(u.plzs.find(hit))} ${u.name}`, meta: u.count > 1 ? `Fläche · ${u.count} PLZ` : "Fläche", icon: "select", prio: 2, size: 0 });
    if (!unitRows.length) {
      const keys = KEYS.filter(hit).slice(0, 400);
      if (keys.length === 1) found.push({ label: `${ccOf(keys[0])} ${keys[0].slice(1)} ${raw.plz[keys[0]][0]}`, meta: "PLZ", icon: "select", prio: 2, size: 0 });
      if (keys.length > 1) found.push({ label: `PLZ ${m[2]}…`, meta: `PLZ · ${keys.length} PLZ`, icon: "select", prio: 2, size: 0 });
    }
  }
  if (q.length >= 2 && !/^\d+$/.test(q)) {
    for (const p of PLACES) {
      const n = fold(p.name);
      if (!n.startsWith(q) && !(q.length >= 3 && n.includes(q))) continue;
      const meta = `Ort · ${p.cc} · ${p.keys.length > 1 ? `${p.keys.length} PLZ` : p.keys[0].slice(1)}`;
      found.push({ label: p.name, meta, icon: "pin", prio: n === q ? 2 : n.startsWith(q) ? 3 : 4, size: p.keys.length });
    }
  }
  const ranked = found
    .map((r, i) => ({ ...r, i }))
    .sort((a, b) => a.prio - b.prio || b.size - a.size || byLabel.compare(a.label, b.label) || a.i - b.i)
    .slice(0, 8)
    .map(({ label, meta, icon }) => ({ label, meta, icon }));
  return ranked.concat(commandRows(q).slice(0, ranked.length ? 2 : 6));
}

// ---- the page ------------------------------------------------------------

/** The map state's territories and the base map's units with their keys, as the engine gives them. */
const engineData = (page) =>
  page.evaluate(() => ({
    gebiete: zelvoStudioBridge.capture().state.gebiete.map((g) => ({ name: g.name, plzs: g.plzs })),
    units: zelvoStudioBridge.units().map((u) => ({ ...u, plzs: zelvoStudioBridge.unitPlzs(u.key) })),
  }));

// The drawing of each icon name, taken from where the shell shows it.
const ICON_SOURCES = {
  map: "#studio-karte", select: "#studio-auswahl", areas: "#studio-gebiete", pin: "#studio-standorte", style: "#studio-stil",
  layers: "#studio-ebenen", import: "#studio-daten", export: "#studio-export", table: "#tbTable", fit: "#zfit", zoomsel: "#zsel",
  lasso: "#studio-tool-lasso", undo: "#studio-undo", redo: "#studio-redo",
};
const iconDrawings = (page) =>
  page.evaluate((sources) => Object.fromEntries(Object.entries(sources).map(([name, sel]) => [name, document.querySelector(`${sel} svg.sicon`)?.innerHTML ?? null])), ICON_SOURCES);

/** What the list shows: one row per option (its icon named by drawing), or the empty note. */
async function listed(page) {
  const drawings = await iconDrawings(page);
  const rows = await page.evaluate(() =>
    [...document.getElementById("studioCommands").children].map((o) =>
      o.matches('button[type="button"][role="option"]')
        ? { label: o.querySelector(".sr-label").textContent, meta: o.querySelector(".sr-meta").textContent, drawing: o.querySelector("svg.sicon")?.innerHTML, selected: o.getAttribute("aria-selected") }
        : { other: `${o.tagName.toLowerCase()}.${o.className}:${o.textContent}` },
    ),
  );
  return rows.map((r) => (r.other ? r : { label: r.label, meta: r.meta, icon: Object.keys(drawings).find((n) => drawings[n] === r.drawing) ?? "?", selected: r.selected }));
}
const withoutSelected = (rows) => rows.map(({ selected, ...r }) => r);
const selectedIndex = async (page) => (await listed(page)).findIndex((r) => r.selected === "true");

const listState = (page) =>
  page.evaluate(() => {
    const list = document.getElementById("studioCommands");
    const field = document.getElementById("suche");
    return { shown: !list.hidden && getComputedStyle(list).display !== "none", expanded: field.getAttribute("aria-expanded"), value: field.value, focused: document.activeElement === field };
  });

const type = async (page, text) => {
  await page.fill("#suche", text);
};
const selection = (page) => page.evaluate(() => zelvoStudioBridge.capture().auswahl.slice().sort());
const viewBox = (page) => page.getAttribute("#map", "viewBox");
const fit = async (page) => {
  await clickId(page, "tbFit");
  return viewBox(page);
};
const unitsFor = (page, keys) => page.evaluate((keys) => zelvoStudioBridge.unitsForPlz(keys).sort(), keys);
const place = (name) => PLACES.find((p) => p.name === name && p.cc === "DE") ?? PLACES.find((p) => p.name === name);

// ---- tests ---------------------------------------------------------------

test("the field is a combobox over a hidden listbox; typing opens the list under the field, leaving and Escape close it", async () => {
  const page = await suite.open();
  const start = await page.evaluate(() => {
    const f = document.getElementById("suche");
    const list = document.getElementById("studioCommands");
    return {
      attrs: ["placeholder", "role", "aria-autocomplete", "aria-controls", "aria-expanded"].map((a) => f.getAttribute(a)),
      list: [list.tagName, list.getAttribute("role"), list.hidden, list === document.getElementById("toolbar").lastElementChild],
    };
  });
  assert.deepEqual(start.attrs, ["PLZ, Ort, Gebiet oder Befehl… (Strg K)", "combobox", "list", "studioCommands", "false"]);
  assert.deepEqual(start.list, ["DIV", "listbox", true, true]);

  await page.focus("#suche");
  await page.keyboard.type("wien");
  assert.deepEqual(await listState(page), { shown: true, expanded: "true", value: "wien", focused: true });
  const edges = await page.evaluate(() => [
    parseFloat(document.getElementById("studioCommands").style.left),
    document.getElementById("suche").getBoundingClientRect().left - document.getElementById("toolbar").getBoundingClientRect().left,
    document.getElementById("studioCommands").getBoundingClientRect().top -
      (document.getElementById("toolbar").getBoundingClientRect().bottom - parseFloat(getComputedStyle(document.getElementById("toolbar")).borderBottomWidth)),
  ]);
  assert.ok(Math.abs(edges[0] - edges[1]) < 0.5, `list's left edge ${edges[0]} under the field's ${edges[1]}`);
  assert.equal(edges[2], -1, "the list overlaps the bar's inner edge by one pixel");

  // Blank text closes the list; text again opens it.
  await type(page, "   ");
  assert.deepEqual(await listState(page), { shown: false, expanded: "false", value: "   ", focused: true });
  await type(page, "wien");

  // Leaving the field closes the list a moment later and keeps the text;
  // coming back with text opens it again.
  // Read in the same task as the blur: a round trip of its own may outlast
  // the 150 ms on a loaded machine.
  const shownAfterBlur = await page.evaluate(() => {
    document.getElementById("suche").blur();
    return !document.getElementById("studioCommands").hidden;
  });
  assert.equal(shownAfterBlur, true, "still shown right after the blur");
  await page.waitForFunction(() => document.getElementById("studioCommands").hidden);
  assert.deepEqual(await listState(page), { shown: false, expanded: "false", value: "wien", focused: false });
  await page.focus("#suche");
  assert.deepEqual(await listState(page), { shown: true, expanded: "true", value: "wien", focused: true });

  // Escape clears, closes and leaves the field, and no later listener hears it.
  await page.evaluate(() => {
    window.__keys = [];
    document.addEventListener("keydown", (e) => window.__keys.push(e.key));
  });
  await page.keyboard.press("Escape");
  assert.deepEqual(await listState(page), { shown: false, expanded: "false", value: "", focused: false });
  // Also with the list closed.
  await page.evaluate(() => {
    const f = document.getElementById("suche");
    f.value = "rest";
    f.dispatchEvent(new KeyboardEvent("keydown", { key: "Escape", bubbles: true, cancelable: true }));
  });
  assert.deepEqual(await listState(page), { shown: false, expanded: "false", value: "", focused: false });
  assert.deepEqual(await page.evaluate(() => window.__keys), []);

  // Ctrl K from anywhere puts the focus into the field with its text selected.
  await page.evaluate(() => (document.getElementById("suche").value = "Köln"));
  await page.click("#map", { position: { x: 400, y: 300 } });
  await page.keyboard.press("Control+k");
  assert.deepEqual(await page.evaluate(() => {
    const f = document.getElementById("suche");
    return [document.activeElement === f, f.selectionStart, f.selectionEnd];
  }), [true, 0, 4]);
  await checkClean(page);
});

test("places, postal codes, units and commands are listed with kinds, labels, meta texts and icons in priority order", async () => {
  const page = await suite.open();
  const data = await engineData(page);
  const umlaut = ["München", "Düsseldorf", "Köln", "Nürnberg"].find((n) => place(n));
  const several = PLACES.find((p) => p.cc === "DE" && p.name.includes(", "));
  const cases = [
    umlaut.slice(0, 5), // "Münch": many places, the city first
    fold(umlaut).toUpperCase(),
    umlaut.toLowerCase(),
    "Straße".slice(0, 4), // "Stra"
    "STRASS",
    "mu", // beginnings only, umlauts included
    "mün", // anywhere
    "x", // one letter: no place
    several.name, // a stored text of several names is one place
    "8", // more than eight units: cut at eight
    "80",
    "CH 80",
    "ch-80",
    "A-10",
    "CH-8001",
    "A-1010",
    "d 8",
    // Liechtenstein's codes, typed as its people write them
    "FL-9490",
    "FL 9490",
    "LI-9490",
    "fl94",
    "Vaduz",
    ">",
    "> tab",
    "karte",
    "xyzq",
  ];
  for (const text of cases) {
    await type(page, text);
    const want = expectedRows(text, data);
    const got = await listed(page);
    if (want.length) assert.deepEqual(withoutSelected(got), want, text);
    else assert.deepEqual(got, [{ other: "p.sr-empty:Nichts gefunden" }], text);
    if (want.length) assert.equal(await selectedIndex(page), 0, `${text}: the first option is active`);
  }
  for (const text of ["FL-9490", "LI-9490", "fl94"]) assert.match(expectedRows(text, data)[0].label, /^LI /, `${text} finds Liechtenstein`);
  // Units named after their places on the municipality map.
  await page.evaluate(() => {
    const basis = document.getElementById("selBasis");
    basis.value = "gem";
    basis.dispatchEvent(new Event("change", { bubbles: true }));
  });
  const gem = await engineData(page);
  for (const text of ["80331", "A-1010", "ch 8001", "münch", "FL-9490", "LI 9494"]) {
    await type(page, text);
    const want = expectedRows(text, gem);
    assert.ok(want.length > 0, text);
    assert.deepEqual(withoutSelected(await listed(page)), want, `gem: ${text}`);
  }

  // The cases reach every kind and the limits.
  const all = cases.flatMap((t) => expectedRows(t, data));
  for (const kind of ["Ort", "Fläche", "Befehl"]) assert.ok(all.some((r) => r.meta.startsWith(kind)), kind);
  assert.equal(expectedRows(">", data).length, 9);
  assert.ok(expectedRows(umlaut.slice(0, 5), data).length >= 8, "enough places to cut at eight");
  assert.ok(data.units.filter((u) => u.plzs.some((k) => k.slice(1).startsWith("8"))).length > 8, "enough units to cut at eight");
  await checkClean(page);
});

test("territories come first; codes inside a territory are found in the geodata; choosing a territory selects, zooms and highlights it", async () => {
  const page = await suite.open();
  const units = await page.evaluate(() => zelvoStudioBridge.units().map((u) => u.key));
  const [first, second] = ["D80", "D81"].map((k) => units.find((u) => u === k));
  assert.ok(first && second, "the base map has units D80 and D81");
  await makeTerritory(page, [first], "Vertrieb München", "#c04040");
  await makeTerritory(page, [second], "München Süd", "#40c040");
  const data = await engineData(page);
  const ids = await page.evaluate(() => zelvoStudioBridge.capture().state.gebiete.map((g) => g.id));

  for (const text of ["münch", "vertrieb", "SÜD", "D-80", "D80331", "D-8"]) {
    await type(page, text);
    assert.deepEqual(withoutSelected(await listed(page)), expectedRows(text, data), text);
  }
  await type(page, "münch");
  const rows = await listed(page);
  assert.deepEqual(rows.slice(0, 2).map((r) => [r.label, r.icon]), [["München Süd", "areas"], ["Vertrieb München", "areas"]]);

  // "PLZ 80…" from the geodata selects the territory that holds those codes.
  await type(page, "D-80");
  assert.equal((await listed(page))[0].label, "PLZ 80…");
  await page.press("#suche", "Enter");
  assert.deepEqual(await selection(page), ["G:" + ids[0]]);

  // Choosing a territory: its row becomes current, its units selected, the view zooms, the shape pulses.
  await page.evaluate(() => zelvoStudioBridge.selectKeys([], "replace"));
  const fitted = await fit(page);
  await type(page, "münch");
  await page.press("#suche", "Enter");
  assert.deepEqual(await selection(page), ["G:" + ids[1]]);
  assert.notEqual(await viewBox(page), fitted, "zoomed to the territory");
  assert.deepEqual(await page.evaluate(() => [...document.querySelectorAll("#gebListe .gitem")].map((r) => r.classList.contains("cur"))), [false, true]);
  assert.deepEqual(await listState(page), { shown: false, expanded: "false", value: "", focused: false });
  await page.waitForFunction((id) => document.querySelector(`#map path[data-k="G:${id}"]`)?.classList.contains("studio-flash"), ids[1], { timeout: 2000 });
  await checkClean(page);
});

test("arrows move and wrap the active option; Enter, Shift+Enter, clicks and Shift-clicks choose; the mouse activates", async () => {
  const page = await suite.open();
  await recordNotices(page);
  await page.evaluate(() => {
    window.__arrows = [];
    document.addEventListener("keydown", (e) => e.key.startsWith("Arrow") && window.__arrows.push(e.defaultPrevented));
  });
  const text = "münch";
  const want = expectedRows(text, await engineData(page));
  await type(page, text);
  await page.press("#suche", "ArrowDown");
  assert.equal(await selectedIndex(page), 1);
  await page.press("#suche", "ArrowUp");
  await page.press("#suche", "ArrowUp");
  assert.equal(await selectedIndex(page), want.length - 1, "up from the first wraps to the last");
  await page.press("#suche", "ArrowDown");
  assert.equal(await selectedIndex(page), 0, "down from the last wraps to the first");
  assert.deepEqual(await page.evaluate(() => window.__arrows), [true, true, true, true], "arrows reach later listeners, their default prevented");

  // Enter on the first place selects the units holding its codes and zooms there.
  const fitted = await fit(page);
  const first = place(want[0].label);
  await page.press("#suche", "Enter");
  const firstUnits = await unitsFor(page, first.keys);
  assert.ok(firstUnits.length > 0);
  assert.deepEqual(await selection(page), firstUnits);
  assert.notEqual(await viewBox(page), fitted, "zoomed to the place");
  assert.deepEqual(await listState(page), { shown: false, expanded: "false", value: "", focused: false });
  assert.deepEqual(await page.evaluate(() => window.__notes), [], "the engine's own Enter search did not run");
  const names = await page.evaluate(() => zelvoStudioBridge.selectedNames());
  assert.equal(names.length, firstUnits.length);

  // Shift+Enter on another place adds its units.
  await page.focus("#suche");
  await type(page, text);
  await page.press("#suche", "ArrowDown");
  await page.press("#suche", "Shift+Enter");
  const secondUnits = await unitsFor(page, place(want[1].label).keys);
  assert.deepEqual(await selection(page), [...new Set([...firstUnits, ...secondUnits])].sort());

  // The mouse over an option makes it active; a click chooses it (replacing), a Shift-click adds.
  const isTown = (p) => (r) => r.label === p.name && r.meta === `Ort · AT · ${p.keys[0].slice(1)}`;
  const townA = PLACES.find((p) => p.cc === "AT" && p.keys.length === 1 && expectedRows(p.name).findIndex(isTown(p)) > 0);
  await page.focus("#suche");
  await type(page, townA.name);
  const options = page.locator("#studioCommands [role=option]");
  const index = (await listed(page)).findIndex(isTown(townA));
  assert.ok(index >= 0, townA.name);
  await options.nth(index).hover();
  assert.equal(await selectedIndex(page), index);
  await options.nth(index).click();
  const townUnits = await unitsFor(page, townA.keys);
  assert.deepEqual(await selection(page), townUnits);
  assert.deepEqual(await listState(page), { shown: false, expanded: "false", value: "", focused: false });
  await page.focus("#suche");
  await type(page, first.name);
  const firstIndex = (await listed(page)).findIndex((r) => r.label === first.name);
  await options.nth(firstIndex).click({ modifiers: ["Shift"] });
  assert.deepEqual(await selection(page), [...new Set([...townUnits, ...firstUnits])].sort());
  await checkClean(page);
});

test("commands run their operations", async () => {
  const page = await suite.open();
  await page.evaluate(() => {
    window.__files = [];
    globalThis.o = (name) => window.__files.push(name);
  });
  const run = async (label) => {
    await page.focus("#suche");
    await type(page, ">" + label);
    assert.equal((await listed(page))[0].label, label);
    await page.press("#suche", "Enter");
  };
  const visiblePanels = () => page.evaluate(() => [...document.querySelectorAll(".pan.studio-visible")].map((p) => p.id));

  for (const [label, panels] of [["Export öffnen", ["panProjekt"]], ["Export öffnen", ["panProjekt"]], ["Stil öffnen", ["panFarben", "panLabel"]], ["Karte öffnen", ["panBasis"]]]) {
    await run(label);
    assert.deepEqual(await visiblePanels(), panels, label);
    assert.equal(await page.evaluate(() => document.getElementById("sidebar").classList.contains("studio-collapsed")), false, `${label} never folds the sidebar`);
  }

  await run("Tabelle öffnen");
  assert.equal(await page.evaluate(() => document.getElementById("tablewrap").classList.contains("open")), true);
  await clickId(page, "utClose");

  // Each change below is a step of the undo history before the next
  // command runs: under load the history's debounce could otherwise join a
  // change with the next one.
  await page.evaluate(() => {
    window.__steps = 0;
    window.addEventListener("zelvo-history-change", () => window.__steps++);
  });
  const nextStep = async (change) => {
    const before = await page.evaluate(() => window.__steps);
    await change();
    await page.waitForFunction((n) => window.__steps > n, before);
  };

  const unit = await page.evaluate(() => zelvoStudioBridge.units()[0].key);
  await nextStep(() => page.evaluate((k) => zelvoStudioBridge.selectKeys([k], "replace"), unit));
  // The whole map as it is fitted with the selection bar shown.
  const fitted = await fit(page);
  await run("Auf die Auswahl zoomen");
  assert.notEqual(await viewBox(page), fitted);
  await run("Ganze Karte zeigen");
  assert.equal(await viewBox(page), fitted);

  const total = await page.evaluate(() => zelvoStudioBridge.units().length);
  await nextStep(() => run("Auswahl umkehren"));
  assert.equal((await selection(page)).length, total - 1);
  assert.equal((await selection(page)).includes(unit), false);

  // The inversion is one step of the undo history.
  const inverted = await selection(page);
  await run("Rückgängig");
  assert.deepEqual(await selection(page), [unit]);
  await run("Wiederholen");
  assert.deepEqual(await selection(page), inverted);

  await run("Lasso-Werkzeug");
  assert.equal(await page.evaluate(() => document.getElementById("map").classList.contains("tool-lasso")), true);

  await run("Projekt speichern");
  const files = await page.evaluate(() => window.__files);
  assert.equal(files.length, 1);
  assert.match(files[0], /^Zelvo_.*\.json$/);
  await checkClean(page);
});

test("Enter with nothing listed, or with the list closed, is the engine's own search; without the bridge only places and commands are found", async () => {
  const page = await suite.open();
  await recordNotices(page);
  await page.focus("#suche");
  await page.keyboard.type("xyzq");
  assert.deepEqual(await listed(page), [{ other: "p.sr-empty:Nichts gefunden" }]);
  await page.keyboard.press("Enter");
  assert.deepEqual(await page.evaluate(() => window.__notes), [{ text: "Nichts gefunden: xyzq", err: false }]);
  assert.equal(await page.inputValue("#suche"), "xyzq", "the engine keeps the text");

  // The list closed after leaving the field: Enter goes to the engine, which selects the code's unit.
  const code = KEYS.find((k) => k[0] === "D");
  await type(page, code.slice(1));
  await page.evaluate(() => document.getElementById("suche").blur());
  await page.waitForFunction(() => document.getElementById("studioCommands").hidden);
  await page.evaluate(() => {
    window.__notes = [];
    document.getElementById("suche").dispatchEvent(new KeyboardEvent("keydown", { key: "Enter", bubbles: true, cancelable: true }));
  });
  assert.deepEqual(await selection(page), await unitsFor(page, [code]));
  assert.match((await page.evaluate(() => window.__notes))[0].text, /ausgewählt/);

  // Without the bridge.
  await page.evaluate(() => {
    window.__bridge = window.zelvoStudioBridge;
    delete window.zelvoStudioBridge;
  });
  await page.focus("#suche");
  await type(page, "80");
  assert.deepEqual(await listed(page), [{ other: "p.sr-empty:Nichts gefunden" }]);
  const wien = place("Wien");
  await type(page, "Wien");
  assert.deepEqual(withoutSelected(await listed(page)), expectedRows("Wien"), "places are still found");
  await page.press("#suche", "Enter");
  assert.deepEqual(await listState(page), { shown: false, expanded: "false", value: "", focused: false });
  await page.evaluate(() => (window.zelvoStudioBridge = window.__bridge));
  assert.ok(wien.keys.length > 0);
  await checkClean(page);
});

test("screenshots of the open list in both themes", async () => {
  const page = await suite.open({ width: 1200, height: 700 });
  for (const theme of ["light", "dark"]) {
    if (theme === "dark") await page.evaluate(() => document.querySelector("#studioRail > button:last-of-type").click());
    await page.focus("#suche");
    await type(page, "münch");
    await page.press("#suche", "ArrowDown");
    await page.screenshot({ path: fileURLToPath(new URL(`../../build/tmp/studio-search-${theme}.png`, import.meta.url)), clip: { x: 0, y: 0, width: 900, height: 420 } });
    const colours = await page.evaluate(() => {
      const list = document.getElementById("studioCommands");
      const active = list.querySelector('[aria-selected="true"]');
      return [getComputedStyle(list).backgroundColor, getComputedStyle(active).backgroundColor, getComputedStyle(active.querySelector(".sicon")).color];
    });
    assert.deepEqual(colours, theme === "light" ? ["rgb(255, 255, 255)", "rgb(243, 237, 255)", "rgb(123, 44, 255)"] : ["rgb(45, 34, 67)", "rgb(71, 46, 112)", "rgb(200, 181, 255)"], theme);
  }
  await checkClean(page);
});
