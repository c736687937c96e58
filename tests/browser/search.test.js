// Enter in the search field: postal codes (bare, "A-", "CH-", prefixes),
// place names and territory names are found, selected and zoomed to;
// expectations come from the geodata the page was built with.
import { before, after } from "node:test";
import assert from "node:assert/strict";
import { test, startSuite, checkClean, builtRaw } from "./harness.js";

const raw = builtRaw();
const keys = Object.keys(raw.plz);
const withName = (name) => keys.filter((k) => raw.plz[k][0] === name);
const withPrefix = (p) => keys.filter((k) => k.startsWith(p));
// Expectations must not be empty: a case that finds nothing proves nothing.
const some = (list, what) => {
  assert.ok(list.length > 0, `the geodata has ${what}`);
  return list;
};

let suite;
before(async () => (suite = await startSuite()));
after(() => suite?.close());

const selection = (page) => page.evaluate(() => zelvoStudioBridge.capture().auswahl.slice().sort());
const unitsFor = (page, plzs) => page.evaluate((plzs) => zelvoStudioBridge.unitsForPlz(plzs).sort(), plzs);
const viewBox = (page) => page.getAttribute("#map", "viewBox");

// The text is set without an input event, so that the studio shell's result
// list (when the shell is on the page) stays closed and lets Enter through,
// as it does while it lists nothing.
async function enter(page, text) {
  await page.evaluate((text) => {
    document.getElementById("toast").textContent = "";
    const field = document.getElementById("suche");
    field.value = text;
    field.dispatchEvent(new KeyboardEvent("keydown", { key: "Enter", bubbles: true, cancelable: true }));
  }, text);
  return page.textContent("#toast");
}

// A German place with a name of umlauts, and a code prefix that begins some German codes.
const umlautPlace = ["München", "Köln", "Düsseldorf", "Nürnberg"].find((n) => withName(n).length);

test("Enter finds postal codes, places and territories, selects their units and zooms to them", async () => {
  const page = await suite.open();
  const territoryUnits = await page.evaluate(() => zelvoStudioBridge.units().filter((u) => u.key.startsWith("D")).slice(5, 7).map((u) => u.key));
  await page.evaluate((keys) => {
    zelvoStudioBridge.selectKeys(keys, "replace");
    document.getElementById("inpGebName").value = "Vertrieb Nordwest";
    document.getElementById("btnGebCreate").click();
  }, territoryUnits);
  const fold = umlautPlace.normalize("NFD").replace(/[\u0300-\u036f]/g, "");
  const spelled = umlautPlace.replace(/ü/g, "ue").replace(/ö/g, "oe").replace(/ä/g, "ae");
  const code = some(withPrefix("D"), "German codes")[0];
  const austrian = some(withPrefix("A10"), "Austrian codes beginning with 10");
  const swiss = some(withPrefix("C80"), "Swiss codes beginning with 80");
  // [typed, postal keys expected, expected selection keys (else the units holding the keys)]
  const cases = [
    [code.slice(1), [code]],
    [code.slice(1, 3), withPrefix(code.slice(0, 3))],
    ["A-10", austrian],
    ["ch 80", swiss],
    ["CH-80", swiss],
    [umlautPlace, some(withName(umlautPlace), umlautPlace)],
    [fold.toUpperCase(), withName(umlautPlace)],
    [spelled.toLowerCase(), withName(umlautPlace)],
    ["vertrieb nordwest", null, ["G:1"]],
    ["Vertrieb Nord", null, ["G:1"]],
  ];
  for (const [typed, plzs, expected] of cases) {
    await page.evaluate(() => zelvoStudioBridge.selectKeys([], "replace"));
    await page.evaluate(() => document.getElementById("tbFit").click());
    const fitted = await viewBox(page);
    const notice = await enter(page, typed);
    const want = expected ?? (await unitsFor(page, plzs));
    assert.ok(want.length > 0, typed);
    assert.deepEqual(await selection(page), [...want].sort(), `selection for "${typed}"`);
    assert.notEqual(await viewBox(page), fitted, `"${typed}" zooms`);
    assert.match(notice, /ausgewählt/, typed);
    assert.equal(await page.inputValue("#suche"), typed, "the field keeps its text");
  }
  await checkClean(page);
});

test("Enter on nothing found: a notice, selection and view unchanged; keys another listener took stay untouched", async () => {
  const page = await suite.open();
  await page.evaluate(() => zelvoStudioBridge.selectKeys(zelvoStudioBridge.units().slice(0, 2).map((u) => u.key), "replace"));
  const sel = await selection(page);
  const view = await viewBox(page);
  const unknown = ["99999", "A-0", "CH-0"];
  assert.deepEqual(unknown.map((t) => withPrefix(t.replace(/^A-/, "A").replace(/^CH-/, "C").replace(/^9/, "D9")).length), [0, 0, 0]);
  for (const typed of ["Xyzzyqwv", ...unknown, "CH-12345"]) {
    assert.equal(await enter(page, typed), `Nichts gefunden: ${typed}`);
    assert.deepEqual(await selection(page), sel, typed);
    assert.equal(await viewBox(page), view, typed);
  }
  assert.equal(await enter(page, "   "), "", "blank text: nothing happens");

  // The shell's search list takes Enter in the capture phase while it lists results.
  await page.evaluate(() =>
    document.addEventListener("keydown", (e) => {
      if (e.target.id === "suche" && e.key === "Enter") {
        e.preventDefault();
        e.stopPropagation();
      }
    }, true),
  );
  assert.equal(await enter(page, umlautPlace), "");
  assert.deepEqual(await selection(page), sel);
  await checkClean(page);
});

test("a code whose units are switched off is zoomed to but selects nothing", async () => {
  const page = await suite.open();
  await page.evaluate(() => {
    const a = document.getElementById("ccA");
    a.checked = false;
    a.dispatchEvent(new Event("change", { bubbles: true }));
  });
  const notice = await enter(page, "A-10");
  assert.match(notice, /keiner gezeigten Fläche/);
  assert.deepEqual(await selection(page), []);
  await checkClean(page);
});
