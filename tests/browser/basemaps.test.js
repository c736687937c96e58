// Every base map with all countries on and with each country off: the drawn
// units, their outlines and their fill, checked against the geodata.
import { before, after } from "node:test";
import assert from "node:assert/strict";
import { test, startSuite, checkClean, builtRaw } from "./harness.js";
import { BASES, groups, dissolvedRingCount, insideUnit, seeded, fillMisses } from "./expect.js";

const raw = builtRaw();
let suite;
before(async () => (suite = await startSuite()));
after(() => suite?.close());

async function show(page, basis, on) {
  await page.evaluate(
    ([basis, on]) => {
      const sel = document.getElementById("selBasis");
      sel.value = basis;
      sel.dispatchEvent(new Event("change", { bubbles: true }));
      for (const c of ["D", "A", "C"]) {
        const box = document.getElementById("cc" + c);
        if (box.checked !== on.includes(c)) {
          box.checked = on.includes(c);
          box.dispatchEvent(new Event("change", { bubbles: true }));
        }
      }
    },
    [basis, on],
  );
}

test("drawn units per base map and country switches equal the groups of the geodata", async () => {
  const page = await suite.open();
  for (const basis of BASES) {
    for (const on of ["DAC", "AC", "DC", "DA"]) {
      await show(page, basis, on);
      const drawn = await page.evaluate(() => {
        const paths = [...document.querySelectorAll("#map path[data-k]")];
        return { n: paths.length, keys: new Set(paths.map((p) => p.getAttribute("data-k"))).size, units: zelvoStudioBridge.units().length };
      });
      const want = groups(raw, basis, on).size;
      assert.equal(drawn.n, want, `${basis} with ${on}`);
      assert.equal(drawn.keys, want, `${basis} with ${on}: keys unique`);
      assert.equal(drawn.units, want, `${basis} with ${on}: units()`);
    }
  }
  await checkClean(page);
});

test("whole-country outlines have the rings of an independent dissolve", async () => {
  const page = await suite.open();
  await show(page, "de", "DAC");
  const drawn = await page.evaluate(() =>
    Object.fromEntries(
      [...document.querySelectorAll("#map path[data-k]")].map((p) => [
        zelvoStudioBridge.unitPlzs(p.getAttribute("data-k"))[0][0],
        (p.getAttribute("d").match(/M/g) || []).length,
      ]),
    ),
  );
  for (const [c, keys] of groups(raw, "de", "DAC")) {
    assert.equal(drawn[c[0]], dissolvedRingCount(raw, keys), `rings of country ${c[0]}`);
  }
  await checkClean(page);
});

test("a sample of units is filled where its postal-code areas are", async () => {
  const page = await suite.open();
  const random = seeded(20261218);
  // Postal-code units whose label point lies inside their own rings.
  const probe = {};
  for (const [k, e] of Object.entries(raw.plz)) if (insideUnit(raw, k, e[5][0], e[5][1])) probe[k] = e[5];
  const perBasis = Math.ceil(200 / BASES.length);
  let checked = 0;
  for (const basis of BASES) {
    await show(page, basis, "DAC");
    const units = await page.evaluate(() => zelvoStudioBridge.units().map((u) => u.key));
    const sample = [];
    for (let i = 0; i < perBasis && units.length; i++) sample.push(units[Math.floor(random() * units.length)]);
    const { misses } = await fillMisses(page, sample, probe);
    assert.deepEqual(misses.slice(0, 10), [], basis);
    checked += sample.length;
  }
  assert.ok(checked >= 200);
  await checkClean(page);
});

test("layers and state borders draw and hide without touching the units", async () => {
  const page = await suite.open();
  const result = await page.evaluate(() => {
    const units = document.querySelector("#map .units").innerHTML;
    const out = {};
    for (const id of ["lyAqua", "lyRivers", "lyRoadsP", "lyRoadsS", "lyCities", "lyBLBorder"]) {
      const box = document.getElementById(id);
      box.checked = true;
      box.dispatchEvent(new Event("change", { bubbles: true }));
    }
    out.on = [...document.querySelectorAll("#map > g")].map((g) => [g.getAttribute("class"), g.style.display, g.childElementCount]);
    out.cities = document.querySelectorAll("#map .cities text").length;
    const n = document.getElementById("lyCityN");
    n.value = "5";
    n.dispatchEvent(new Event("input", { bubbles: true }));
    out.cities5 = document.querySelectorAll("#map .cities text").length;
    out.cityLabel = document.getElementById("lyCityNv").textContent;
    out.unitsSame = document.querySelector("#map .units").innerHTML === units;
    return out;
  });
  for (const [cls, display, children] of result.on) {
    // Groups of territories, labels and sites: this map has none of them.
    if (["terr", "soCircles", "labels", "sites"].includes(cls)) continue;
    assert.equal(display, "", `${cls} shown`);
    assert.ok(children > 0, `${cls} drawn`);
  }
  assert.equal(result.cities, Math.min(30, raw.cities.length));
  assert.equal(result.cities5, Math.min(5, raw.cities.length));
  assert.equal(result.cityLabel, "5");
  assert.ok(result.unitsSame);
  await checkClean(page);
});
