// The selection bar: its fields and buttons, the count with the
// inhabitants, the territory operations (each compared with the engine's
// own buttons from the same start), and the Alt-click removal.
import { before, after } from "node:test";
import assert from "node:assert/strict";
import { test, startSuite, checkClean, waitForPageTimers } from "./harness.js";
import { makeTerritory, setField } from "./actions.js";

let suite;
before(async () => (suite = await startSuite()));
after(() => suite?.close());

// The bar follows the engine in mutation observers and syncs its fields a
// moment after its own buttons; both are done once the page's timers ran.
const settle = (page) => waitForPageTimers(page, "the selection bar following the engine");
const barText = (page) => page.textContent("#studioSelection .selection-count");
const barHidden = (page) => page.evaluate(() => document.getElementById("studioSelection").hidden);
const select = (page, keys, mode = "replace") => page.evaluate(([k, m]) => zelvoStudioBridge.selectKeys(k, m), [keys, mode]);
const state = (page) => page.evaluate(() => JSON.stringify(zelvoStudioBridge.capture()));
const unitKeys = (page, prefix, n) => page.evaluate(([p, n]) => zelvoStudioBridge.units().filter((u) => u.key.startsWith(p)).slice(0, n).map((u) => u.key), [prefix, n]);

// The text the bar must show, from selCount and selectionStats.
const compact = new Intl.NumberFormat("de-DE", { notation: "compact", compactDisplay: "short", maximumFractionDigits: 1 });
async function wantedText(page) {
  const { count, stats } = await page.evaluate(() => ({ count: document.getElementById("selCount").textContent, stats: zelvoStudioBridge.selectionStats() }));
  const n = Number(count.replace(/\D/g, "") || 0);
  const figure = stats.population ? ` · ${compact.format(stats.population)} ${stats.partial ? "DE-Einw." : "Einw."}` : "";
  return n.toLocaleString("de-DE") + " Flächen" + figure;
}

test("the bar's parts in order, hidden while nothing is selected", async () => {
  const page = await suite.open();
  const parts = await page.evaluate(() =>
    [...document.getElementById("studioSelection").children].map((e) => ({
      tag: e.localName, id: e.id, cls: e.className, type: e.getAttribute("type"), text: e.localName === "select" ? [...e.options].map((o) => [o.value, o.text]) : e.textContent,
      placeholder: e.getAttribute("placeholder"), aria: e.getAttribute("aria-label"), action: e.getAttribute("data-action"),
    })));
  const button = (action, text, cls = "") => ({ tag: "button", id: "", cls, type: "button", text, placeholder: null, aria: null, action });
  assert.deepEqual(parts, [
    { tag: "span", id: "", cls: "selection-count", type: null, text: "0 Flächen", placeholder: null, aria: null, action: null },
    { tag: "input", id: "studioAreaName", cls: "", type: "text", text: "", placeholder: "Gebietsname", aria: "Name des neuen Gebiets", action: null },
    { tag: "input", id: "studioAreaColor", cls: "", type: "color", text: "", placeholder: null, aria: "Gebietsfarbe", action: null },
    button("btnGebCreate", "Gebiet anlegen", "primary"),
    { tag: "select", id: "studioTargetGroup", cls: "", type: null, text: [["", "Zielgebiet wählen…"]], placeholder: null, aria: "Zielgebiet", action: null },
    button("btnGebAddSel", "Hinzufügen"),
    button("btnGebRemoveSel", "Aus Gebiet lösen"),
    button("btnSelInv", "Umkehren"),
  ]);
  assert.equal(await barHidden(page), true);
  assert.equal(await page.getAttribute("#studioSelection", "aria-live"), "polite");
  assert.equal(await page.inputValue("#studioAreaColor"), await page.inputValue("#inpGebColor"), "the colour starts as the engine's");
  await checkClean(page);
});

test("count and inhabitants follow selCount and selectionStats", async () => {
  const page = await suite.open();
  const [de1, de2, de3] = await unitKeys(page, "D", 3);
  const [at] = await unitKeys(page, "A", 1);
  const cases = [
    [[de1], "one German unit"],
    [[de1, de2, de3], "three German units"],
    [[at], "an Austrian unit alone: no inhabitants"],
    [[de1, at], "German and Austrian: DE-Einw."],
  ];
  for (const [keys, what] of cases) {
    await select(page, keys);
    await settle(page);
    assert.equal(await barHidden(page), false, what);
    assert.equal(await barText(page), await wantedText(page), what);
  }
  assert.equal(await barText(page), await wantedText(page));
  assert.match(await barText(page), /^2 Flächen · [\d.,]+(\u00a0(Mio|Mrd)\.)? DE-Einw\.$/);
  await select(page, [at]);
  await settle(page);
  assert.equal(await barText(page), "1 Flächen", "the plural stays, no figure for 0");
  await select(page, []);
  await settle(page);
  assert.equal(await barHidden(page), true);

  // Thousands: 1234 postal-code units.
  await setField(page, "selBasis", "plz5");
  await page.waitForFunction(() => zelvoStudioBridge.units().length > 5000);
  const many = await page.evaluate(() => zelvoStudioBridge.units().slice(0, 1234).map((u) => u.key));
  await select(page, many);
  await settle(page);
  assert.match(await barText(page), /^1\.234 Flächen( · |$)/);
  assert.equal(await barText(page), await wantedText(page));
  await checkClean(page);
});

test("the name and colour fields write the engine's fields without events", async () => {
  const page = await suite.open();
  await page.evaluate(() => {
    window.__engineEvents = [];
    for (const id of ["inpGebName", "inpGebColor"]) for (const type of ["input", "change"]) document.getElementById(id).addEventListener(type, () => window.__engineEvents.push(id + ":" + type));
  });
  await select(page, await unitKeys(page, "D", 2));
  await settle(page);
  await page.fill("#studioAreaName", "Nord <b>&</b>");
  await setField(page, "studioAreaColor", "#aa3355");
  assert.deepEqual(await page.evaluate(() => [document.getElementById("inpGebName").value, document.getElementById("inpGebColor").value]), ["Nord <b>&</b>", "#aa3355"]);
  assert.deepEqual(await page.evaluate(() => window.__engineEvents), []);
  await checkClean(page);
});

/**
 * A snapshot's text with territory ids replaced by their list positions: a
 * territory made again after a restore gets a new id (ids are never given
 * twice), the work is the same.
 */
function byPosition(text) {
  const snap = JSON.parse(text);
  const pos = new Map(snap.state.gebiete.map((t, i) => [t.id, i + 1]));
  const key = (k) => (k.startsWith("G:") && pos.has(Number(k.slice(2))) ? "G:#" + pos.get(Number(k.slice(2))) : k);
  snap.state.gebiete = snap.state.gebiete.map((t) => ({ ...t, id: "#" + pos.get(t.id) }));
  snap.state.beschriftungPos = Object.fromEntries(Object.entries(snap.state.beschriftungPos).map(([k, v]) => [key(k), v]));
  snap.auswahl = snap.auswahl.map(key);
  return JSON.stringify(snap);
}

// Runs `viaBar` and, from the same snapshot, `viaEngine`; both must end in the same work and selection.
async function sameAsEngine(page, what, viaBar, viaEngine) {
  const start = await state(page);
  await viaBar();
  await settle(page);
  const bar = await state(page);
  assert.notEqual(bar, start, `${what} changes something`);
  await page.evaluate((s) => zelvoStudioBridge.restore(JSON.parse(s)), start);
  await settle(page);
  await viaEngine();
  await settle(page);
  assert.equal(byPosition(bar), byPosition(await state(page)), what);
  return JSON.parse(bar);
}

const rowClick = (page, i) => page.evaluate((i) => document.querySelectorAll("#gebListe .gitem")[i].click(), i);
const click = (page, selector) => page.evaluate((s) => document.querySelector(s).click(), selector);
const chooseTarget = (page, value) => setField(page, "studioTargetGroup", value);

test("the territory operations do what the engine's buttons do", async () => {
  const page = await suite.open();
  const keys = await unitKeys(page, "D", 6);
  await makeTerritory(page, [keys[0]], "Erstes");
  await makeTerritory(page, [keys[1], keys[2]], "Zweites");
  await settle(page);

  // Create: name and colour come from the bar; the name field then shows what the engine left in its own.
  await select(page, [keys[3], keys[4]]);
  await settle(page);
  await page.fill("#studioAreaName", "Neu");
  await setField(page, "studioAreaColor", "#11aa22");
  const created = await sameAsEngine(page, "Gebiet anlegen",
    () => click(page, '#studioSelection [data-action="btnGebCreate"]'),
    () => page.evaluate(() => {
      document.getElementById("inpGebName").value = "Neu";
      document.getElementById("inpGebColor").value = "#11aa22";
      document.getElementById("btnGebCreate").click();
    }));
  assert.equal(created.state.gebiete.length, 3);
  assert.equal(created.state.gebiete[2].name, "Neu");
  assert.equal(await page.inputValue("#studioAreaName"), await page.inputValue("#inpGebName"));
  assert.equal(await barHidden(page), true, "the engine cleared the selection");

  // Add to the second territory (position 1), by the target select.
  const extra = await page.evaluate((k) => zelvoStudioBridge.unitPlzs(k).length, keys[5]);
  await select(page, [keys[5]]);
  await settle(page);
  await chooseTarget(page, "1");
  const added = await sameAsEngine(page, "Hinzufügen",
    () => click(page, '#studioSelection [data-action="btnGebAddSel"]'),
    async () => {
      await rowClick(page, 1);
      await click(page, "#btnGebAddSel");
    });
  const second = created.state.gebiete[1];
  assert.equal(added.state.gebiete[1].plzs.length, second.plzs.length + extra);

  // Take the first territory's shape out of it.
  const first = added.state.gebiete[0];
  await select(page, ["G:" + first.id]);
  await settle(page);
  await chooseTarget(page, "0");
  await sameAsEngine(page, "Aus Gebiet lösen",
    () => click(page, '#studioSelection [data-action="btnGebRemoveSel"]'),
    async () => {
      await rowClick(page, 0);
      await click(page, "#btnGebRemoveSel");
    });

  // Invert.
  await select(page, [keys[3]]);
  await settle(page);
  await sameAsEngine(page, "Umkehren", () => click(page, '#studioSelection [data-action="btnSelInv"]'), () => click(page, "#btnSelInv"));
  await settle(page);
  assert.equal(await barText(page), await wantedText(page), "the bar follows 40 ms later");
  await checkClean(page);
});

test("Hinzufügen and Aus Gebiet lösen without a target, or with a target past the rows, open Gebiete instead", async () => {
  const page = await suite.open();
  const keys = await unitKeys(page, "D", 2);
  await makeTerritory(page, [keys[0]], "Eins");
  await select(page, [keys[1]]);
  await settle(page);
  const visible = () => page.evaluate(() => document.getElementById("panGebiete").classList.contains("studio-visible"));
  for (const action of ["btnGebAddSel", "btnGebRemoveSel"]) {
    await page.evaluate(() => document.getElementById("studio-karte").click());
    await settle(page);
    assert.equal(await visible(), false);
    const before = await state(page);
    await chooseTarget(page, "");
    await click(page, `#studioSelection [data-action="${action}"]`);
    await settle(page);
    assert.equal(await visible(), true, `${action}: the section Gebiete`);
    assert.equal(await page.evaluate(() => document.activeElement?.id), "studioTargetGroup");
    assert.equal(await state(page), before, `${action} without a target changes nothing`);

    // A second click leaves the sidebar open (the section is shown, not toggled).
    await click(page, `#studioSelection [data-action="${action}"]`);
    assert.equal(await visible(), true);

    // A position without a row.
    await page.evaluate(() => document.getElementById("studio-karte").click());
    await page.evaluate(() => {
      const s = document.getElementById("studioTargetGroup");
      s.append(new Option("weg", "5"));
      s.value = "5";
    });
    await click(page, `#studioSelection [data-action="${action}"]`);
    await settle(page);
    assert.equal(await visible(), true);
    assert.equal(await state(page), before, `${action} past the rows changes nothing`);
  }
  await checkClean(page);
});

// A client point where the unit's own path is the topmost element.
async function pointOf(page, key) {
  const p = await page.evaluate((key) => {
    const path = document.querySelector(`#map path[data-k="${CSS.escape(key)}"]`);
    const r = path.getBoundingClientRect();
    for (let i = 1; i < 24; i++) for (let j = 1; j < 24; j++) {
      const x = r.left + (r.width * ((i * 7) % 24)) / 24, y = r.top + (r.height * ((j * 11) % 24)) / 24;
      if (document.elementFromPoint(x, y) === path) return [x, y];
    }
    return null;
  }, key);
  assert.ok(p, `a visible point of ${key}`);
  return p;
}

/** `n` German units large enough on the screen to be clicked with room to spare. */
function clickableKeys(page, n) {
  return page.evaluate((n) => {
    const out = [];
    for (const p of document.querySelectorAll("#map path[data-k]")) {
      const r = p.getBoundingClientRect();
      if (r.width > 30 && r.height > 30 && r.top > 150 && r.bottom < 600 && p.getAttribute("data-k").startsWith("D")) out.push(p.getAttribute("data-k"));
    }
    return out.slice(0, n);
  }, n);
}

async function altClickOn(page, key) {
  const at = await pointOf(page, key);
  await page.keyboard.down("Alt");
  await page.mouse.click(...at);
  await page.keyboard.up("Alt");
  await settle(page);
}

test("a bridge call that fails shows in the notice line, and the selection stays", async () => {
  const page = await suite.open();
  const keys = await clickableKeys(page, 2);
  await select(page, keys);
  await page.evaluate(() => {
    window.zelvoStudioBridge = {
      ...window.zelvoStudioBridge,
      removeSelection() {
        throw new Error("Auswahl gesperrt");
      },
    };
  });
  await altClickOn(page, keys[0]);
  const notice = await page.evaluate(() => {
    const t = document.getElementById("toast");
    return { text: t.textContent, error: t.classList.contains("err"), shown: t.classList.contains("show") };
  });
  assert.deepEqual(notice, { text: "Kartenaktion fehlgeschlagen: Auswahl gesperrt", error: true, shown: true });
  const selected = await page.evaluate(() => [...document.querySelectorAll("#map path.sel")].map((p) => p.getAttribute("data-k")).sort());
  assert.deepEqual(selected, [...keys].sort());
  await checkClean(page);
});

test("Alt-click takes a unit out of the selection in every engine tool, and the engine never sees the click", async () => {
  const page = await suite.open();
  const keys = await clickableKeys(page, 4);
  await page.evaluate(() => {
    window.__clicks = 0;
    document.addEventListener("click", (e) => e.target.closest?.("#map") && window.__clicks++);
  });
  const selected = () => page.evaluate(() => [...document.querySelectorAll("#map path.sel")].map((p) => p.getAttribute("data-k")).sort());
  const altClick = (key) => altClickOn(page, key);
  for (const tool of ["btnToolPan", "btnToolSelect", "btnToolRect"]) {
    await page.evaluate((id) => document.getElementById(id).click(), tool);
    await select(page, keys.slice(0, 3));
    await altClick(keys[0]);
    assert.deepEqual(await selected(), keys.slice(1, 3).sort(), `${tool}: removed`);
    await altClick(keys[3]);
    assert.deepEqual(await selected(), keys.slice(1, 3).sort(), `${tool}: an unselected unit stays out`);
  }
  assert.equal(await page.evaluate(() => window.__clicks), 0, "no Alt-click went on past the map");

  // Without the bridge the click is still stopped and nothing changes.
  await page.evaluate(() => {
    window.__bridge = window.zelvoStudioBridge;
    window.zelvoStudioBridge = undefined;
  });
  await altClick(keys[1]);
  await page.evaluate(() => (window.zelvoStudioBridge = window.__bridge));
  assert.deepEqual(await selected(), keys.slice(1, 3).sort());
  assert.equal(await page.evaluate(() => window.__clicks), 0);

  // A plain click goes on to the engine as before.
  await page.evaluate(() => document.getElementById("btnToolSelect").click());
  await page.mouse.click(...(await pointOf(page, keys[3])));
  await settle(page);
  assert.deepEqual(await selected(), [keys[1], keys[2], keys[3]].sort());
  assert.equal(await page.evaluate(() => window.__clicks), 1);
  await checkClean(page);
});
