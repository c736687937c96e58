// The studio shell: rail and sections, theme, mirrored controls, area
// legend, table tabs, zoom group, icons, emoji removal and shortcuts,
// driven as a user would and checked against the engine's own controls.
import { before, after } from "node:test";
import assert from "node:assert/strict";
import { test, startSuite, checkClean, waitForPageTimers } from "./harness.js";

let suite;
before(async () => (suite = await startSuite()));
after(() => suite?.close());

const SECTIONS = [
  ["karte", "Karte", ["panBasis"]],
  ["auswahl", "Auswahl", ["panSel"]],
  ["gebiete", "Gebiete", ["panGebiete"]],
  ["standorte", "Standorte", ["panStandorte"]],
  ["stil", "Stil", ["panFarben", "panLabel"]],
  ["ebenen", "Ebenen", ["panLayer"]],
  ["daten", "Daten", ["panImport"]],
  ["export", "Export", ["panProjekt"]],
];
const PANELS = SECTIONS.flatMap(([, , p]) => p);

const frames = (page, n = 2) =>
  page.evaluate((n) => new Promise((r) => {
    const step = (i) => (i ? requestAnimationFrame(() => step(i - 1)) : r());
    step(n);
  }), n);

// What the sidebar shows: the visible and open panels, the collapsed flag
// and the rail button marked current.
const railState = (page) =>
  page.evaluate((ids) => ({
    visible: ids.filter((id) => document.getElementById(id).classList.contains("studio-visible")),
    open: ids.filter((id) => document.getElementById(id).open),
    collapsed: document.getElementById("sidebar").classList.contains("studio-collapsed"),
    current: [...document.querySelectorAll("#studioRail [aria-current]")].map((b) => b.id + "=" + b.getAttribute("aria-current")),
  }), PANELS);

test("the rail holds logo, eight sections, spacer and theme button; one section shows at a time", async () => {
  const page = await suite.open();
  const rail = await page.evaluate(() =>
    [...document.getElementById("studioRail").children].map((c) => ({
      tag: c.tagName, id: c.id, cls: c.className, title: c.title, type: c.getAttribute("type"),
      img: !!c.querySelector("img"), icon: !!c.querySelector(".rail-icon svg.sicon"), text: c.textContent,
    })));
  assert.equal(rail.length, 11);
  assert.deepEqual(rail[0], { tag: "DIV", id: "", cls: "studio-logo", title: "Zelvo Studio", type: null, img: rail[0].img, icon: false, text: "" });
  const brandImg = await page.evaluate(() => !!document.querySelector("#sbHead .brand img"));
  assert.equal(rail[0].img, brandImg, "the logo tile copies the brand image when there is one");
  SECTIONS.forEach(([key, label], i) => assert.deepEqual(rail[i + 1], { tag: "BUTTON", id: "studio-" + key, cls: "", title: label, type: "button", img: false, icon: true, text: label }));
  assert.equal(rail[9].cls, "rail-spacer");
  assert.deepEqual(rail[10], { tag: "BUTTON", id: "", cls: "", title: "Hell/Dunkel wechseln", type: "button", img: false, icon: true, text: "Ansicht" });

  // The page opens on "Karte" with the sidebar shown.
  assert.deepEqual(await railState(page), { visible: ["panBasis"], open: ["panBasis"], collapsed: false, current: ["studio-karte=page"] });

  await page.evaluate(() => {
    window.__resizes = 0;
    window.addEventListener("resize", () => window.__resizes++);
  });
  const click = async (key) => {
    await page.evaluate(() => (window.__resizes = 0));
    await page.click("#studio-" + key);
    await frames(page);
    assert.equal(await page.evaluate(() => window.__resizes), 1, `one resize after the click on ${key}`);
  };
  // Every other section, then back to the first.
  for (const [key, , panels] of [...SECTIONS.slice(1), SECTIONS[0]]) {
    await click(key);
    assert.deepEqual(await railState(page), { visible: panels, open: panels, collapsed: false, current: [`studio-${key}=page`] }, key);
  }
  // A second click on the current section folds the sidebar, a third brings it back.
  await click("karte");
  assert.deepEqual(await railState(page), { visible: [], open: [], collapsed: true, current: [] });
  await click("karte");
  assert.deepEqual(await railState(page), { visible: ["panBasis"], open: ["panBasis"], collapsed: false, current: ["studio-karte=page"] });
  // From folded, another section opens the sidebar on that section.
  await click("karte");
  await click("stil");
  assert.deepEqual(await railState(page), { visible: ["panFarben", "panLabel"], open: ["panFarben", "panLabel"], collapsed: false, current: ["studio-stil=page"] });
  await checkClean(page);
});

// ---- theme ---------------------------------------------------------------------------------

// A page whose storage holds the given entries before any script runs.
async function openWith(storage) {
  const context = await suite.browser.newContext({ viewport: { width: 1400, height: 900 } });
  await context.addInitScript((entries) => {
    if (sessionStorage.getItem("__seeded")) return;
    sessionStorage.setItem("__seeded", "1");
    for (const [k, v] of Object.entries(entries)) localStorage.setItem(k, v);
  }, storage);
  const page = await context.newPage();
  return track(page, context);
}

function track(page, context) {
  const problems = [];
  page.on("pageerror", (e) => problems.push(`page error: ${e.message}`));
  page.on("console", (m) => {
    if (m.type() === "error") problems.push(`console: ${m.text()}`);
  });
  page.problems = problems;
  page.closeAll = () => context.close();
  return page;
}

async function go(page) {
  await page.addInitScript(() => {
    window.__violations = [];
    document.addEventListener("securitypolicyviolation", (e) => window.__violations.push(`${e.violatedDirective}: ${e.blockedURI}`));
  });
  await page.goto(suite.server.url + "index.html");
  await page.waitForFunction(() => document.readyState === "complete");
}

const background = (page) => page.evaluate(() => document.getElementById("selBg").value);
const canUndo = (page) => page.evaluate(() => (window.zelvoStudioHistory ? window.zelvoStudioHistory.canUndo() : null));

test("a fresh light start draws on paper without an undo step; dark or saved work keep the background", async () => {
  const fresh = await suite.open();
  assert.equal(await background(fresh), "paper");
  assert.equal(await fresh.evaluate(() => document.body.classList.contains("studio-dark")), false);
  await waitForPageTimers(fresh, "the history's step delay");
  assert.equal(await canUndo(fresh), false, "the start's background is no undo step");
  // Saved work for the next case: the engine's own autosave of a white background.
  await fresh.evaluate(() => {
    const bg = document.getElementById("selBg");
    bg.value = "white";
    bg.dispatchEvent(new Event("change", { bubbles: true }));
  });
  await fresh.waitForFunction(() => /white/.test(localStorage.getItem("zelvo_html") || ""), null, { timeout: 10000 });
  const work = await fresh.evaluate(() => localStorage.getItem("zelvo_html"));
  await checkClean(fresh);

  for (const [name, storage, want, dark] of [
    ["dark stored", { zelvo_studio_theme: "dark" }, "dark", true],
    ["light stored", { zelvo_studio_theme: "light" }, "paper", false],
    ["other value", { zelvo_studio_theme: "blue" }, "paper", false],
    ["saved work", { zelvo_html: work }, "white", false],
    ["empty saved work", { zelvo_html: "" }, "paper", false],
  ]) {
    const page = await openWith(storage);
    await go(page);
    assert.equal(await background(page), want, name);
    assert.equal(await page.evaluate(() => document.body.classList.contains("studio-dark")), dark, name);
    await checkClean(page);
  }
});

test("the theme button flips the theme, stores it, sets the background, and survives a reload", async () => {
  const page = await openWith({});
  await go(page);
  const themeButton = "#studioRail > button:last-of-type";
  const look = () => page.evaluate(() => [document.body.classList.contains("studio-dark"), localStorage.getItem("zelvo_studio_theme"), document.getElementById("selBg").value]);
  assert.deepEqual(await look(), [false, null, "paper"]);
  await page.click(themeButton);
  assert.deepEqual(await look(), [true, "dark", "dark"]);
  await page.reload();
  await page.waitForFunction(() => document.readyState === "complete");
  assert.deepEqual((await look()).slice(0, 2), [true, "dark"], "dark after a reload");
  await page.click(themeButton);
  assert.deepEqual(await look(), [false, "light", "white"]);
  await page.reload();
  await page.waitForFunction(() => document.readyState === "complete");
  assert.equal((await look())[0], false, "light after a reload");
  await checkClean(page);
});

test("storage that throws leaves the shell working", async () => {
  const context = await suite.browser.newContext({ viewport: { width: 1400, height: 900 } });
  await context.addInitScript(() => {
    for (const name of ["getItem", "setItem", "removeItem"]) {
      Storage.prototype[name] = () => {
        throw new DOMException("blocked", "SecurityError");
      };
    }
  });
  const page = track(await context.newPage(), context);
  await go(page);
  assert.equal(await page.evaluate(() => document.getElementById("studioRail").children.length), 11);
  assert.equal(await background(page), "paper", "unreadable storage holds no saved work");
  await page.click("#studioRail > button:last-of-type");
  assert.equal(await page.evaluate(() => document.body.classList.contains("studio-dark")), true);
  assert.equal(await background(page), "dark");
  // The engine reports its own refused writes; the shell adds no error of its own.
  page.problems.splice(0, page.problems.length, ...page.problems.filter((p) => !/storage|SecurityError|blocked/i.test(p)));
  await checkClean(page);
});
