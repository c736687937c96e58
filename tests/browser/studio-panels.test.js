// The regrouped territory and site panels: blocks holding the engine's own
// controls, zoom/edit/remove buttons on every row of the three lists that
// end in the engine's buttons for that row, the questions before removing,
// and the map highlight of a clicked row.
import { before, after } from "node:test";
import assert from "node:assert/strict";
import { test, startSuite, checkClean, builtRaw } from "./harness.js";
import { clickId, setField, makeTerritory } from "./actions.js";
import { ICONS } from "../../src/studio/icons.js";

const raw = builtRaw();
let suite;
before(async () => (suite = await startSuite()));
after(() => suite?.close());

// German postal codes of the geodata, as a user types them.
const GERMAN = Object.keys(raw.plz).filter((k) => k[0] === "D").sort();
const CODE = GERMAN.map((k) => k.slice(1));

// ---- page helpers --------------------------------------------------------------
const state = (page) => page.evaluate(() => zelvoStudioBridge.capture().state);
const capture = (page) => page.evaluate(() => JSON.stringify(zelvoStudioBridge.capture()));
const viewBox = (page) => page.evaluate(() => document.getElementById("map").getAttribute("viewBox"));
const showSection = (page, key) => page.evaluate((key) => document.getElementById("studio-" + key).click(), key);

/** Three German units of the current base map. */
const someUnits = (page) => page.evaluate(() => zelvoStudioBridge.units().filter((u) => u.key.startsWith("D")).slice(0, 3).map((u) => u.key));

async function threeTerritories(page) {
  const keys = await someUnits(page);
  await makeTerritory(page, [keys[0]], "Nord", "#e05252");
  await makeTerritory(page, [keys[1]], "Mitte", "#3fb968");
  await makeTerritory(page, [keys[2]], "Süd", "#3d9be9");
  return keys;
}

async function addSite(page, plz, name, [lon, lat] = ["", ""]) {
  await page.evaluate(({ plz, name, lon, lat }) => {
    document.getElementById("soPlz").value = plz;
    document.getElementById("soName").value = name;
    document.getElementById("soLon").value = lon;
    document.getElementById("soLat").value = lat;
    document.getElementById("btnSoAdd").click();
  }, { plz, name, lon, lat });
}

/** Every row of a list: name, row title and its action buttons. */
const rowsOf = (page, list) =>
  page.evaluate((list) =>
    [...document.querySelectorAll(`#${list} > .gitem`)].map((r) => ({
      name: r.querySelector(".nm").textContent,
      title: r.title,
      cur: r.classList.contains("cur"),
      last: r.lastElementChild.className,
      buttons: [...r.querySelectorAll(".studio-row-actions > button")].map((b) => ({
        cls: b.className,
        type: b.type,
        title: b.title,
        aria: b.getAttribute("aria-label"),
        shapes: [...b.querySelector("svg.sicon").children].map((c) => c.tagName + (c.getAttribute("d") ?? "")),
      })),
    })),
  list);

const shapesOf = (name) => ICONS[name].map(([tag, attrs]) => tag + (attrs.d ?? ""));

/** The action button of a row, clicked as a script's click() sends it. */
const rowAction = (page, list, position, action) =>
  page.evaluate(({ list, position, action }) => document.querySelectorAll(`#${list} > .gitem`)[position].querySelector(".studio-row-" + action).click(), { list, position, action });

/** window.confirm answering `answer` (a promise of it when `later`), the questions kept in window.__asked. */
const answerQuestions = (page, answer, later = false) =>
  page.evaluate(({ answer, later }) => {
    window.__asked = [];
    window.confirm = (q) => {
      window.__asked.push(q);
      return later ? new Promise((r) => setTimeout(() => r(answer), 30)) : answer;
    };
  }, { answer, later });
const asked = (page) => page.evaluate(() => window.__asked);

/** The map elements that carry the highlight right now. */
const flashed = (page) =>
  page.evaluate(() => [...document.querySelectorAll("#map .studio-flash")].map((e) => (e.classList.contains("soSym") ? "S" + e.getAttribute("data-id") : e.getAttribute("data-k"))).sort());

// ---- blocks -----------------------------------------------------------------------

test("both panels are regrouped into blocks that hold the engine's own controls", async () => {
  const page = await suite.open();
  const blocks = await page.evaluate(() =>
    ["panGebiete", "panStandorte"].map((panel) => {
      const body = document.querySelector(`#${panel} > .panBody`);
      return [...body.children].map((b) => ({
        tag: b.tagName,
        cls: b.className,
        title: b.querySelector(":scope > h4 > .studio-block-title").textContent,
        count: b.querySelector(":scope > h4 > .studio-block-count").textContent,
        // each content: a row by the ids inside it, else its id or class and text
        contents: [...b.children].slice(1).map((c) =>
          c.classList.contains("row") ? [...c.querySelectorAll("[id]")].map((x) => x.id).join(" ") : c.id || `${c.className}: ${c.textContent}`,
        ),
      }));
    }),
  );
  assert.deepEqual(blocks[0], [
    {
      tag: "SECTION",
      cls: "studio-block studio-block-new",
      title: "Neues Gebiet anlegen",
      count: "",
      contents: ["studio-block-hint: Flächen auf der Karte auswählen, benennen, zusammenfassen.", "inpGebName inpGebColor", "btnGebCreate"],
    },
    {
      tag: "SECTION",
      cls: "studio-block studio-block-list is-empty",
      title: "Vorhandene Gebiete",
      count: "",
      contents: [
        "studio-empty: Noch keine Gebiete angelegt.",
        "gebListe",
        "btnGebZoom btnGebSelect btnGebEdit btnGebDelete",
        "studio-block-hint: Auswahl auf der Karte dem markierten Gebiet zuordnen:",
        "btnGebAddSel btnGebRemoveSel",
        "btnGebReset",
      ],
    },
  ]);
  assert.deepEqual(blocks[1], [
    {
      tag: "SECTION",
      cls: "studio-block studio-block-new",
      title: "Neuen Standort anlegen",
      count: "",
      contents: ["studio-block-hint: PLZ eingeben oder direkt auf der Karte platzieren.", "soPlz soName", "soLon soLat", "soRadius btnSoAdd", "btnSoKlick"],
    },
    {
      tag: "SECTION",
      cls: "studio-block studio-block-list is-empty",
      title: "Vorhandene Standorte",
      count: "",
      contents: ["soFilter soCount", "studio-empty: Noch keine Standorte angelegt.", "soListe", "btnSoZoom btnSoEdit btnSoDel btnSoDelAll", "soLabels soLegend"],
    },
    {
      tag: "SECTION",
      cls: "studio-block studio-block-list is-empty",
      title: "Gruppen",
      count: "",
      contents: ["studio-block-hint: Jede Gruppe hat ein eigenes Symbol und eine eigene Farbe.", "grpListe", "btnGrpAdd btnGrpEdit btnGrpDel"],
    },
  ]);
  const marks = await page.evaluate(() => {
    const $ = (id) => document.getElementById(id);
    return {
      legacy: [...document.querySelectorAll(".studio-legacy")].map((e) => e.id).filter((id) => /^(btnGeb|btnSo|btnGrp|soCount)/.test(id)).sort(),
      select: [$("btnGebSelect").textContent, $("btnGebSelect").classList.contains("grow")],
      addGroup: $("btnGrpAdd").textContent,
      leftovers: document.querySelectorAll("#panGebiete .sep, #panStandorte .sep, #panStandorte h4.mini").length,
    };
  });
  assert.deepEqual(marks, {
    legacy: ["btnGebDelete", "btnGebEdit", "btnGebZoom", "btnGrpDel", "btnGrpEdit", "btnSoDel", "btnSoEdit", "btnSoZoom", "soCount"],
    select: ["Flächen des markierten Gebiets auswählen", true],
    addGroup: "+ Neue Gruppe",
    leftovers: 0,
  });
  await checkClean(page);
});

test("empty blocks show their title and note; counts follow the lists", async () => {
  const page = await suite.open();
  await showSection(page, "gebiete");
  // What shows of the territories' list block, element by element.
  const shown = () =>
    page.evaluate(() => {
      const block = document.getElementById("gebListe").closest(".studio-block");
      return {
        empty: block.classList.contains("is-empty"),
        count: block.querySelector(".studio-block-count").textContent,
        pill: getComputedStyle(block.querySelector(".studio-block-count")).display !== "none",
        visible: [...block.children].filter((c) => getComputedStyle(c).display !== "none").map((c) => c.tagName.toLowerCase() + (c.id ? "#" + c.id : "." + c.className.split(" ")[0])),
      };
    });
  assert.deepEqual(await shown(), { empty: true, count: "", pill: false, visible: ["h4.", "p.studio-empty"] });

  // A territory made through the moved controls, as a user does it.
  const [key] = await someUnits(page);
  await page.evaluate((key) => zelvoStudioBridge.selectKeys([key], "replace"), key);
  await page.fill("#inpGebName", "Über die Blöcke");
  await page.click("#btnGebCreate");
  assert.deepEqual((await state(page)).gebiete.map((t) => t.name), ["Über die Blöcke"]);
  const one = await shown();
  assert.equal(one.empty, false);
  assert.equal(one.count, "1");
  assert.ok(one.visible.includes("div#gebListe") && !one.visible.includes("p.studio-empty"), JSON.stringify(one.visible));

  const keys = await someUnits(page);
  await makeTerritory(page, [keys[0]], "Zwei");
  await makeTerritory(page, [keys[1]], "Drei");
  assert.equal((await shown()).count, "3");
  await checkClean(page);
});

test("the site block keeps its filter when the filter matches nothing; the group block keeps its add button", async () => {
  const page = await suite.open();
  await showSection(page, "standorte");
  const look = () =>
    page.evaluate(() => {
      const visible = (id) => {
        for (let e = document.getElementById(id); e; e = e.parentElement) if (getComputedStyle(e).display === "none") return false;
        return true;
      };
      const block = (id) => document.getElementById(id).closest(".studio-block");
      return {
        filter: visible("soFilter"),
        sitesEmpty: block("soListe").classList.contains("is-empty"),
        note: visible("soListe") ? "list" : "note",
        sitesCount: block("soListe").querySelector(".studio-block-count").textContent,
        addGroup: visible("btnGrpAdd"),
      };
    });
  assert.deepEqual(await look(), { filter: false, sitesEmpty: true, note: "note", sitesCount: "", addGroup: true });
  await page.click("#btnGrpAdd");
  await addSite(page, CODE[0], "Erste");
  await addSite(page, CODE[1], "Zweite");
  assert.deepEqual(await look(), { filter: true, sitesEmpty: false, note: "list", sitesCount: "2", addGroup: true });
  await setField(page, "soFilter", "Zweite");
  assert.equal((await look()).sitesCount, "1", "the count follows the narrowed list");
  await setField(page, "soFilter", "nichts passt hierzu");
  assert.deepEqual(await look(), { filter: true, sitesEmpty: false, note: "list", sitesCount: "", addGroup: true });
  await setField(page, "soFilter", "");
  assert.equal((await look()).sitesCount, "2");
  await checkClean(page);
});

// ---- row buttons ------------------------------------------------------------------

test("every row of the three lists carries its buttons with icons and labels", async () => {
  const page = await suite.open();
  await threeTerritories(page);
  await page.evaluate(() => document.getElementById("btnGrpAdd").click());
  await addSite(page, CODE[0], "Filiale");
  await addSite(page, CODE[1], "");
  const button = (action, icon, title) => ({ cls: "studio-row-" + action, type: "button", title, aria: title, shapes: shapesOf(icon) });
  const expectRows = (noun, remove, names, { zoom = true } = {}) =>
    names.map(([nm, name]) => ({
      name: nm,
      title: `${name} – Klick: auf der Karte hervorheben`,
      last: "studio-row-actions",
      buttons: [
        ...(zoom ? [button("zoom", "zoom", `${noun} „${name}" auf der Karte heranzoomen`)] : []),
        button("edit", "edit", `${noun} „${name}" bearbeiten`),
        button("remove", "trash", `${noun} „${name}" ${remove}`),
      ],
    }));
  const strip = (rows) => rows.map(({ cur, ...r }) => r);
  assert.deepEqual(strip(await rowsOf(page, "gebListe")), expectRows("Gebiet", "auflösen", [["Nord", "Nord"], ["Mitte", "Mitte"], ["Süd", "Süd"]]));
  const sites = await rowsOf(page, "soListe");
  const siteNames = sites.map((r) => [r.name, r.name.trim() || "Standort"]);
  assert.deepEqual(strip(sites), expectRows("Standort", "löschen", siteNames));
  const groups = await rowsOf(page, "grpListe");
  assert.deepEqual(strip(groups), expectRows("Gruppe", "löschen", groups.map((r) => [r.name, r.name.trim() || "Gruppe"]), { zoom: false }));
  await checkClean(page);
});

test("a nameless row is named by its noun in its titles and its question", async () => {
  const page = await suite.open();
  // The engine names a new territory itself; a blank name can come with a project.
  const [key] = await someUnits(page);
  await makeTerritory(page, [key], "Weg");
  await page.evaluate(() => {
    const s = zelvoStudioBridge.capture();
    s.state.gebiete[0].name = "";
    zelvoStudioBridge.restore(s);
  });
  const [row] = await rowsOf(page, "gebListe");
  assert.equal(row.name, "");
  assert.equal(row.title, "Gebiet – Klick: auf der Karte hervorheben");
  assert.equal(row.buttons[2].title, 'Gebiet „Gebiet" auflösen');
  await answerQuestions(page, false);
  await rowAction(page, "gebListe", 0, "remove");
  assert.deepEqual(await asked(page), ['Gebiet „Gebiet" auflösen?\n\nDie Flächen bleiben auf der Karte, nur die Zusammenfassung wird entfernt.']);
  assert.equal((await state(page)).gebiete.length, 1);
  await checkClean(page);
});

test("territory row buttons do what the engine's buttons do for that row", async () => {
  const page = await suite.open();
  await showSection(page, "gebiete");
  await threeTerritories(page);
  const ids = (await state(page)).gebiete.map((t) => t.id);

  // Zoom: the same view as the row's click and the engine's zoom button.
  await page.evaluate(() => fitView());
  await rowAction(page, "gebListe", 1, "zoom");
  const viaRow = await viewBox(page);
  assert.deepEqual((await rowsOf(page, "gebListe")).map((r) => r.cur), [false, true, false], "the row became current");
  await page.evaluate(() => fitView());
  await page.evaluate(() => document.querySelectorAll("#gebListe > .gitem")[1].click());
  await clickId(page, "btnGebZoom");
  assert.equal(viaRow, await viewBox(page));

  // Edit: the unit dialog for that territory.
  await rowAction(page, "gebListe", 2, "edit");
  assert.deepEqual(await page.evaluate(() => [document.getElementById("dlgUnit").open, document.getElementById("duName").value]), [true, "Süd"]);
  await page.evaluate(() => document.getElementById("dlgUnit").close());

  // Remove, declined: nothing changes, not even the current row.
  await answerQuestions(page, false);
  const before = await capture(page);
  const curBefore = (await rowsOf(page, "gebListe")).map((r) => r.cur);
  await rowAction(page, "gebListe", 0, "remove");
  assert.deepEqual(await asked(page), ['Gebiet „Nord" auflösen?\n\nDie Flächen bleiben auf der Karte, nur die Zusammenfassung wird entfernt.']);
  assert.equal(await capture(page), before);
  assert.deepEqual((await rowsOf(page, "gebListe")).map((r) => r.cur), curBefore);

  // Remove, answered yes later (as the host's native question does).
  await answerQuestions(page, true, true);
  await rowAction(page, "gebListe", 0, "remove");
  await page.waitForFunction(() => zelvoStudioBridge.capture().state.gebiete.length === 2);
  assert.deepEqual((await state(page)).gebiete.map((t) => t.id), ids.slice(1));
  assert.equal(await page.evaluate(() => document.querySelectorAll('#map path[data-k^="G:"]').length), 2, "its shape went; the units stay");
  await checkClean(page);
});

test("site and group row buttons; questions only for groups with sites", async () => {
  const page = await suite.open();
  await showSection(page, "standorte");
  await page.evaluate(() => document.getElementById("btnGrpAdd").click());
  await addSite(page, CODE[0], "Erste");
  await addSite(page, CODE[50], "Zweite");
  await addSite(page, CODE[100], "Dritte");

  await page.evaluate(() => fitView());
  await rowAction(page, "soListe", 1, "zoom");
  const viaRow = await viewBox(page);
  await page.evaluate(() => fitView());
  await page.evaluate(() => document.querySelectorAll("#soListe > .gitem")[1].click());
  await clickId(page, "btnSoZoom");
  assert.equal(viaRow, await viewBox(page));

  await rowAction(page, "soListe", 2, "edit");
  assert.deepEqual(await page.evaluate(() => [document.getElementById("dlgSo").open, document.getElementById("dsName").value]), [true, "Dritte"]);
  await page.evaluate(() => document.getElementById("dlgSo").close());

  // A site goes without a question.
  await answerQuestions(page, false);
  await rowAction(page, "soListe", 0, "remove");
  assert.deepEqual(await asked(page), []);
  assert.deepEqual((await state(page)).orte.map((s) => s.name), ["Zweite", "Dritte"]);

  await rowAction(page, "grpListe", 0, "edit");
  const groupName = (await state(page)).gruppen[0].name;
  assert.deepEqual(await page.evaluate(() => [document.getElementById("dlgGrp").open, document.getElementById("dgName").value]), [true, groupName]);
  await page.evaluate(() => document.getElementById("dlgGrp").close());

  // Groups: plural with two sites, declined; singular with one; none without sites.
  await rowAction(page, "grpListe", 0, "remove");
  assert.deepEqual(await asked(page), [`Gruppe „${groupName}" mit 2 Standorten löschen?`]);
  assert.equal((await state(page)).gruppen.length, 1);
  await answerQuestions(page, false);
  await rowAction(page, "soListe", 0, "remove");
  await rowAction(page, "grpListe", 0, "remove");
  assert.deepEqual(await asked(page), [`Gruppe „${groupName}" mit 1 Standort löschen?`]);
  await answerQuestions(page, true);
  await rowAction(page, "grpListe", 0, "remove");
  await page.waitForFunction(() => zelvoStudioBridge.capture().state.gruppen.length === 0);
  assert.deepEqual((await state(page)).orte, [], "the group went with its site");

  await page.evaluate(() => document.getElementById("btnGrpAdd").click());
  await answerQuestions(page, false);
  await rowAction(page, "grpListe", 0, "remove");
  assert.deepEqual(await asked(page), [], "an empty group asks nothing");
  assert.equal((await state(page)).gruppen.length, 0);
  await checkClean(page);
});

test("a list rendered anew while the question is open: the asked-about item goes, never another", async () => {
  const page = await suite.open();
  await threeTerritories(page);
  // The question stays open while something else renders the list again.
  const askWhile = (page, change) =>
    page.evaluate((change) => {
      window.confirm = () =>
        new Promise((answer) =>
          setTimeout(() => {
            const s = zelvoStudioBridge.capture();
            if (change === "drop first") {
              s.state.gebiete.shift();
              zelvoStudioBridge.restore(s);
            } else document.querySelectorAll("#gebListe > .gitem")[2].click();
            answer(true);
            window.__answered = true;
          }, 20),
        );
    }, change);
  const names = async () => (await state(page)).gebiete.map((t) => t.name);

  await askWhile(page, "click another row");
  await rowAction(page, "gebListe", 0, "remove");
  await page.waitForFunction(() => zelvoStudioBridge.capture().state.gebiete.length === 2);
  assert.deepEqual(await names(), ["Mitte", "Süd"], "the same item still stood there");

  await askWhile(page, "drop first");
  await page.evaluate(() => (window.__answered = false));
  await rowAction(page, "gebListe", 0, "remove");
  // The row action goes on in the same task as the answer: once the answer
  // is given, whatever it removes is gone.
  await page.waitForFunction(() => window.__answered);
  assert.deepEqual(await names(), ["Süd"], "the asked-about item went meanwhile; Süd, now at its place, stays");
  await checkClean(page);
});

test("two questions open at once: each yes removes the item it named, found by its id", async () => {
  // The page always awaits confirm; here the answers come when the test gives them.
  const askLater = (page) =>
    page.evaluate(() => {
      window.__asked = [];
      window.__answers = [];
      window.confirm = (q) => new Promise((answer) => (window.__asked.push(q), window.__answers.push(answer)));
    });
  const answer = (page, i, yes) => page.evaluate(({ i, yes }) => window.__answers[i](yes), { i, yes });
  const names = async (page) => (await state(page)).gebiete.map((t) => `${t.name}#${t.id}`);

  for (const [what, given, answers, left] of [
    // Yes to the first and then to the second: the third stays.
    ["equal names", ["X", "X", "X"], [[0, true], [1, true]], ["X#3"]],
    ["distinct names", ["A", "B", "C"], [[0, true], [1, true]], ["C#3"]],
    // The answers in the other order: the second first, then the first.
    ["answered in turn backwards", ["A", "B", "C"], [[1, true], [0, true]], ["C#3"]],
    // A no leaves its item; the other yes still finds its own.
    ["a no and a yes", ["A", "B", "C"], [[0, false], [1, true]], ["A#1", "C#3"]],
  ]) {
    const page = await suite.open();
    const keys = await someUnits(page);
    for (let i = 0; i < 3; i++) await makeTerritory(page, [keys[i]], given[i]);
    await askLater(page);
    await rowAction(page, "gebListe", 0, "remove");
    await rowAction(page, "gebListe", 1, "remove");
    assert.equal((await asked(page)).length, 2, `${what}: both questions are open`);
    for (const [i, yes] of answers) {
      const before = (await state(page)).gebiete.length;
      await answer(page, i, yes);
      if (yes) await page.waitForFunction((n) => zelvoStudioBridge.capture().state.gebiete.length === n - 1, before);
    }
    assert.deepEqual(await names(page), left, what);
    await checkClean(page);
  }

  // The item went otherwise while its question was open: nothing else goes.
  const page = await suite.open();
  const keys = await someUnits(page);
  for (let i = 0; i < 3; i++) await makeTerritory(page, [keys[i]], ["A", "B", "C"][i]);
  await askLater(page);
  await rowAction(page, "gebListe", 1, "remove");
  await page.evaluate(() => {
    const s = zelvoStudioBridge.capture();
    s.state.gebiete.splice(1, 1);
    zelvoStudioBridge.restore(s);
  });
  await answer(page, 0, true);
  // The answer's action runs in the task that settles the promise; one more task and it is done.
  await page.evaluate(() => new Promise((r) => setTimeout(r, 0)));
  assert.deepEqual(await names(page), ["A#1", "C#3"]);
  await checkClean(page);
});

test("clicks and double clicks on row buttons stay with the buttons", async () => {
  const page = await suite.open();
  await threeTerritories(page);
  await page.evaluate(() => document.getElementById("btnGrpAdd").click());
  const reached = await page.evaluate(() => {
    const seen = [];
    for (const id of ["gebListe", "grpListe"]) {
      const list = document.getElementById(id);
      list.addEventListener("dblclick", (e) => seen.push(`${id} dblclick ${e.target.className}`));
      list.addEventListener("click", (e) => e.target.closest(".studio-row-actions") && seen.push(`${id} click`));
      for (const b of list.querySelectorAll(".studio-row-edit")) b.dispatchEvent(new MouseEvent("dblclick", { bubbles: true }));
    }
    return { seen, dialogs: ["dlgUnit", "dlgGrp"].filter((d) => document.getElementById(d).open) };
  });
  assert.deepEqual(reached, { seen: [], dialogs: [] });
  await rowAction(page, "gebListe", 0, "edit");
  assert.deepEqual(await page.evaluate(() => document.getElementById("dlgUnit").open), true);
  await checkClean(page);
});

// ---- rows rendered anew ----------------------------------------------------------------

test("rows the engine renders anew, and rows undo brings back, keep their buttons", async () => {
  const page = await suite.open();
  await threeTerritories(page);
  const allDecorated = (list) => page.evaluate((list) => [...document.querySelectorAll(`#${list} > .gitem`)].map((r) => r.querySelectorAll(".studio-row-actions").length), list);
  await page.evaluate(() => document.querySelectorAll("#gebListe > .gitem")[2].click());
  assert.deepEqual(await allDecorated("gebListe"), [1, 1, 1], "after a row click");

  await page.waitForFunction(() => zelvoStudioHistory.canUndo());
  await answerQuestions(page, true);
  await rowAction(page, "gebListe", 1, "remove");
  assert.deepEqual((await state(page)).gebiete.map((t) => t.name), ["Nord", "Süd"]);
  await page.waitForFunction(() => zelvoStudioHistory.canUndo());
  await page.evaluate(() => zelvoStudioHistory.undo());
  await page.waitForFunction(() => document.querySelectorAll("#gebListe > .gitem").length === 3);
  assert.deepEqual((await rowsOf(page, "gebListe")).map((r) => [r.name, r.buttons.length]), [["Nord", 3], ["Mitte", 3], ["Süd", 3]]);
  assert.equal(await page.evaluate(() => document.getElementById("gebListe").closest(".studio-block").querySelector(".studio-block-count").textContent), "3");

  // The brought-back row's buttons act on it.
  await page.evaluate(() => fitView());
  await rowAction(page, "gebListe", 1, "edit");
  assert.equal(await page.evaluate(() => document.getElementById("duName").value), "Mitte");
  await page.evaluate(() => document.getElementById("dlgUnit").close());

  // Sites: a filter renders the list anew.
  await page.evaluate(() => document.getElementById("btnGrpAdd").click());
  await addSite(page, CODE[0], "Alpha");
  await addSite(page, CODE[1], "Beta");
  await setField(page, "soFilter", "Beta");
  await setField(page, "soFilter", "");
  assert.deepEqual(await allDecorated("soListe"), [1, 1]);
  await checkClean(page);
});

// ---- highlights --------------------------------------------------------------------------

test("a row click highlights its territory on the map; another click moves it; dissolving takes it away", async () => {
  const page = await suite.open();
  await showSection(page, "gebiete");
  await threeTerritories(page);
  const ids = (await state(page)).gebiete.map((t) => t.id);
  await page.click("#gebListe > .gitem:nth-child(1) .nm");
  await page.waitForFunction((k) => document.querySelector(`#map path[data-k="${k}"]`)?.classList.contains("studio-flash"), "G:" + ids[0]);
  assert.deepEqual(await flashed(page), ["G:" + ids[0]]);
  await page.click("#gebListe > .gitem:nth-child(3) .nm");
  await page.waitForFunction((k) => document.querySelector(`#map path[data-k="${k}"]`)?.classList.contains("studio-flash"), "G:" + ids[2]);
  // The highlight ends 1700 ms after it was set.
  await page.waitForFunction(() => !document.querySelector("#map .studio-flash"), null, { timeout: 2500 });

  // A click on a row's own buttons brings no row highlight of its own; a zoom highlights 420 ms later.
  await page.evaluate(() => fitView());
  await page.click("#gebListe > .gitem:nth-child(2) .studio-row-zoom");
  await page.waitForFunction((k) => document.querySelector(`#map path[data-k="${k}"]`)?.classList.contains("studio-flash"), "G:" + ids[1]);

  // The area legend's click on a row brings the row's highlight too.
  await page.waitForFunction(() => !document.querySelector("#map .studio-flash"), null, { timeout: 2500 });
  await page.evaluate(() => document.querySelectorAll("#studioAreaLegend button")[2].click());
  await page.waitForFunction((k) => document.querySelector(`#map path[data-k="${k}"]`)?.classList.contains("studio-flash"), "G:" + ids[2]);

  await page.click("#gebListe > .gitem:nth-child(1) .nm");
  await page.waitForFunction((k) => document.querySelector(`#map path[data-k="${k}"]`)?.classList.contains("studio-flash"), "G:" + ids[0]);
  await answerQuestions(page, true);
  await page.click("#gebListe > .gitem:nth-child(1) .studio-row-remove");
  await page.waitForFunction(() => zelvoStudioBridge.capture().state.gebiete.length === 2);
  assert.equal(await page.evaluate((k) => document.querySelectorAll(`#map [data-k="${k}"]`).length, "G:" + ids[0]), 0, "the dissolved territory's highlight went with its shape");
  await checkClean(page);
});

test("site rows highlight their own symbol, also in a filtered list; group rows every site of the group", async () => {
  const page = await suite.open();
  await showSection(page, "standorte");
  await page.evaluate(() => document.getElementById("btnGrpAdd").click());
  await addSite(page, CODE[0], "Alpha");
  await addSite(page, "", "Beta frei", ["10.2", "51.1"]);
  await addSite(page, CODE[0], "Beta");
  await page.evaluate(() => document.getElementById("btnGrpAdd").click());
  await addSite(page, CODE[200], "Gamma");
  await addSite(page, CODE[300], "Beta zwei");
  const { orte, gruppen } = await state(page);
  assert.equal(gruppen.length, 2);
  const byName = Object.fromEntries(orte.map((s) => [s.name, s.id]));
  const waitFlash = (ids) => page.waitForFunction((want) => JSON.stringify([...document.querySelectorAll("#map .soSym.studio-flash")].map((e) => e.getAttribute("data-id")).sort()) === JSON.stringify(want), ids.map(String).sort(), { timeout: 1500 });
  const clear = () => page.evaluate(() => document.querySelectorAll("#map .studio-flash").forEach((e) => e.classList.remove("studio-flash")));

  await page.click("#soListe > .gitem:nth-child(4) .nm");
  await waitFlash([byName.Gamma]);
  await clear();

  // Narrowed to "Beta": a site without postal code first, then Beta, whose
  // code Alpha (filtered out) shares, then Beta zwei.
  await setField(page, "soFilter", "Beta");
  assert.deepEqual((await rowsOf(page, "soListe")).map((r) => r.name), ["Beta frei", "Beta", "Beta zwei"]);
  for (const [nth, name] of [[1, "Beta frei"], [2, "Beta"], [3, "Beta zwei"]]) {
    await page.click(`#soListe > .gitem:nth-child(${nth}) .nm`);
    await waitFlash([byName[name]]);
    await clear();
  }
  await setField(page, "soFilter", "");

  // The first group holds Alpha and both Betas, the second Gamma and Beta zwei (each added to the current group).
  const members = (g) => orte.filter((s) => s.g === gruppen[g].id).map((s) => s.id);
  await page.click("#grpListe > .gitem:nth-child(1) .nm");
  await waitFlash(members(0));
  await clear();
  await page.click("#grpListe > .gitem:nth-child(2) .nm");
  await waitFlash(members(1));
  await clear();

  // A zoom on a site row highlights that site after the zoom.
  await page.click("#soListe > .gitem:nth-child(5) .studio-row-zoom");
  await waitFlash([byName["Beta zwei"]]);
  await checkClean(page);
});

test("a filtered site list: rows of one postal code, and rows without one, highlight and zoom to their own site", async () => {
  const page = await suite.open();
  await showSection(page, "standorte");
  await page.evaluate(() => document.getElementById("btnGrpAdd").click());
  // Two sites of one postal code far apart (the second at coordinates), two
  // without postal code.
  await addSite(page, CODE[0], "Lager Nord");
  await addSite(page, "", "Messe frei", ["7.0", "50.9"]);
  await addSite(page, CODE[0], "Lager Süd", ["11.5", "48.1"]);
  await addSite(page, "", "Messe zwei", ["13.4", "52.5"]);
  const byName = Object.fromEntries((await state(page)).orte.map((s) => [s.name, s.id]));
  // Every highlight that starts, by site id, in order: a highlight sets the
  // class anew within one task, so each batch of changes counts a symbol once.
  await page.evaluate(() => {
    window.__flashes = [];
    new MutationObserver((records) => {
      const started = new Set(records.map((r) => r.target).filter((t) => t.classList?.contains("soSym") && t.classList.contains("studio-flash")));
      for (const t of started) window.__flashes.push(Number(t.getAttribute("data-id")));
    }).observe(document.getElementById("map"), { subtree: true, attributes: true, attributeFilter: ["class"] });
  });
  /** The highlights `act` brings: waits for `count` of them. */
  const flashesOf = async (act, count) => {
    await page.evaluate(() => (window.__flashes = []));
    await act();
    await page.waitForFunction((n) => window.__flashes.length >= n, count, { timeout: 2500 });
    return page.evaluate(() => window.__flashes);
  };
  // The site's symbol lies in the middle of the view after a zoom.
  const centred = (id) =>
    page.evaluate((id) => {
      const m = document.getElementById("map").getBoundingClientRect();
      const r = document.querySelector(`#map .soSym[data-id="${id}"]`).getBoundingClientRect();
      const [x, y] = [r.left + r.width / 2, r.top + r.height / 2];
      return Math.abs(x - (m.left + m.width / 2)) < m.width / 4 && Math.abs(y - (m.top + m.height / 2)) < m.height / 4;
    }, id);

  for (const [filter, rows] of [["Süd", ["Lager Süd"]], ["zwei", ["Messe zwei"]], ["Lager", ["Lager Nord", "Lager Süd"]], ["Messe", ["Messe frei", "Messe zwei"]]]) {
    await setField(page, "soFilter", filter);
    assert.deepEqual((await rowsOf(page, "soListe")).map((r) => r.name), rows, filter);
    for (let nth = 1; nth <= rows.length; nth++) {
      const id = byName[rows[nth - 1]];
      const click = await flashesOf(() => page.click(`#soListe > .gitem:nth-child(${nth}) .nm`), 1);
      assert.deepEqual(click, [id], `${filter}: a click on ${rows[nth - 1]}`);
      await page.evaluate(() => fitView());
      // The zoom's own row click highlights at once, the zoom 420 ms later.
      const zoom = await flashesOf(() => page.click(`#soListe > .gitem:nth-child(${nth}) .studio-row-zoom`), 2);
      assert.deepEqual(zoom, [id, id], `${filter}: the zoom of ${rows[nth - 1]}`);
      assert.equal(await centred(id), true, `${filter}: the view is on ${rows[nth - 1]}`);
    }
  }
  await checkClean(page);
});
