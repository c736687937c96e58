// The deliverable's template, build/viewer.html: opened unbaked and baked
// the way the host bakes it, from a state that the builder page hands to
// `export_deliverable` through a stand-in host bridge. A deliverable opens
// from any folder, so it is served without the builder's policy; every
// request but the document itself fails the test.
import { before, after } from "node:test";
import assert from "node:assert/strict";
import { createServer } from "node:http";
import { readFileSync, existsSync } from "node:fs";
import { join, resolve, dirname } from "node:path";
import { fileURLToPath } from "node:url";
import { test, startSuite, checkClean, pageDir } from "./harness.js";
import { clickId, setField, tick, makeTerritory } from "./actions.js";

const root = resolve(dirname(fileURLToPath(import.meta.url)), "../..");
const viewerFile = resolve(root, process.env.ZELVO_VIEWER || "build/viewer.html");
if (!existsSync(viewerFile)) throw new Error(`${viewerFile} missing: run make page`);
const template = readFileSync(viewerFile, "utf8");

const STATE_PLACEHOLDER = "/*__ZELVO_STATE__*/ null";
const WM_PLACEHOLDER = '/*__ZELVO_WM__*/ ""';
const count = (text, part) => text.split(part).length - 1;

/** What the host does: every placeholder replaced, state first, "</" escaped in both. */
function bake(stateJson, watermark) {
  const state = stateJson.split("</").join("<\\/");
  const literal = JSON.stringify(watermark).split("</").join("<\\/");
  return template.split(STATE_PLACEHOLDER).join(state).split(WM_PLACEHOLDER).join(literal);
}

// ---- documents on loopback, one path each ---------------------------------------
const docs = new Map();
let docServer;
let docBase;
let nextDoc = 0;
function serveDocs() {
  return new Promise((ok) => {
    docServer = createServer((req, res) => {
      const text = docs.get(new URL(req.url, "http://x").pathname);
      if (text === undefined) {
        res.writeHead(404).end();
        return;
      }
      res.writeHead(200, { "content-type": "text/html; charset=utf-8" }).end(text);
    });
    docServer.listen(0, "127.0.0.1", () => {
      docBase = `http://127.0.0.1:${docServer.address().port}`;
      ok();
    });
  });
}

let suite;
before(async () => {
  suite = await startSuite();
  await serveDocs();
});
after(async () => {
  await suite?.close();
  docServer?.close();
});

/** Opens a viewer document; page.finish() fails on page errors, outside requests and unexpected console errors. */
async function openViewer(text, { width = 1400, height = 900 } = {}) {
  const path = `/deliverable-${nextDoc++}.html`;
  docs.set(path, text);
  const url = docBase + path;
  const context = await suite.browser.newContext({ viewport: { width, height } });
  const page = await context.newPage();
  const problems = [];
  const errors = [];
  page.on("pageerror", (e) => problems.push(`page error: ${e.message}`));
  page.on("console", (m) => {
    if (m.type() === "error") errors.push(m.text());
  });
  await page.route("**/*", (route) => {
    const u = route.request().url();
    if (u === url) return route.continue();
    problems.push(`request outside the file: ${u}`);
    return route.abort();
  });
  await page.goto(url);
  await page.waitForFunction(() => window.ZELVO_VIEWER === true && !!window.zelvoStudioBridge, null, { timeout: 15000 });
  page.consoleErrors = errors;
  page.finish = async (expectedErrors = []) => {
    const unexpected = errors.filter((e) => !expectedErrors.some((re) => re.test(e)));
    await context.close();
    assert.deepEqual([...problems, ...unexpected.map((e) => `console error: ${e}`)], []);
  };
  return page;
}

/** The builder page with a stand-in host bridge that records what `export_deliverable` gets. */
async function openBuilderWithHost() {
  const context = await suite.browser.newContext({ viewport: { width: 1400, height: 900 } });
  await context.addInitScript(() => {
    window.__baked = [];
    window.zelvoHost = {
      invoke: async (command, args) => {
        if (command === "export_deliverable") {
          window.__baked.push(args.stateJson);
          return null;
        }
        return command === "app_version" ? "0.0.0" : null;
      },
    };
  });
  const page = await context.newPage();
  const problems = [];
  // The builder's own suites watch its console; here it only has to hand
  // over a baked object without an uncaught error or a policy violation.
  page.on("pageerror", (e) => problems.push(`page error: ${e.message}`));
  page.on("console", (m) => {
    if (/Content.Security.Policy|Refused to/i.test(m.text())) problems.push(`console ${m.type()}: ${m.text()}`);
  });
  await page.addInitScript(() => {
    window.__violations = [];
    document.addEventListener("securitypolicyviolation", (e) => window.__violations.push(`${e.violatedDirective}: ${e.blockedURI}`));
  });
  await page.goto(suite.server.url + "index.html");
  await page.waitForFunction(() => !!window.zelvoStudioBridge, null, { timeout: 15000 });
  page.problems = problems;
  page.closeAll = () => context.close();
  return page;
}

const TERRITORY = { name: 'Nord <b>Ost</b> & "Süd" </script>', colour: "#e05252" };
const SITE = { plz: "10115", name: "Berlin <i>Mitte</i>" };
const WATERMARK = 'Erstellt mit Zelvo Builder · <b>Kunde</b> & "Co" </script> · 05.03.2027';

/** A map state made in the builder, and the baked object's text its deliverable button sends. */
async function builderDeliverable() {
  const page = await openBuilderWithHost();
  const keys = await page.evaluate(() => zelvoStudioBridge.units().filter((u) => u.key.startsWith("D")).slice(0, 3).map((u) => u.key));
  await makeTerritory(page, keys, TERRITORY.name, TERRITORY.colour);
  await page.evaluate(({ plz, name }) => {
    document.getElementById("soPlz").value = plz;
    document.getElementById("soName").value = name;
    document.getElementById("btnSoAdd").click();
  }, SITE);
  await setField(page, "selBg", "white");
  await tick(page, "lyRivers");
  assert.notEqual(await page.evaluate(() => document.getElementById("builderRow").style.display), "none", "the host bridge offers the deliverable");
  await clickId(page, "btnDeliverable");
  await page.waitForFunction(() => window.__baked.length === 1);
  const [stateJson] = await page.evaluate(() => window.__baked);
  const state = await page.evaluate(() => JSON.stringify(zelvoStudioBridge.capture().state));
  await checkClean(page);
  return { stateJson, state };
}

let made;
const deliverable = async () => (made ??= await builderDeliverable());

// ---- the file ------------------------------------------------------------------------

test("the template file: CR LF throughout, no byte-order mark, each placeholder once, the builder's geodata", () => {
  const bytes = readFileSync(viewerFile);
  assert.notDeepEqual([...bytes.subarray(0, 3)], [0xef, 0xbb, 0xbf]);
  assert.equal((template.match(/(^|[^\r])\n/g) || []).length, 0, "no line ends in LF alone");
  assert.equal((template.match(/\r(?!\n)/g) || []).length, 0, "no CR alone");
  assert.ok(template.endsWith("\r\n"));
  assert.equal(count(template, STATE_PLACEHOLDER), 1);
  assert.equal(count(template, WM_PLACEHOLDER), 1);
  assert.equal(count(template, "__ZELVO_STATE__"), 1);
  assert.equal(count(template, "__ZELVO_WM__"), 1);
  assert.equal((template.match(/<script\b/g) || []).length, 2, "geodata and engine only");
  assert.doesNotMatch(template.slice(0, template.indexOf("<script>")), /\b(?:src|href)="(?!data:)/, "the markup links no file");

  const rawScript = (html) => html.slice(html.indexOf("<script>const RAW="), html.indexOf("</script>") + 9);
  const builder = join(pageDir, "index.html");
  if (existsSync(builder)) assert.ok(rawScript(template) === rawScript(readFileSync(builder, "utf8")), "the same geodata text as the builder page");

  const icon = template.match(/<link rel="icon" type="image\/svg\+xml" href="data:image\/svg\+xml;base64,([^"]+)">/);
  assert.ok(icon, "the icon is a data URL");
  const svg = Buffer.from(icon[1], "base64").toString("utf8");
  for (const part of ['id="zelvoF"', 'id="zelvoFPin"', "#4ff0a3", "#73d7ff", "#090b0a"]) assert.ok(svg.includes(part), part);
  assert.match(template, /<title>Zelvo HTML – Deutschlandkarte<\/title>/);
  assert.match(template, /<meta name="color-scheme" content="dark">/);
  assert.doesNotMatch(template, /@page/);
});

// ---- the unbaked template ---------------------------------------------------------

test("unbaked: viewer mode with the start state, no badge, the editing parts hidden", async () => {
  const page = await openViewer(template);
  const look = await page.evaluate(() => {
    const $ = (id) => document.getElementById(id);
    const wrap = $("mapwrap").getBoundingClientRect();
    return {
      viewer: document.body.classList.contains("viewer"),
      title: document.title,
      wm: "ZELVO_WM" in window,
      zoomTop: $("zoomBtns").getBoundingClientRect().top - wrap.top,
      sub: getComputedStyle(document.querySelector("#sbHead .sub"), "::after").content,
      mapwrap: [...$("mapwrap").children].slice(0, 3).map((e) => e.id),
      zoom: [...$("zoomBtns").children].map((e) => e.id),
      studio: document.querySelectorAll('[id^="studio"]').length,
      pan: $("btnToolPan").classList.contains("active"),
      storage: localStorage.length,
    };
  });
  assert.deepEqual(look, {
    viewer: true,
    title: "Zelvo Karte",
    wm: false,
    zoomTop: 12,
    sub: '" · Ansichtsmodus"',
    mapwrap: ["wasserzeichen", "map", "zoomBtns"],
    zoom: ["zin", "zout"],
    studio: 0,
    pan: true,
    storage: 0,
  });
  assert.equal(await page.isVisible("#wasserzeichen"), false);
  assert.equal(await page.locator("#map .units path").count() > 0, true, "the map is drawn");

  const hidden = ["tbTable", "tablewrap", "panSel", "panGebiete", "panFarben", "panLabel", "panImport", "selBasis", "ccD",
    "btnGrpAdd", "btnGrpEdit", "btnGrpDel", "soPlz", "btnSoAdd", "btnSoKlick", "soFilter", "btnSoEdit", "btnSoDelAll", "projEdit", "btnSave", "btnNeustart", "builderRow"];
  const shown = ["sbHead", "panBasis", "basisInfo", "panStandorte", "panLayer", "panProjekt", "tbFit", "tbZoomSel", "suche", "tbInfo", "zin", "zout", "statusbar", "ovScale"];
  const visible = (ids) => page.evaluate((ids) => ids.filter((id) => {
    // A closed panel hides its body; what counts here is what the viewer rules hide.
    for (const d of document.querySelectorAll("details")) d.open = true;
    return document.getElementById(id).checkVisibility();
  }), ids);
  assert.deepEqual(await visible(hidden), [], "hidden in the viewer");
  assert.deepEqual(await visible([...shown, "grpListe", "soListe", "lyAqua", "lyCityN", "btnPng", "btnSvg", "btnCsvGeb", "btnCsvSo", "btnPrint", "pngScale"]),
    [...shown, "grpListe", "soListe", "lyAqua", "lyCityN", "btnPng", "btnSvg", "btnCsvGeb", "btnCsvSo", "btnPrint", "pngScale"], "kept in the viewer");
  await page.finish();
});

test("unbaked: the kept controls work with real clicks, and a table export downloads by itself", async () => {
  const page = await openViewer(template);
  const viewBox = () => page.getAttribute("#map", "viewBox");
  const fitted = await viewBox();
  await page.click("#zin");
  assert.notEqual(await viewBox(), fitted);
  await page.click("#tbFit");
  assert.equal(await viewBox(), fitted);
  await page.fill("#suche", "10115");
  await page.press("#suche", "Enter");
  assert.notEqual(await viewBox(), fitted, "the Enter search zooms to what it found");
  assert.notEqual(await page.textContent("#selCount"), "0");

  await page.click("#panLayer > summary");
  await page.check("#lyRivers");
  assert.equal(await page.evaluate(() => getComputedStyle(document.querySelector("#map .rivers")).display), "inline");

  await page.click("#panProjekt > summary");
  const [download] = await Promise.all([page.waitForEvent("download"), page.click("#btnCsvGeb")]);
  assert.match(download.suggestedFilename(), /^Zelvo_.*\.csv$/);
  await page.finish();
});

// ---- baked -----------------------------------------------------------------------------

test("baked: the builder's state, the watermark as text above the moved zoom buttons", async () => {
  const { stateJson, state } = await deliverable();
  assert.equal(JSON.parse(stateJson).state !== undefined, true, "the baked object carries the state");
  const text = bake(stateJson, WATERMARK);
  assert.equal(count(text, "</script"), 2, "no script element closes early");
  const page = await openViewer(text);

  assert.equal(await page.evaluate(() => JSON.stringify(zelvoStudioBridge.capture().state)), state, "the map state is the builder's");
  const shown = await page.evaluate(() => {
    const $ = (id) => document.getElementById(id);
    const wrap = $("mapwrap").getBoundingClientRect();
    const badge = $("wasserzeichen").getBoundingClientRect();
    const zoom = $("zoomBtns").getBoundingClientRect();
    const terr = document.querySelector('#map path[data-k^="G:"]');
    return {
      wm: window.ZELVO_WM,
      badge: $("wasserzeichen").textContent,
      markup: $("wasserzeichen").children.length,
      badgeAt: [badge.left - wrap.left, badge.top - wrap.top],
      zoomTop: zoom.top - wrap.top,
      apart: badge.bottom <= zoom.top,
      fill: terr && getComputedStyle(terr).fill,
      sites: document.querySelectorAll("#map .soSym").length,
      siteRow: document.querySelector("#soListe .gitem .nm")?.textContent,
      bg: $("map").getAttribute("data-bg"),
      rivers: getComputedStyle(document.querySelector("#map .rivers")).display,
      pan: $("btnToolPan").classList.contains("active"),
    };
  });
  assert.deepEqual(shown, {
    wm: WATERMARK,
    badge: WATERMARK,
    markup: 0,
    badgeAt: [12, 12],
    zoomTop: 46,
    apart: true,
    fill: "rgb(224, 82, 82)",
    sites: 1,
    siteRow: SITE.name,
    bg: "white",
    rivers: "inline",
    pan: true,
  });
  assert.equal(await page.isVisible("#wasserzeichen"), true);

  // A print keeps the badge with the map and drops the zoom buttons.
  await page.emulateMedia({ media: "print" });
  assert.equal(await page.isVisible("#wasserzeichen"), true);
  assert.equal(await page.isVisible("#zoomBtns"), false);
  await page.finish();
});

test("baked: no edit dialog opens and nothing is saved; a reload shows the baked map again", async () => {
  const { stateJson, state } = await deliverable();
  const page = await openViewer(bake(stateJson, WATERMARK));
  await page.dblclick("#map .soSym");
  await page.evaluate(() => {
    const click = (sel) => document.querySelector(sel).click();
    click("#gebListe .gitem");
    click("#btnGebEdit");
    click("#grpListe .gitem");
    click("#btnGrpEdit");
    click("#soListe .gitem");
    click("#btnSoEdit");
  });
  assert.deepEqual(await page.evaluate(() => ["dlgUnit", "dlgSo", "dlgGrp"].filter((id) => document.getElementById(id).open)), []);

  // Layers, zoom and a selection: changes of the working state that would be saved in the builder.
  await page.click("#panLayer > summary");
  await page.check("#lyAqua");
  await page.click("#zin");
  await page.evaluate(() => zelvoStudioBridge.selectKeys(zelvoStudioBridge.units().slice(0, 2).map((u) => u.key), "replace"));
  // A fixed wait on purpose, past the autosave's delay: the viewer may write no entry.
  await page.waitForTimeout(700);
  await page.evaluate(() => window.dispatchEvent(new Event("pagehide")));
  assert.equal(await page.evaluate(() => localStorage.length), 0, "no autosave entry");

  await page.reload();
  await page.waitForFunction(() => window.ZELVO_VIEWER === true && !!window.zelvoStudioBridge);
  assert.equal(await page.evaluate(() => JSON.stringify(zelvoStudioBridge.capture().state)), state);
  assert.equal(await page.isChecked("#lyAqua"), false, "the baked layers again");
  await page.finish();
});

test("baked: a state the engine cannot apply is logged and the rest of the viewer mode still runs", async () => {
  // [what, baked object text, logged]
  const cases = [
    ["unusable state", JSON.stringify({ state: { basis: "plz9" } }), true],
    ["state of the wrong kind", JSON.stringify({ state: "Karte" }), true],
    ["no state member", JSON.stringify({ version: 1 }), false],
    ["null state", JSON.stringify({ state: null }), false],
  ];
  for (const [what, baked, logged] of cases) {
    const page = await openViewer(bake(baked, "Erstellt mit Zelvo Builder ·  · 01.01.2027"));
    const after = await page.evaluate(() => {
      const wrap = document.getElementById("mapwrap").getBoundingClientRect();
      return {
        pan: document.getElementById("btnToolPan").classList.contains("active"),
        badge: document.getElementById("wasserzeichen").textContent,
        zoomTop: document.getElementById("zoomBtns").getBoundingClientRect().top - wrap.top,
        units: document.querySelectorAll("#map .units path").length > 0,
        basis: zelvoStudioBridge.capture().state.basis,
      };
    });
    assert.deepEqual(after, { pan: true, badge: "Erstellt mit Zelvo Builder ·  · 01.01.2027", zoomTop: 46, units: true, basis: "plz2" }, what);
    assert.equal(page.consoleErrors.some((e) => e.startsWith("Baked state fehlerhaft")), logged, what);
    await page.finish(logged ? [/^Baked state fehlerhaft/] : []);
  }
});
