// With the real mouse and keyboard: a double click opens the unit dialog
// beside its unit or territory, which the map outlines and the dialog
// names; Ctrl+Shift+Z redoes as Ctrl+Y does; Enter in the selection bar's
// name field makes the territory.
import { before, after } from "node:test";
import assert from "node:assert/strict";
import { until } from "./steps.js";
import { test, startSuite, checkClean } from "./harness.js";
import { makeTerritory } from "./actions.js";

let suite;
before(async () => {
  suite = await startSuite();
});
after(() => suite?.close());

/**
 * A point on the map well inside the shape `key`: the shape is under the
 * pointer there and 6 px around it, away from the borders that a drawing
 * at a coarser detail moves a little.
 */
const pointOn = (page, key) =>
  page.evaluate((key) => {
    const path = document.querySelector(`#map path[data-k="${key}"]`);
    const r = path.getBoundingClientRect();
    const on = (x, y) => document.elementFromPoint(x, y) === path;
    for (let i = 1; i < 12; i++) {
      for (let j = 1; j < 12; j++) {
        const [x, y] = [r.left + (r.width * i) / 12, r.top + (r.height * j) / 12];
        if (on(x, y) && on(x - 6, y) && on(x + 6, y) && on(x, y - 6) && on(x, y + 6)) return [x, y];
      }
    }
    return null;
  }, key);

/** The open dialog's box, the item's box, the outline drawn and the name in the head. */
const dialogBeside = (page, key) =>
  page.evaluate((key) => {
    const box = (el) => {
      const r = el.getBoundingClientRect();
      return { left: r.left, top: r.top, right: r.right, bottom: r.bottom };
    };
    const dlg = document.getElementById("dlgUnit");
    const path = document.querySelector(`#map path[data-k="${key}"]`);
    const mark = document.querySelector("#map .unitMark");
    return {
      open: dlg.open,
      dialog: box(dlg),
      item: box(path),
      marked: !!mark && [...mark.querySelectorAll("path")].every((p) => p.getAttribute("d") === path.getAttribute("d")),
      markShown: !!mark && getComputedStyle(mark.querySelector(".line")).stroke !== "none",
      named: dlg.querySelector(".dhead .ditem")?.textContent ?? "",
      title: document.getElementById("dlgUnitTitle").textContent,
    };
  }, key);

const apart = (a, b) => a.right <= b.left || b.right <= a.left || a.bottom <= b.top || b.bottom <= a.top;

test("a double click opens the unit dialog beside its unit or territory, which it names and the map outlines until it closes", async () => {
  for (const [width, height] of [[1440, 920], [1100, 700], [900, 700]]) {
    const page = await suite.open({ width, height });
    await page.evaluate(() => setTool("select"));
    const units = await page.evaluate(() => zelvoStudioBridge.units().filter((u) => u.key.startsWith("D")).map((u) => [u.key, u.name]));
    // A unit in the middle of the country, one in the south-east for the territory.
    const [unitKey, unitName] = units.find(([k]) => k === "D36") ?? units[20];
    const other = units.find(([k]) => k === "D94") ?? units.at(-1);
    await makeTerritory(page, [other[0]], "Ostbayern");
    await page.evaluate(() => zelvoStudioBridge.selectKeys([], "replace"));
    for (const [key, title, name] of [[unitKey, "Fläche bearbeiten", unitName], ["G:1", "Gebiet bearbeiten", "Ostbayern"]]) {
      const at = await pointOn(page, key);
      assert.ok(at, `${width} px: ${key} under the pointer somewhere`);
      await page.mouse.dblclick(at[0], at[1]);
      await until(page, `the dialog of ${key}`, () => document.getElementById("dlgUnit").open);
      const seen = await dialogBeside(page, key);
      assert.equal(seen.title, title);
      assert.equal(seen.named, `„${name}“`, `${width} px: the dialog names ${key}`);
      assert.ok(seen.marked && seen.markShown, `${width} px: the map outlines ${key}`);
      assert.ok(apart(seen.dialog, seen.item), `${width} px: the dialog ${JSON.stringify(seen.dialog)} beside ${key} ${JSON.stringify(seen.item)}`);
      assert.ok(seen.dialog.left >= 0 && seen.dialog.top >= 0 && seen.dialog.right <= width && seen.dialog.bottom <= height, `${width} px: the dialog inside the window`);
      await page.keyboard.press("Escape");
      await until(page, "the dialog closed and the outline gone", () => !document.getElementById("dlgUnit").open && !document.querySelector("#map .unitMark"));
    }
    // Opened from the territory list, the dialog also stands beside its territory.
    await page.evaluate(() => {
      document.querySelector("#gebListe .gitem").click();
      document.getElementById("btnGebEdit").click();
    });
    await until(page, "the dialog from the list", () => document.getElementById("dlgUnit").open);
    const fromList = await dialogBeside(page, "G:1");
    assert.ok(fromList.marked && apart(fromList.dialog, fromList.item), `${width} px: from the list`);
    await page.keyboard.press("Escape");
    await until(page, "the outline gone", () => !document.querySelector("#map .unitMark"));
    await checkClean(page);
  }
});

const selection = (page) => page.evaluate(() => zelvoStudioBridge.capture().auswahl.length);

test("Ctrl+Z undoes; Ctrl+Shift+Z redoes, as Ctrl+Y does", async () => {
  const page = await suite.open();
  await page.evaluate(() => setTool("select"));
  const units = await page.evaluate(() => zelvoStudioBridge.units().filter((u) => u.key.startsWith("D")).slice(0, 60).map((u) => u.key));
  const ats = [];
  for (const key of units) {
    const at = await pointOn(page, key);
    if (at) ats.push(at);
    if (ats.length === 2) break;
  }
  // Two clicks on the map, each its own step of the history.
  for (const [i, at] of ats.entries()) {
    await page.mouse.click(at[0], at[1]);
    await until(page, `step ${i + 1} in the history`, (n) => zelvoStudioBridge.capture().auswahl.length === n && window.zelvoStudioHistory.canUndo(), i + 1);
    // The history makes a step of what stood still for a moment: the next click waits for it.
    await until(page, `step ${i + 1} recorded`, () => !document.getElementById("studio-undo").disabled);
  }
  // The pointer leaves the map alone while the keys are pressed.
  await page.mouse.move(5, 5);
  for (const [keys, want, what] of [
    ["Control+z", 1, "Ctrl+Z undoes the second click"],
    ["Control+Shift+Z", 2, "Ctrl+Shift+Z redoes it"],
    ["Control+z", 1, "Ctrl+Z again"],
    ["Control+y", 2, "Ctrl+Y redoes it too"],
    ["Control+z", 1, "and once more back"],
    ["Control+Shift+z", 2, "Ctrl+Shift with a lower-case z as well"],
  ]) {
    await page.keyboard.press(keys);
    await until(page, what, (n) => zelvoStudioBridge.capture().auswahl.length === n, want);
    assert.equal(await selection(page), want, what);
  }
  await checkClean(page);
});

test("Enter in the selection bar's name field makes the territory, as its button does", async () => {
  const page = await suite.open({ width: 1440, height: 920 });
  await page.evaluate(() => zelvoStudioBridge.selectKeys(zelvoStudioBridge.units().filter((u) => u.key.startsWith("D")).slice(0, 5).map((u) => u.key), "replace"));
  await until(page, "the selection bar", () => !document.getElementById("studioSelection").hidden);
  await page.click("#studioAreaName");
  await page.keyboard.type("Vertrieb Nord");
  await page.keyboard.press("Enter");
  await until(page, "the new territory", () => zelvoStudioBridge.capture().state.gebiete.length === 1);
  const made = await page.evaluate(() => zelvoStudioBridge.capture().state.gebiete.map((t) => [t.name, t.plzs.length > 0]));
  assert.deepEqual(made, [["Vertrieb Nord", true]]);
  await checkClean(page);
});
