// Working state: snapshots, applyState, the autosave entry across reloads,
// an unreadable entry kept aside, and Neustart.
import { before, after } from "node:test";
import assert from "node:assert/strict";
import { test, startSuite, checkClean, waitInPage } from "./harness.js";

let suite;
before(async () => (suite = await startSuite()));
after(() => suite?.close());

const ENTRY = "zelvo_html";
const capture = (page) => page.evaluate(() => JSON.stringify(zelvoStudioBridge.capture()));
const entry = (page, key = ENTRY) => page.evaluate((key) => localStorage.getItem(key), key);

// Counts the notices of k from the engine's first call on.
async function recordNotices(page) {
  await page.addInitScript(() => {
    window.__notices = [];
    let fn;
    Object.defineProperty(window, "k", {
      configurable: true,
      get: () => fn,
      set(v) {
        fn = (m, e) => {
          window.__notices.push([String(m), !!e]);
          return v(m, e);
        };
      },
    });
  });
}

async function reload(page) {
  await page.reload();
  await page.waitForFunction(() => !!window.zelvoStudioBridge);
}

async function makeTerritory(page, name) {
  await page.evaluate((name) => {
    const keys = zelvoStudioBridge.units().filter((u) => u.key.startsWith("D")).slice(0, 2).map((u) => u.key);
    zelvoStudioBridge.selectKeys(keys, "replace");
    document.getElementById("inpGebName").value = name;
    document.getElementById("btnGebCreate").click();
  }, name);
}

test("captures without a change are equal; restore of a JSON copy captures equal", async () => {
  const page = await suite.open();
  await makeTerritory(page, "Eins");
  await page.evaluate(() => zelvoStudioBridge.selectKeys(zelvoStudioBridge.units().slice(0, 3).map((u) => u.key), "replace"));
  const a = await capture(page);
  assert.equal(await capture(page), a);
  assert.doesNotMatch(a, /"d":|M\d/, "no geometry");

  // Change basis, countries and territories, then go back to the copy.
  await page.evaluate(() => {
    const s = document.getElementById("selBasis");
    s.value = "bl";
    s.dispatchEvent(new Event("change", { bubbles: true }));
    document.getElementById("btnGebDelete").click();
  });
  const b = await capture(page);
  assert.notEqual(b, a);
  assert.match(b, /"basis":"bl"/);
  await page.evaluate((text) => zelvoStudioBridge.restore(JSON.parse(text)), a);
  assert.equal(await capture(page), a);
  assert.equal(await page.inputValue("#selBasis"), "plz2", "the controls follow the restored state");
  assert.equal(await page.locator('#map path[data-k="G:1"]').count(), 1);
  await checkClean(page);
});

test("applyState checks first: an unusable state throws and changes nothing", async () => {
  const page = await suite.open();
  await makeTerritory(page, "Bleibt");
  const before = await capture(page);
  // [what, state]
  const bad = [
    ["no object", null],
    ["unknown base map", { basis: "plz9" }],
    ["territories no list", { gebiete: "x" }],
    ["a colour that is none", { linien: { farbe: "rot" } }],
  ];
  for (const [what, s] of bad) {
    const threw = await page.evaluate((s) => {
      try {
        applyState(s);
        return false;
      } catch {
        return true;
      }
    }, s);
    assert.equal(threw, true, what);
    assert.equal(await capture(page), before, `${what}: state untouched`);
  }
  await page.evaluate(() => applyState({ basis: "plz1", gebiete: [{ id: 7, name: "Sieben", plzs: ["D01067"], farbe: "#4fb360" }] }));
  const after = JSON.parse(await capture(page));
  assert.equal(after.state.basis, "plz1");
  assert.deepEqual(after.state.gebiete.map((t) => [t.id, t.name]), [[7, "Sieben"]]);
  assert.equal(await page.inputValue("#selBasis"), "plz1");
  assert.equal(await page.locator('#map path[data-k="G:7"]').count(), 1);
  await checkClean(page);
});

test("a reload finds the working state again and shows the restore notice once; a fresh start none", async () => {
  const page = await suite.open();
  await recordNotices(page);
  await reload(page);
  assert.deepEqual(await page.evaluate(() => window.__notices), [], "fresh start: no notice");
  assert.equal(await entry(page), null, "a start alone writes nothing");

  await makeTerritory(page, "Über Nacht");
  await page.evaluate(() => {
    const s = document.getElementById("ccA");
    s.checked = false;
    s.dispatchEvent(new Event("change", { bubbles: true }));
    setTool("select");
  });
  await page.waitForFunction((key) => localStorage.getItem(key)?.includes("Über Nacht") && localStorage.getItem(key).includes('"werkzeug":"select"'), ENTRY);
  const before = await capture(page);
  await reload(page);
  assert.equal(await capture(page), before);
  const notices = await page.evaluate(() => window.__notices);
  assert.equal(notices.length, 1);
  assert.match(notices[0][0], /wiederhergestellt.*Neustart/);
  assert.equal(notices[0][1], false);
  assert.equal(await page.textContent("#gebListe .nm"), "Über Nacht");
  assert.equal(await page.isChecked("#ccA"), false);
  assert.equal(await page.evaluate(() => document.getElementById("btnToolSelect").classList.contains("active")), true);
  await checkClean(page);
});

test("a reload brings back sites, colours, values and labels as they were drawn", async () => {
  const page = await suite.open();
  await recordNotices(page);
  await makeTerritory(page, "Mit allem");
  await page.evaluate(() => {
    const set = (id, value) => {
      const el = document.getElementById(id);
      if (el.type === "checkbox" || el.type === "radio") el.checked = value;
      else el.value = value;
      el.dispatchEvent(new Event("change", { bubbles: true }));
    };
    const key = zelvoStudioBridge.units().find((u) => u.key.startsWith("D")).key;
    openUnitDialog(key);
    document.getElementById("duWert").value = "12,5";
    document.getElementById("duOk").click();
    set("soPlz", "10115");
    set("soName", "Mitte");
    set("soRadius", "25");
    document.getElementById("btnSoAdd").click();
    set("lblGebiet", true);
    set("lblWert", true);
    document.querySelector('input[name=fm][value="verlauf"]').click();
  });
  await page.waitForFunction((key) => localStorage.getItem(key)?.includes("Mitte") && localStorage.getItem(key).includes("verlauf"), ENTRY);
  const drawn = () =>
    page.evaluate(() => ({
      fills: [...document.querySelectorAll("#map path[data-k]")].slice(0, 400).map((p) => p.getAttribute("fill")).join(),
      sites: document.querySelectorAll("#map .soSym").length,
      labels: document.querySelectorAll("#map .labels text").length,
      legend: document.getElementById("ovGrad").hidden || getComputedStyle(document.getElementById("ovGrad")).display === "none",
    }));
  const before = await capture(page);
  const shown = await drawn();
  await reload(page);
  assert.equal(await capture(page), before);
  // Labels are chosen once more when the restored view has settled.
  await page.waitForFunction((n) => document.querySelectorAll("#map .labels text").length === n, shown.labels, { timeout: 5000 }).catch(() => {});
  assert.deepEqual(await drawn(), shown);
  assert.equal(shown.sites, 1);
  assert.ok(shown.labels > 0);
  assert.equal(shown.legend, false, "the gradient legend shows");
  const notices = await page.evaluate(() => window.__notices);
  assert.equal(notices.length, 1);
  assert.match(notices[0][0], /wiederhergestellt/);
  await checkClean(page);
});

test("after a fresh start, view and tool alone write no entry; the first change of the work does", async () => {
  const page = await suite.open();
  await page.evaluate(() => {
    document.getElementById("zin").click();
    window.dispatchEvent(new Event("resize"));
    setTool("select");
  });
  // A fixed wait on purpose, past the autosave's delay: no entry may be written.
  await page.waitForTimeout(700);
  assert.equal(await entry(page), null);
  await page.evaluate(() => zelvoStudioBridge.selectKeys([zelvoStudioBridge.units()[0].key], "replace"));
  await page.waitForFunction((key) => !!localStorage.getItem(key), ENTRY);
  await checkClean(page);
});

test("what a restore had to drop is said in the restore notice", async () => {
  const page = await suite.open();
  await recordNotices(page);
  await makeTerritory(page, "Mit Lücke");
  await page.waitForFunction((key) => localStorage.getItem(key)?.includes("Mit Lücke"), ENTRY);
  // A postal code that the geodata does not know (an entry from another data set).
  await page.evaluate((key) => {
    const obj = JSON.parse(localStorage.getItem(key));
    obj.state.gebiete[0].plzs.push("D00001");
    localStorage.setItem(key, JSON.stringify(obj));
  }, ENTRY);
  await reload(page);
  const notices = await page.evaluate(() => window.__notices);
  assert.equal(notices.length, 1);
  assert.match(notices[0][0], /wiederhergestellt.*Neustart.*1 unbekannte Postleitzahl/);
  const state = JSON.parse(await capture(page)).state;
  assert.equal(state.gebiete.length, 1);
  assert.ok(!state.gebiete[0].plzs.includes("D00001"));
  await checkClean(page);
});

test("an unreadable entry is reported and kept aside, never overwritten", async () => {
  const page = await suite.open();
  await recordNotices(page);
  // [what, entry text]
  const cases = [
    ["no JSON", "{kaputt"],
    ["someone else's format", JSON.stringify({ hallo: 1 })],
    ["a broken state", JSON.stringify({ format: "zelvo-arbeitsstand", version: 1, state: { basis: 5 } })],
  ];
  const kept = [];
  for (const [what, text] of cases) {
    await page.evaluate(([key, text]) => localStorage.setItem(key, text), [ENTRY, text]);
    await reload(page);
    const notices = await page.evaluate(() => window.__notices);
    assert.equal(notices.length, 1, `${what}: ${JSON.stringify(notices)}`);
    assert.equal(notices[0][1], true, `${what}: reported as an error: ${JSON.stringify(notices)}`);
    const aside = await page.evaluate((text) => Object.keys(localStorage).filter((k) => k !== "zelvo_html" && localStorage.getItem(k) === text), text);
    assert.equal(aside.length, 1, `${what}: kept aside once`);
    assert.ok(notices[0][0].includes(aside[0]), `${what}: the notice names where it is`);
    kept.push([aside[0], text]);
  }
  // A change writes a new entry; every kept one stays.
  await makeTerritory(page, "Neu");
  await page.waitForFunction((key) => localStorage.getItem(key)?.includes("Neu"), ENTRY);
  for (const [key, text] of kept) assert.equal(await entry(page, key), text);
  await checkClean(page);
});

test("Neustart asks first and then resets to the fresh start", async () => {
  const page = await suite.open();
  const fresh = await capture(page);
  await makeTerritory(page, "Weg damit");
  await page.evaluate(() => {
    const s = document.getElementById("selBasis");
    s.value = "lk";
    s.dispatchEvent(new Event("change", { bubbles: true }));
  });
  await page.waitForFunction((key) => !!localStorage.getItem(key), ENTRY);
  const changed = await capture(page);
  let answer = false;
  const asked = [];
  page.on("dialog", (d) => {
    asked.push(d.type());
    return answer ? d.accept() : d.dismiss();
  });
  await page.evaluate(() => document.getElementById("btnNeustart").click());
  // A fixed wait on purpose: a declined question must change nothing afterwards either.
  await page.waitForTimeout(100);
  assert.equal(await capture(page), changed, "declined: nothing changes");
  answer = true;
  await page.evaluate(() => document.getElementById("btnNeustart").click());
  // The fresh start again: the default state, and the paper background
  // that the studio's light theme gives a fresh start.
  await page.waitForFunction((text) => JSON.stringify(zelvoStudioBridge.capture()) === text, fresh);
  assert.deepEqual(asked, ["confirm", "confirm"]);
  assert.equal(await page.inputValue("#selBasis"), "plz2");
  assert.equal(await page.locator("#gebListe > .gitem").count(), 0);
  // A fixed wait on purpose, past the autosave's delay: no entry may be written.
  await page.waitForTimeout(600);
  assert.equal(await entry(page), null, "no entry for the default state");
  await checkClean(page);
});

test("a storage that refuses writes is reported once, and the page goes on working", async () => {
  const page = await suite.open();
  await recordNotices(page);
  await page.addInitScript(() => {
    window.__refusedWrites = 0;
    Storage.prototype.setItem = function (key) {
      if (key === "zelvo_html") window.__refusedWrites++;
      throw new DOMException("full", "QuotaExceededError");
    };
  });
  await reload(page);
  for (const [i, name] of ["Eins", "Zwei"].entries()) {
    await makeTerritory(page, name);
    await waitInPage(page, `the autosave's write of territory ${name}`, (n) => window.__refusedWrites >= n, i + 1);
  }
  const errors = (await page.evaluate(() => window.__notices)).filter(([, e]) => e);
  assert.equal(errors.length, 1);
  assert.match(errors[0][0], /nicht automatisch gesichert/);
  assert.equal(await page.locator("#gebListe > .gitem").count(), 2, "both territories are made");
  await checkClean(page);
});

test("a change right before leaving the page is saved on the way out", async () => {
  const page = await suite.open();
  await makeTerritory(page, "Kurz vor Schluss");
  const before = await capture(page);
  await reload(page); // well within the save delay
  assert.equal(await capture(page), before);
  await checkClean(page);
});
