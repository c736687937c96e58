// The table view: its rows are the drawn units and the territories, named
// as selectedNames names them; edits reach the state and the map; filter,
// count, the pending column "Gebiet zuordnen" and its application.
import { before, after } from "node:test";
import assert from "node:assert/strict";
import { test, startSuite, checkClean, builtRaw } from "./harness.js";
import { clickId, recordNotices } from "./actions.js";

const raw = builtRaw();
let suite;
before(async () => (suite = await startSuite()));
after(() => suite?.close());

const lastNotice = (page) => page.evaluate(() => window.__notes.at(-1) ?? null);
const capture = (page) => page.evaluate(() => JSON.stringify(zelvoStudioBridge.capture()));

/** The rows of utBody that stand for units or territories (no spacers). */
const tableRows = (page) =>
  page.evaluate(() =>
    [...document.querySelectorAll("#utBody > tr")]
      .filter((r) => r.querySelector(".nm"))
      .map((r) => ({
        key: r.dataset.k,
        name: r.querySelector(".nm").textContent,
        badge: !!r.querySelector(".geb-badge"),
        pend: r.classList.contains("pend"),
        nmElements: r.querySelector(".nm").querySelectorAll(":not(span)").length,
      })),
  );

/**
 * Every row of the table, scrolled through from top to bottom: the list is
 * windowed, so only the rows in view exist at a time.
 */
const allRows = (page) =>
  page.evaluate(async () => {
    const frame = () => new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0)));
    const sc = document.getElementById("unitTable").parentElement;
    const seen = new Map();
    for (let top = 0; ; top += Math.max(50, sc.clientHeight - 40)) {
      sc.scrollTop = top;
      await frame();
      for (const r of document.querySelectorAll("#utBody > tr[data-k]")) {
        if (!seen.has(r.dataset.k)) seen.set(r.dataset.k, { key: r.dataset.k, name: r.querySelector(".nm").textContent, badge: !!r.querySelector(".geb-badge") });
      }
      if (sc.scrollTop + sc.clientHeight >= sc.scrollHeight - 1) break;
    }
    sc.scrollTop = 0;
    await frame();
    return [...seen.values()];
  });

async function setBase(page, value) {
  await page.evaluate((v) => {
    const s = document.getElementById("selBasis");
    s.value = v;
    s.dispatchEvent(new Event("change", { bubbles: true }));
  }, value);
}

async function makeTerritory(page, keys, name) {
  await page.evaluate(({ keys, name }) => {
    zelvoStudioBridge.selectKeys(keys, "replace");
    document.getElementById("inpGebName").value = name;
    document.getElementById("btnGebCreate").click();
    zelvoStudioBridge.selectKeys([], "replace");
  }, { keys, name });
}

/** Types into one field of the row of `key` and leaves it (a change). */
async function editField(page, key, col, value) {
  // The list is windowed: rows near the top come back when it is scrolled up.
  await page.evaluate(async (key) => {
    if (document.querySelector(`#utBody tr[data-k="${key}"]`)) return;
    document.getElementById("unitTable").parentElement.scrollTop = 0;
    await new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0)));
  }, key);
  const field = page.locator(`#utBody tr[data-k="${key}"] input[data-col="${col}"]`);
  if (await field.isVisible()) {
    await field.fill(value);
    if (col !== "gebiet") await field.press("Enter");
    return;
  }
  // A row that a view of the shell hides: edited as a script would.
  await page.evaluate(({ key, col, value }) => {
    const el = document.querySelector(`#utBody tr[data-k="${key}"] input[data-col="${col}"]`);
    el.value = value;
    el.dispatchEvent(new Event(col === "gebiet" ? "input" : "change", { bubbles: true }));
  }, { key, col, value });
}

// Units of plz2 from the geodata: one per country letter and two digits.
function plz2Units() {
  const groups = new Map();
  for (const key of Object.keys(raw.plz)) {
    const g = key.slice(0, 3);
    if (!groups.has(g)) groups.set(g, []);
    groups.get(g).push(key);
  }
  return groups;
}

test("rows are the drawn units and the territories, named as selectedNames names them", async () => {
  const page = await suite.open();
  const units = await page.evaluate(() => zelvoStudioBridge.units().map((u) => u.key));
  const groups = plz2Units();
  assert.equal(units.length, groups.size, "plz2 draws one unit per country and two digits");
  const firstTwo = units.filter((k) => k.startsWith("D")).slice(0, 2);
  await makeTerritory(page, firstTwo, 'Nord <img src=x> & "Co"');
  await clickId(page, "tbTable");
  assert.equal(await page.evaluate(() => document.getElementById("tablewrap").classList.contains("open")), true);

  const rows = await allRows(page);
  const drawn = await page.evaluate(() => zelvoStudioBridge.units().map((u) => u.key));
  assert.equal(drawn.length, units.length - 2);
  assert.equal(rows.length, drawn.length + 1, "one row per drawn unit and one per territory");
  assert.deepEqual(rows.filter((r) => r.badge).map((r) => r.key), ["G:1"]);
  assert.ok(rows.find((r) => r.key === "G:1").name.startsWith('Nord <img src=x> & "Co"'), "the name as text");
  assert.equal(await page.locator("#utBody img").count(), 0, "no markup from a name");
  assert.deepEqual(new Set(rows.filter((r) => !r.badge).map((r) => r.key)), new Set(drawn));

  // Each row's name begins with what selectedNames gives for it.
  const names = await page.evaluate((keys) => keys.map((k) => {
    zelvoStudioBridge.selectKeys([k], "replace");
    return zelvoStudioBridge.selectedNames()[0];
  }), rows.map((r) => r.key));
  rows.forEach((r, i) => assert.ok(r.name.startsWith(names[i]), `${r.key}: "${r.name}" begins with "${names[i]}"`));
  assert.match(await page.locator("#utCount").textContent(), new RegExp(`^${rows.length}\\b`));

  // utClose and tbTable close it; the map is laid out anew (a resize).
  const resized = page.evaluate(() => new Promise((res) => window.addEventListener("resize", () => res(true), { once: true })));
  await clickId(page, "utClose");
  assert.equal(await resized, true);
  assert.equal(await page.evaluate(() => document.getElementById("tablewrap").classList.contains("open")), false);
  await clickId(page, "tbTable");
  await clickId(page, "tbTable");
  assert.equal(await page.evaluate(() => document.getElementById("tablewrap").classList.contains("open")), false);
  await checkClean(page);
});

test("edits reach the state and the map fill; a bad number changes nothing", async () => {
  const page = await suite.open();
  await recordNotices(page);
  await clickId(page, "tbTable");
  const key = (await tableRows(page))[3].key;

  await editField(page, key, "wert", "1.234,5");
  await editField(page, key, "beschreibung", "  Filiale <b>Süd</b> ");
  // Found and changed in one go: the rows are rendered anew after each commit.
  await page.evaluate((key) => {
    const el = document.querySelector(`#utBody tr[data-k="${key}"] input[data-col="farbe"]`);
    el.value = "#e9823d";
    el.dispatchEvent(new Event("change", { bubbles: true }));
  }, key);
  const data = await page.evaluate((k) => zelvoStudioBridge.capture().state.flaechen[k], key);
  assert.deepEqual(data, { wert: 1234.5, beschreibung: "Filiale <b>Süd</b>", farbe: "#e9823d" });
  assert.equal(await page.locator(`#map path[data-k="${key}"]`).getAttribute("fill"), "#e9823d");
  assert.equal(await page.locator(`#utBody tr[data-k="${key}"] input[data-col="wert"]`).inputValue(), "1234,5");

  const before = await capture(page);
  for (const bad of ["abc", "1.23.4", "12,5 kg"]) {
    await editField(page, key, "wert", bad);
    const note = await lastNotice(page);
    assert.equal(note.err, true, bad);
    assert.match(note.text, /keine Zahl/, bad);
    assert.equal(await capture(page), before, `${bad}: state unchanged`);
    assert.equal(await page.locator(`#utBody tr[data-k="${key}"] input[data-col="wert"]`).inputValue(), "1234,5");
  }
  // Tab from field to field: each edit commits and the focus goes on in
  // the same row, though the rows are rendered anew after each commit.
  const other = (await tableRows(page))[5].key;
  await page.locator(`#utBody tr[data-k="${other}"] input[data-col="wert"]`).click();
  await page.keyboard.type("5,5");
  await page.keyboard.press("Tab");
  await page.keyboard.type("per Tab");
  await page.keyboard.press("Tab");
  await page.waitForFunction(() => document.activeElement?.dataset.col === "farbe");
  assert.deepEqual(await page.evaluate(() => document.activeElement.closest("tr").dataset.k), other);
  assert.deepEqual(await page.evaluate((k) => zelvoStudioBridge.capture().state.flaechen[k], other), { wert: 5.5, beschreibung: "per Tab" });

  // An emptied value field removes the value.
  await editField(page, key, "wert", "");
  assert.equal(await page.evaluate((k) => zelvoStudioBridge.capture().state.flaechen[k]?.wert ?? null, key), null);
  await checkClean(page);
});

test("filter narrows by name without case; count shows shown and total; plz5 is windowed", async () => {
  const page = await suite.open();
  await setBase(page, "plz5");
  await clickId(page, "tbTable");
  const total = Object.keys(raw.plz).length;
  assert.match(await page.locator("#utCount").textContent(), new RegExp(`^${total.toLocaleString("de-DE").replace(".", "\\.")}\\b`));
  const built = await page.evaluate(() => document.querySelectorAll("#utBody > tr[data-k]").length);
  assert.ok(built > 0 && built < 500, `only the rows in view are built (${built})`);

  // Names of plz5 units are "PLZ <code>"-like texts: filter on a place name.
  const names = await page.evaluate(() => zelvoStudioBridge.units().map((u) => u.name));
  const word = "berlin";
  const want = names.filter((n) => n.toLowerCase().includes(word)).length;
  assert.ok(want > 0);
  await page.locator("#utFilter").fill("BERLIN");
  const shown = await allRows(page);
  assert.equal(shown.length, want);
  assert.ok(shown.every((r) => r.name.toLowerCase().includes(word)));
  assert.equal(await page.locator("#utCount").textContent(), `${want.toLocaleString("de-DE")} / ${total.toLocaleString("de-DE")} Zeilen`);

  // Territory rows and the rows of selected units are built wherever they
  // stand, so whatever sorts rows into territories and selection sees all.
  await page.locator("#utFilter").fill("");
  const far = await page.evaluate(() => {
    const u = zelvoStudioBridge.units().map((x) => x.key);
    for (let i = 0; i < 45; i++) {
      zelvoStudioBridge.selectKeys([u[100 + i * 250]], "replace");
      document.getElementById("inpGebName").value = `T${i}`;
      document.getElementById("btnGebCreate").click();
    }
    const left = zelvoStudioBridge.units().map((x) => x.key);
    const picked = [left[3000], left[9000], left.at(-1)];
    zelvoStudioBridge.selectKeys(picked, "replace");
    return picked;
  });
  await page.waitForFunction((keys) => keys.every((k) => document.querySelector(`#utBody tr[data-k="${k}"]`)), far);
  const pinned = await page.evaluate(() => [...document.querySelectorAll("#utBody > tr[data-k]")].map((r) => [r.dataset.k, !!r.querySelector(".geb-badge")]));
  assert.equal(pinned.filter(([, b]) => b).length, 45, "every territory row");
  assert.ok(far.every((k) => pinned.some(([key]) => key === k)), "every selected row");
  assert.ok(pinned.length < 200, `still windowed (${pinned.length} rows)`);

  // Scrolled to the end of the whole list, the last unit is there.
  await page.locator("#utFilter").fill("");
  await page.evaluate(() => {
    const sc = document.getElementById("unitTable").parentElement;
    sc.scrollTop = sc.scrollHeight;
  });
  await page.waitForFunction((last) => !!document.querySelector(`#utBody tr[data-k="${last}"]`), (await page.evaluate(() => zelvoStudioBridge.units().at(-1).key)));

  // The studio's tabs hide rows; a view of the territories or of the
  // selection shows them without the blank room of the rows between.
  const view = async (name) => {
    await page.evaluate((name) => document.querySelector(`#studioTableTabs [data-view="${name}"]`).click(), name);
    return page.evaluate(async () => {
      await new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0)));
      const sc = document.getElementById("unitTable").parentElement;
      const shown = [...document.querySelectorAll("#utBody > tr[data-k]")].filter((r) => r.style.display !== "none");
      return { height: sc.scrollHeight, shown: shown.length, rowHeight: shown[0]?.offsetHeight ?? 0 };
    });
  };
  for (const [name, rows] of [["groups", 45], ["selected", 3]]) {
    const v = await view(name);
    assert.equal(v.shown, rows, name);
    assert.ok(v.height < (rows + 4) * v.rowHeight + 200, `${name}: ${v.height} px for ${rows} rows`);
  }
  const all = await view("all");
  assert.ok(all.height > 10000 * all.rowHeight, "every unit row has its room again");
  await checkClean(page);
});

test("Gebiet zuordnen: pending rows, then utApply forms, extends, renames and merges", async () => {
  const page = await suite.open();
  await recordNotices(page);
  await setBase(page, "plz3");
  const units = await page.evaluate(() => zelvoStudioBridge.units().filter((u) => u.key.startsWith("D")).slice(0, 8).map((u) => [u.key, zelvoStudioBridge.unitPlzs(u.key)]));
  await makeTerritory(page, [units[0][0]], "Alt");
  await makeTerritory(page, [units[1][0]], "Zwei");
  await clickId(page, "tbTable");
  const gebiete = () => page.evaluate(() => zelvoStudioBridge.capture().state.gebiete.map((t) => [t.name, t.plzs]));

  const steps = [
    {
      what: "two units with one new name form one territory; case is ignored",
      entries: [[units[2][0], "Mitte"], [units[3][0], "mitte"]],
      want: [["Alt", units[0][1]], ["Zwei", units[1][1]], ["Mitte", [...units[2][1], ...units[3][1]].sort()]],
    },
    {
      what: "a unit named after an existing territory extends it",
      entries: [[units[4][0], "ALT"]],
      want: [["Alt", [...units[0][1], ...units[4][1]].sort()], ["Zwei", units[1][1]], ["Mitte", [...units[2][1], ...units[3][1]].sort()]],
    },
    {
      what: "a territory row with a new name is renamed",
      entries: [["G:2", "Ost"]],
      want: [["Alt", [...units[0][1], ...units[4][1]].sort()], ["Ost", units[1][1]], ["Mitte", [...units[2][1], ...units[3][1]].sort()]],
    },
    {
      what: "a territory row named after another territory merges into it",
      entries: [["G:2", "Mitte"]],
      want: [["Alt", [...units[0][1], ...units[4][1]].sort()], ["Mitte", [...units[2][1], ...units[3][1], ...units[1][1]].sort()]],
    },
  ];
  for (const s of steps) {
    const before = await capture(page);
    for (const [key, name] of s.entries) await editField(page, key, "gebiet", name);
    const pend = (await tableRows(page)).filter((r) => r.pend).map((r) => r.key);
    assert.deepEqual(pend.sort(), s.entries.map(([k]) => k).sort(), `${s.what}: rows pending`);
    assert.equal(await capture(page), before, `${s.what}: nothing applied before utApply`);
    await clickId(page, "utApply");
    assert.deepEqual(await gebiete(page), s.want, s.what);
    assert.equal((await lastNotice(page)).err, false);
    assert.match((await lastNotice(page)).text, /^Gebiete aus Spalte gebildet/);
    assert.deepEqual((await tableRows(page)).filter((r) => r.pend), [], `${s.what}: nothing pending after`);
    const all = (await gebiete(page)).flatMap(([, p]) => p);
    assert.equal(new Set(all).size, all.length, "one postal code in one territory at most");
  }
  // The table follows: one badge row per territory.
  assert.equal((await tableRows(page)).filter((r) => r.badge).length, 2);

  // utClear drops every pending entry; utApply then has nothing to do.
  const before = await capture(page);
  await editField(page, units[5][0], "gebiet", "Neu");
  await editField(page, units[6][0], "gebiet", "Neu");
  assert.equal((await tableRows(page)).filter((r) => r.pend).length, 2);
  await clickId(page, "utClear");
  assert.equal((await tableRows(page)).filter((r) => r.pend).length, 0);
  assert.equal(await page.locator(`#utBody tr[data-k="${units[5][0]}"] input[data-col="gebiet"]`).inputValue(), "");
  await clickId(page, "utApply");
  assert.equal(await capture(page), before);
  assert.equal((await lastNotice(page)).err, true);

  // A pending entry survives a re-render (an edit elsewhere).
  await editField(page, units[5][0], "gebiet", "Später");
  await editField(page, units[6][0], "wert", "7");
  assert.deepEqual((await tableRows(page)).filter((r) => r.pend).map((r) => r.key), [units[5][0]]);
  assert.equal(await page.locator(`#utBody tr[data-k="${units[5][0]}"] input[data-col="gebiet"]`).inputValue(), "Später");
  await checkClean(page);
});

test("a scroll keeps the rows still in the window and makes those coming in; the view is never blank", async () => {
  const page = await suite.open();
  await setBase(page, "plz5");
  await clickId(page, "tbTable");
  const r = await page.evaluate(async () => {
    const frame = () => new Promise((res) => requestAnimationFrame(() => setTimeout(res, 0)));
    await frame();
    const sc = document.getElementById("unitTable").parentElement;
    const rowsNow = () => new Map([...document.querySelectorAll("#utBody > tr[data-k]")].map((tr) => [tr.dataset.k, tr]));
    // Every few pixels down the visible part of the list stands a row, none of the spacers.
    const blank = () => {
      const box = sc.getBoundingClientRect();
      const head = document.querySelector("#unitTable th").getBoundingClientRect().bottom;
      const out = [];
      for (let y = head + 2; y < box.bottom - 2; y += 7) {
        if (!document.elementFromPoint(box.left + 40, y)?.closest("tr[data-k]")) out.push(Math.round(y - box.top));
      }
      return out;
    };
    const steps = [];
    for (const by of [3 * 24, sc.clientHeight, sc.clientHeight, -sc.clientHeight, 5000, -40]) {
      const before = rowsNow();
      sc.scrollTop += by;
      await frame();
      await frame();
      const after = rowsNow();
      const both = [...after.keys()].filter((k) => before.has(k));
      steps.push({ by, kept: both.length, same: both.filter((k) => before.get(k) === after.get(k)).length, blank: blank() });
    }
    return steps;
  });
  for (const s of r) {
    assert.deepEqual(s.blank, [], `scrolled by ${s.by}: rows at every height of the view`);
    assert.equal(s.same, s.kept, `scrolled by ${s.by}: the ${s.kept} rows still in the window are the same elements`);
  }
  assert.ok(r[0].kept > 0 && r[1].kept > 0, "a short scroll and a page keep rows");

  // A field being typed in keeps its focus and text while the list scrolls
  // under it, and its row leaves the window only as far as it is in view.
  const key = await page.evaluate(() => document.querySelectorAll("#utBody > tr[data-k]")[2].dataset.k);
  await page.locator(`#utBody tr[data-k="${key}"] input[data-col="beschreibung"]`).click();
  await page.keyboard.type("halb");
  await page.evaluate(async () => {
    document.getElementById("unitTable").parentElement.scrollTop += 30;
    await new Promise((res) => requestAnimationFrame(() => setTimeout(res, 0)));
  });
  assert.deepEqual(await page.evaluate(() => [document.activeElement.closest("tr")?.dataset.k, document.activeElement.value]), [key, "halb"]);
  await page.keyboard.press("Enter");
  assert.equal(await page.evaluate((k) => zelvoStudioBridge.capture().state.flaechen[k]?.beschreibung, key), "halb");
  await checkClean(page);
});
