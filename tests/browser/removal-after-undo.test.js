// A removal question answered after undo has changed the lists: the yes
// reaches the item it named, or nothing. New items never take the id of an
// item that undo took back, so a late yes cannot reach them.
import { before, after } from "node:test";
import assert from "node:assert/strict";
import { test, startSuite, checkClean } from "./harness.js";
import { makeTerritory } from "./actions.js";

let suite;
before(async () => (suite = await startSuite()));
after(() => suite?.close());

const state = (page) => page.evaluate(() => zelvoStudioBridge.capture().state);
const idsOf = (items) => items.map((x) => `${x.name}#${x.id}`);

/** Runs `action` and waits until the history has recorded it as a step of its own. */
async function asOneStep(page, action) {
  await page.evaluate(() => {
    window.__stepDone = new Promise((done) => window.addEventListener("zelvo-history-change", done, { once: true }));
  });
  await action();
  await page.evaluate(() => window.__stepDone);
}

/** window.confirm from now on keeps its questions open until the test answers them. */
const askLater = (page) =>
  page.evaluate(() => {
    window.__asked = [];
    window.__answers = [];
    window.confirm = (q) => new Promise((answer) => (window.__asked.push(q), window.__answers.push(answer)));
  });

/** Answers the first open question and waits for the task that acts on the answer. */
const answerYes = (page) =>
  page.evaluate(async () => {
    window.__answers[0](true);
    await new Promise((done) => setTimeout(done, 0));
  });

const removeRow = (page, list, position) =>
  page.evaluate(({ list, position }) => document.querySelectorAll(`#${list} > .gitem`)[position].querySelector(".studio-row-remove").click(), { list, position });

const undo = (page) => asOneStep(page, () => page.evaluate(() => zelvoStudioHistory.undo()));

test("a territory made after undo took the asked one away is not dissolved by the late yes", async () => {
  const page = await suite.open();
  const keys = await page.evaluate(() => zelvoStudioBridge.units().filter((u) => u.key.startsWith("D")).slice(0, 4).map((u) => u.key));
  for (const [i, name] of ["A", "B", "C"].entries()) await asOneStep(page, () => makeTerritory(page, [keys[i]], name));
  await askLater(page);
  await removeRow(page, "gebListe", 2);
  await page.waitForFunction(() => window.__asked.length === 1);
  await undo(page);
  assert.deepEqual(idsOf((await state(page)).gebiete), ["A#1", "B#2"], "undo took C back");

  await asOneStep(page, () => makeTerritory(page, [keys[3]], "D"));
  const made = (await state(page)).gebiete.find((t) => t.name === "D");
  assert.notEqual(made.id, 3, "the new territory does not take the id of C, which undo took back");

  await answerYes(page);
  assert.deepEqual(idsOf((await state(page)).gebiete), ["A#1", "B#2", `D#${made.id}`], "C is gone already; the yes removes nothing");

  // Redo brings C back under its own id; a new yes to it removes C alone.
  await page.evaluate(() => zelvoStudioHistory.undo());
  await page.waitForFunction(() => zelvoStudioBridge.capture().state.gebiete.length === 2);
  await page.evaluate(() => zelvoStudioHistory.redo());
  await page.waitForFunction(() => zelvoStudioBridge.capture().state.gebiete.length === 3);
  await askLater(page);
  await removeRow(page, "gebListe", 2);
  await answerYes(page);
  await page.waitForFunction(() => zelvoStudioBridge.capture().state.gebiete.length === 2);
  assert.deepEqual(idsOf((await state(page)).gebiete), ["A#1", "B#2"]);
  await checkClean(page);
});

test("a group made after undo took the asked one away keeps itself and its site at the late yes", async () => {
  const page = await suite.open();
  const addGroup = () => page.evaluate(() => document.getElementById("btnGrpAdd").click());
  // A site goes into the current group, which a new group becomes.
  const addSite = (name) =>
    page.evaluate((name) => {
      document.getElementById("soPlz").value = "10115";
      document.getElementById("soName").value = name;
      document.getElementById("btnSoAdd").click();
    }, name);
  await asOneStep(page, addGroup);
  await asOneStep(page, addGroup);
  await asOneStep(page, () => addSite("Alt"));
  const [first, second] = (await state(page)).gruppen;
  // Only a group with sites is asked about.
  await askLater(page);
  await removeRow(page, "grpListe", 1);
  await page.waitForFunction(() => window.__asked.length === 1);
  await undo(page);
  await undo(page);
  assert.deepEqual(idsOf((await state(page)).gruppen), idsOf([first]), "undo took the second group and its site back");

  await asOneStep(page, addGroup);
  const group = (await state(page)).gruppen[1];
  assert.notEqual(group.id, second.id, "the new group does not take the id of the one undo took back");
  await asOneStep(page, () => addSite("Neu"));
  const site = (await state(page)).orte[0];
  assert.equal(site.g, group.id);

  await answerYes(page);
  const after = await state(page);
  assert.deepEqual(idsOf(after.gruppen), idsOf([first, group]), "the yes removes no group");
  assert.deepEqual(idsOf(after.orte), idsOf([site]), "the new group's site stays");
  await checkClean(page);
});
