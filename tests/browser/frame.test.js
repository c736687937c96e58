// The page frame and its two designs: head and load order, the frame's
// structure and texts, the engine design of the inline block, the studio
// design of studio.css in light and dark, narrow windows, printing,
// reduced motion and the viewer's hiding rules.
import { before, after } from "node:test";
import assert from "node:assert/strict";
import { existsSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { test, startSuite, checkClean, pageDir } from "./harness.js";

let suite;
before(async () => (suite = await startSuite()));
after(() => suite?.close());

// The page refers to a later file (the version dialog's style sheet) only
// once the build has it.
const built = (name) => existsSync(join(pageDir, name));

/** The page's markup as served, before any script has touched it: `fn` reads it as `doc`. */
async function pristine(page, fn) {
  await page.evaluate(async () => {
    const html = await (await fetch("index.html")).text();
    window.__pristine = new DOMParser().parseFromString(html, "text/html");
  });
  return page.evaluate(`(${fn})(window.__pristine)`);
}

const rgb = (hex) => {
  const n = parseInt(hex.slice(1), 16);
  return `rgb(${n >> 16}, ${(n >> 8) & 255}, ${n & 255})`;
};

/** Computed style values: [selector, property] pairs, optional pseudo-element after "::". */
const computed = (page, pairs) =>
  page.evaluate(
    (pairs) =>
      pairs.map(([sel, prop]) => {
        const [base, pseudo] = sel.split("::");
        const el = document.querySelector(base);
        if (!el) return `missing ${base}`;
        const cs = getComputedStyle(el, pseudo ? "::" + pseudo : null);
        return prop.startsWith("--") ? cs.getPropertyValue(prop).trim().toLowerCase() : cs[prop];
      }),
    pairs,
  );

// ---- head and load order ------------------------------------------------

test("the head holds its elements in their order", async () => {
  const page = await suite.open();
  const head = await pristine(page, (doc) => ({
    doctype: doc.doctype?.name,
    lang: doc.documentElement.lang,
    items: [...doc.head.children].map((e) => [e.localName, e.getAttribute("charset") ?? e.getAttribute("name") ?? e.getAttribute("rel") ?? "", e.getAttribute("content") ?? e.getAttribute("type") ?? "", e.getAttribute("href") ?? (e.localName === "style" ? "" : e.textContent)]),
  }));
  assert.equal(head.doctype, "html");
  assert.equal(head.lang, "de");
  const want = [
    ["meta", "utf-8", "", ""],
    ["meta", "viewport", "width=device-width, initial-scale=1", ""],
    ["meta", "color-scheme", "light dark", ""],
    ["title", "", "", "Zelvo Studio – Vertriebskarten bearbeiten"],
    ["link", "icon", "image/svg+xml", "zelvo-logo.svg"],
    ["style", "", "", null],
    ["link", "stylesheet", "", "studio.css"],
    ["link", "stylesheet", "", "update-status.css"],
  ].filter(([tag, , , href]) => !(tag === "link" && href.endsWith(".css")) || built(href));
  const got = head.items;
  assert.equal(got.length, want.length, JSON.stringify(got));
  want.forEach((w, i) => {
    assert.equal(got[i][0], w[0], `head item ${i}`);
    if (w[0] !== "style") assert.deepEqual(got[i].slice(1), w.slice(1), `head item ${i}`);
  });
  await checkClean(page);
});

test("scripts stand last in the body, classic, in load order", async () => {
  const html = readFileSync(join(pageDir, "index.html"), "utf8");
  const tail = html.slice(html.indexOf("<script"));
  assert.match(tail.replace(/<script\b[^>]*>[\s\S]*?<\/script>\s*/g, ""), /^<\/body>\s*<\/html>\s*$/, "nothing but scripts after the first script");
  const tags = [...tail.matchAll(/<script\b([^>]*)>/g)].map((m) => m[1].trim());
  assert.equal(tags[0], "", "geodata inline");
  assert.equal(tags[1], "", "engine inline");
  assert.ok(tail.startsWith("<script>const RAW="), "geodata first");
  const files = tags.slice(2).map((t) => {
    assert.match(t, /^src="[\w.-]+"$/, "a plain classic script: no defer, async or type");
    return t.slice(5, -1);
  });
  const order = ["native-export.js", "update-status.js", "studio-history.js", "studio.js"];
  assert.deepEqual(files, order.filter(built));
});

// ---- frame --------------------------------------------------------------

test("the frame holds its parts in order, with the sidebar's texts", async () => {
  const page = await suite.open();
  const frame = await pristine(page, (doc) => {
    const ids = (el) => [...el.children].map((e) => e.id || e.localName + (e.className ? "." + e.className : ""));
    const rail = doc.getElementById("studioRail");
    const head = doc.getElementById("sbHead");
    const img = head.querySelector(".brand img");
    const foot = doc.getElementById("sbBody").lastElementChild;
    const attrs = (id, names) => names.map((n) => doc.getElementById(id).getAttribute(n));
    return {
      body: ids(doc.body).filter((x) => x !== "script"),
      rail: [rail.localName, rail.getAttribute("aria-label"), rail.children.length],
      sidebar: ids(doc.getElementById("sidebar")),
      head: ids(head),
      brand: [...head.querySelector(".brand").children].map((e) => e.localName + "." + e.className),
      img: img && [img.getAttribute("src"), img.getAttribute("alt"), img.getAttribute("width"), img.getAttribute("height")],
      wordmark: [head.querySelector(".wm").textContent, head.querySelector(".wm b")?.textContent],
      sub: head.querySelector(".sub").textContent,
      panels: ids(doc.getElementById("sbBody")).slice(0, -1),
      foot: [foot.className, [...foot.childNodes].filter((n) => n.nodeType === 3).map((n) => n.textContent)],
      main: ids(doc.getElementById("main")),
      mapwrap: ids(doc.getElementById("mapwrap")),
      placeholders: [
        attrs("studioMapControls", ["aria-label"]),
        attrs("studioSelection", ["hidden", "aria-live"]),
        attrs("studioTools", ["role", "aria-label"]),
        attrs("studioAreaLegend", ["aria-label"]),
      ],
      empty: ["studioRail", "studioMapControls", "studioSelection", "studioTools", "studioAreaLegend"].filter((id) => doc.getElementById(id).childNodes.length),
    };
  });
  assert.deepEqual(frame.body, ["studioRail", "sidebar", "main", "dlgUnit", "dlgSo", "dlgGrp", "toast"]);
  assert.deepEqual(frame.rail, ["nav", "Werkzeugbereiche", 0]);
  assert.deepEqual(frame.sidebar, ["sbHead", "sbBody"]);
  assert.deepEqual(frame.head, ["div.brand", "div.sub"]);
  assert.deepEqual(frame.brand, ["img.", "span.wm"]);
  assert.deepEqual(frame.img, ["zelvo-logo.svg", "", "30", "30"]);
  assert.deepEqual(frame.wordmark, ["Zelvo", "elv"]);
  assert.equal(frame.sub, "Builder · Studio-Oberfläche · D-A-CH");
  assert.deepEqual(frame.panels, ["panBasis", "panSel", "panGebiete", "panFarben", "panLabel", "panStandorte", "panLayer", "panImport", "panProjekt"]);
  assert.deepEqual(frame.foot, [
    "hint sbFoot",
    ["Zelvo Builder · Studio-Oberfläche", "Alle Karten- und Kundendaten bleiben lokal.", "Geodaten AT: © OpenStreetMap-Mitwirkende (ODbL) · CH/FL: © swisstopo", "AT-Metadaten: RTR-GmbH (Open Data)"],
  ]);
  assert.deepEqual(frame.main, ["toolbar", "mapwrap", "tablewrap", "statusbar"]);
  assert.deepEqual(frame.mapwrap, ["studioMapControls", "studioSelection", "studioTools", "studioAreaLegend", "wasserzeichen", "map", "zoomBtns", "selRect", "tooltip", "ovScale", "ovGrad", "ovCluster", "ovLegend"]);
  assert.deepEqual(frame.placeholders, [["Kartenbasis und Länder"], ["", "polite"], ["toolbar", "Kartenwerkzeuge"], ["Gebiete auf der Karte"]]);
  assert.deepEqual(frame.empty, [], "the shell's places are empty in the markup");
  await checkClean(page);
});

test("the body is one row that fills the window; main takes the rest", async () => {
  const page = await suite.open({ width: 1200, height: 800 });
  const box = await page.evaluate(() => {
    const r = (id) => document.getElementById(id).getBoundingClientRect().toJSON();
    const cs = getComputedStyle(document.body);
    return {
      body: [cs.display, cs.flexDirection, cs.overflow, document.body.getBoundingClientRect().height],
      sidebar: r("sidebar"), main: r("main"), toolbar: r("toolbar"), mapwrap: r("mapwrap"), statusbar: r("statusbar"),
      scroll: [document.documentElement.scrollHeight, document.documentElement.scrollWidth],
    };
  });
  assert.deepEqual(box.body, ["flex", "row", "hidden", 800]);
  assert.equal(Math.round(box.main.left), Math.round(box.sidebar.right), "main starts where the sidebar ends");
  assert.equal(Math.round(box.main.right), 1200);
  assert.equal(Math.round(box.sidebar.height), 800);
  assert.equal(Math.round(box.mapwrap.top), Math.round(box.toolbar.bottom));
  assert.equal(Math.round(box.statusbar.bottom), 800, "the status bar closes the window");
  assert.deepEqual(box.scroll, [800, 1200], "nothing scrolls the page as a whole");
  await checkClean(page);
});

// ---- engine design (inline block alone) ----------------------------------

/** Takes studio.css (and any other sheet) away, leaving the inline block. */
const engineOnly = (page) =>
  page.evaluate(() => {
    for (const l of document.querySelectorAll('link[rel="stylesheet"]')) l.disabled = true;
    document.body.classList.remove("studio-dark");
  });

test("engine design: blue-grey tokens and component sizes", async () => {
  const page = await suite.open();
  await engineOnly(page);
  const tokens = { "--bg": "#10171f", "--panel": "#182230", "--panel2": "#1f2c3d", "--line": "#2c3e54", "--txt": "#dce6f2", "--txt2": "#8fa4bd", "--acc": "#3d9be9", "--acc2": "#1f4e79", "--ok": "#3fb968", "--warn": "#e9a13d", "--danger": "#e05252" };
  const cases = [
    ...Object.entries(tokens).map(([t, v]) => [":root", t, v]),
    [":root", "colorScheme", "dark"],
    ["body", "fontSize", "13px"],
    ["body", "lineHeight", "18.85px"],
    ["#sidebar", "width", "322px"],
    ["#sidebar", "backgroundColor", rgb("#182230")],
    ["#sbHead .wm", "fontSize", "19px"],
    ["#sbHead .wm", "fontWeight", "800"],
    ["#sbHead .wm b", "color", rgb("#4ff0a3")],
    ["#sbHead .sub", "fontSize", "11px"],
    ["#panBasis", "borderTopLeftRadius", "8px"],
    ["#panBasis", "backgroundColor", rgb("#1f2c3d")],
    ["#btnSelAll", "borderTopLeftRadius", "6px"],
    ["#btnSelAll", "fontSize", "12px"],
    ["#btnGebCreate", "backgroundColor", rgb("#1f4e79")],
    ["#impTabKarte", "boxShadow", `${rgb("#3d9be9")} 0px 0px 0px 1px inset`],
    ["#selByPLZ", "backgroundColor", rgb("#121a24")],
    ["#impText", "fontSize", "11px"],
    ["#zoomBtns", "left", "12px"],
    ["#zoomBtns", "top", "12px"],
    ["#zin", "width", "32px"],
    ["#ovScale", "right", "12px"],
    ["#ovScale", "bottom", "12px"],
    ["#ovLegend", "top", "12px"],
    ["#wasserzeichen", "left", "12px"],
    ["#wasserzeichen", "backgroundColor", "rgba(16, 25, 36, 0.75)"],
    ["#mapwrap", "backgroundColor", rgb("#10171f")],
    [".pan[open] .chev", "transform", "matrix(0, 1, -1, 0, 0, 0)"],
  ];
  const got = await computed(page, cases.map(([s, p]) => [s, p]));
  cases.forEach(([sel, prop, want], i) => assert.equal(got[i], want, `${sel} ${prop}`));
  await checkClean(page);
});

test("stacking order of the layers over the map", async () => {
  const page = await suite.open();
  const layers = [
    ["#toast", 99], ["#toolbar", 32], ["#tooltip", 30], ["#selRect", 25], ["#wasserzeichen", 21], ["#zoomBtns", 20], ["#ovScale", 20], ["#ovLegend", 20], ["#unitTable th", 2],
    ["#studioRail", 31], ["#studioMapControls", 29], ["#studioSelection", 29], ["#studioTools", 29], ["#studioAreaLegend", 29],
  ];
  const got = await computed(page, layers.map(([s]) => [s, "zIndex"]));
  layers.forEach(([sel, z], i) => assert.equal(got[i], String(z), sel));
  // The shell's own layers, where it has built them.
  const extra = await computed(page, [["#studioCommands", "zIndex"], ["#studioLassoOverlay", "zIndex"]]);
  if (!extra[0].startsWith("missing")) assert.equal(extra[0], "40");
  if (!extra[1].startsWith("missing")) assert.equal(extra[1], "26");
  await checkClean(page);
});

test("the map's cursor follows the tool classes", async () => {
  const page = await suite.open();
  const classes = [["", "grab"], ["tool-select", "default"], ["tool-rect", "crosshair"], ["tool-standort", "copy"], ["panning", "grabbing"], ["tool-lasso", "crosshair"]];
  const got = await page.evaluate((classes) => {
    const map = document.getElementById("map");
    const keep = map.getAttribute("class");
    const out = classes.map(([cls]) => {
      map.setAttribute("class", cls);
      return getComputedStyle(map).cursor;
    });
    map.setAttribute("class", keep ?? "");
    return out;
  }, classes);
  assert.deepEqual(got, classes.map(([, cursor]) => cursor));
  await checkClean(page);
});

// A button under the pointer: a disabled one keeps its faded look, an active
// tool or tab keeps its active look.
for (const design of ["engine", "studio"]) {
  test(`${design} design: hover changes neither a disabled nor an active button`, async () => {
    const page = await suite.open();
    if (design === "engine") await engineOnly(page);
    await page.evaluate(() => {
      for (const id of ["tbFit", "btnSelAll"]) document.getElementById(id).classList.remove("studio-legacy");
      document.getElementById("tbFit").disabled = true;
      // An active button where the shell shows no panel: the tool bar.
      document.getElementById("btnSelAll").classList.add("active");
      document.getElementById("toolbar").prepend(document.getElementById("btnSelAll"));
    });
    const look = (id) => computed(page, ["borderTopColor", "backgroundColor", "color", "opacity", "boxShadow"].map((p) => ["#" + id, p]));
    for (const id of ["tbFit", "btnSelAll"]) {
      const before = await look(id);
      await page.hover("#" + id, { force: true });
      assert.deepEqual(await look(id), before, id);
      await page.mouse.move(0, 0);
    }
    assert.equal((await look("tbFit"))[3], "0.45", "disabled buttons fade");
    await checkClean(page);
  });
}

// ---- studio design --------------------------------------------------------

const STUDIO = {
  light: { colorScheme: "light", "--bg": "#f5f2fb", "--panel": "#fff", "--panel2": "#faf8ff", "--line": "#e2d9ef", "--txt": "#281e3d", "--txt2": "#746a85", "--acc": "#7137d0", "--acc2": "#eee5ff", "--ok": "#258365", "--warn": "#b77b1f", "--danger": "#c44454" },
  dark: { colorScheme: "dark", "--bg": "#171226", "--panel": "#241a36", "--panel2": "#2d2243", "--line": "#4f3b69", "--txt": "#f4edff", "--txt2": "#b8a8d0", "--acc": "#bd90ff", "--acc2": "#472e70", "--ok": "#258365", "--warn": "#b77b1f", "--danger": "#c44454" },
};
// [selector, property, light, dark]
const SURFACES = [
  ["body", "backgroundColor", "#f5f2fb", "#171226"],
  ["#sidebar", "backgroundColor", "#ffffff", "#241a36"],
  ["#toolbar", "backgroundColor", "#ffffff", "#241a36"],
  ["#statusbar", "backgroundColor", "#ffffff", "#241a36"],
  ["#studioRail", "backgroundColor", "#fbfaff", "#241a36"],
  ["#mapwrap", "backgroundColor", "#f2eefa", "#120d1e"],
  ["#btnSelAll", "backgroundColor", "#ffffff", "#2d2243"],
  ["#btnGebCreate", "backgroundColor", "#7032ca", "#7137d0"],
  ["#btnGebCreate", "borderTopColor", "#7032ca", "#8a4bff"],
  ["#impTabKarte", "backgroundColor", "#ede3ff", "#472e70"],
  ["#impTabKarte", "color", "#55229d", "#f4edff"],
  ["#selByPLZ", "backgroundColor", "#ffffff", "#2d2243"],
  ["#selByPLZ", "borderTopColor", "#e2d9ef", "#4f3b69"],
  ["#gebListe", "backgroundColor", "#fdfbff", "#2d2243"],
  ["#ovScale", "backgroundColor", "rgba(255, 255, 255, 0.94)", "#2d2243"],
  ["#zoomBtns", "backgroundColor", "rgba(255, 255, 255, 0.97)", "#2d2243"],
  ["#studioMapControls", "backgroundColor", "rgba(255, 255, 255, 0.97)", "#2d2243"],
  ["#sbHead .sub", "color", "#81758e", "#b8a8d0"],
  ["#sbHead .wm", "color", "#281e3d", "#f4edff"],
  ["#toast", "backgroundColor", "#382054", "#382054"],
];
const asColor = (v) => (v.startsWith("#") ? rgb(v) : v);

for (const theme of ["light", "dark"]) {
  test(`studio design, ${theme}: tokens and surfaces`, async () => {
    const page = await suite.open();
    await page.evaluate((dark) => document.body.classList.toggle("studio-dark", dark), theme === "dark");
    const tokenCases = Object.keys(STUDIO[theme]).map((t) => ["body", t]);
    const tokens = await computed(page, tokenCases);
    tokenCases.forEach(([, t], i) => assert.equal(tokens[i], STUDIO[theme][t], `${theme} ${t}`));
    const got = await computed(page, SURFACES.map(([s, p]) => [s, p]));
    SURFACES.forEach(([sel, prop, light, dark], i) => assert.equal(got[i], asColor(theme === "dark" ? dark : light), `${theme} ${sel} ${prop}`));
    await checkClean(page);
  });
}

test("studio design: sizes of the frame and the word mark", async () => {
  const page = await suite.open();
  const cases = [
    ["#studioRail", "width", "66px"],
    ["#sidebar", "width", "306px"],
    ["#sbHead", "paddingTop", "18px"],
    ["#sbHead .wm", "fontSize", "27px"],
    ["#sbHead .wm", "fontWeight", "260"],
    ["#sbHead .wm b", "fontWeight", "260"],
    ["#sbHead .wm b", "color", "rgba(0, 0, 0, 0)"],
    ["#sbHead .wm b", "webkitBackgroundClip", "text"],
    ["#btnSelAll", "borderTopLeftRadius", "9px"],
    ["#impTabKarte", "boxShadow", "none"],
    ["#toolbar", "minHeight", "55px"],
    ["#zoomBtns", "right", "14px"],
    ["#zoomBtns", "top", "15px"],
    ["#zin", "width", "34px"],
    // The scale bar keeps to the top, beside the zoom group: the foot of
    // the map belongs to the tool group and the selection bar.
    ["#ovScale", "top", "15px"],
    ["#ovScale", "right", "70px"],
    ["#studioMapControls", "left", "15px"],
    ["#studioTools", "bottom", "14px"],
    ["#studioSelection", "bottom", "78px"],
    ["#studioAreaLegend", "top", "196px"],
    ["#suche", "width", "300px"],
  ];
  const got = await computed(page, cases.map(([s, p]) => [s, p]));
  cases.forEach(([sel, prop, want], i) => assert.equal(got[i], want, `${sel} ${prop}`));
  await checkClean(page);
});

test("studio design: what the state classes show and hide", async () => {
  const page = await suite.open();
  const shown = await page.evaluate(() => {
    const $ = (id) => document.getElementById(id);
    const display = (el) => getComputedStyle(el).display;
    const out = {};
    // Panels show only while the shell marks them.
    for (const p of document.querySelectorAll(".pan")) p.classList.remove("studio-visible");
    out.unmarked = [...document.querySelectorAll(".pan")].filter((p) => display(p) !== "none").map((p) => p.id);
    $("panLayer").classList.add("studio-visible");
    out.marked = [...document.querySelectorAll(".pan")].filter((p) => display(p) !== "none").map((p) => p.id);
    $("panFarben").classList.add("studio-visible");
    $("panLabel").classList.add("studio-visible");
    const label = getComputedStyle($("panLabel"));
    out.stil = [label.borderTopWidth, label.marginTop, label.paddingTop];
    $("sidebar").classList.add("studio-collapsed");
    out.collapsed = display($("sidebar"));
    $("btnSelAll").classList.add("studio-legacy");
    $("btnSelAll").style.display = "inline-block";
    out.legacy = display($("btnSelAll"));
    $("studioSelection").replaceChildren(document.createElement("span"));
    $("studioSelection").hidden = true;
    out.selectionHidden = [display($("studioSelection")), getComputedStyle($("studioSelection")).visibility];
    $("studioSelection").hidden = false;
    out.selectionShown = display($("studioSelection"));
    $("studioAreaLegend").replaceChildren();
    out.emptyLegend = [display($("studioAreaLegend")), $("studioAreaLegend").getBoundingClientRect().height];
    return out;
  });
  assert.deepEqual(shown.unmarked, []);
  assert.deepEqual(shown.marked, ["panLayer"]);
  assert.deepEqual(shown.stil, ["1px", "18px", "13px"]);
  assert.equal(shown.collapsed, "none");
  assert.equal(shown.legacy, "none", "studio-legacy beats an inline display");
  // Out of sight, but in its place: the fitted map leaves it room.
  assert.deepEqual(shown.selectionHidden, ["flex", "hidden"]);
  assert.equal(shown.selectionShown, "flex");
  assert.deepEqual(shown.emptyLegend, ["none", 0]);
  await checkClean(page);
});

test("studio design: an empty block shows its note and hides its list and what follows", async () => {
  const page = await suite.open();
  const seen = await page.evaluate(() => {
    // A block as the territory panel builds it, with the site filter's row.
    const block = document.createElement("section");
    block.className = "studio-block studio-block-list";
    block.innerHTML = '<h4><span class="studio-block-title">T</span><span class="studio-block-count"></span></h4><p class="studio-empty">leer</p><div class="glist" id="fxList"><div class="gitem"><span class="nm">a</span></div></div><div class="row" id="fxAfter"><button type="button">x</button></div>';
    document.querySelector("#panStandorte .panBody").prepend(block);
    // The site filter's row stands before the note, as in the site list block.
    block.insertBefore(document.getElementById("soFilter").closest(".row"), block.querySelector(".studio-empty"));
    document.getElementById("panStandorte").classList.add("studio-visible");
    const d = (sel) => getComputedStyle(block.querySelector(sel)).display;
    const count = () => getComputedStyle(block.querySelector(".studio-block-count")).display;
    const full = [d(".studio-empty"), d("#fxList"), d("#fxAfter"), d(".row:has(#soFilter)"), count()];
    block.querySelector(".studio-block-count").textContent = "1";
    full.push(count());
    block.classList.add("is-empty");
    const empty = [d(".studio-empty"), d("#fxList"), d("#fxAfter"), d(".row:has(#soFilter)"), d("h4")];
    return { full, empty };
  });
  assert.deepEqual(seen.full, ["none", "block", "flex", "flex", "none", "block"]);
  assert.deepEqual(seen.empty, ["block", "none", "none", "none", "flex"]);
  await checkClean(page);
});

// ---- narrow windows -------------------------------------------------------

test("narrow windows: 880 px narrows the sidebar and hides the area legend", async () => {
  const page = await suite.open({ width: 880, height: 700 });
  const seen = await page.evaluate(() => {
    const $ = (id) => document.getElementById(id);
    $("studioAreaLegend").append(document.createElement("strong"));
    const legend = getComputedStyle($("studioAreaLegend")).display;
    const sel = getComputedStyle($("studioSelection"));
    return { sidebar: $("sidebar").getBoundingClientRect().width, legend, selBottom: sel.bottom, selMax: sel.maxWidth, rail: $("studioRail").getBoundingClientRect().width };
  });
  assert.deepEqual(seen, { sidebar: 260, legend: "none", selBottom: "72px", selMax: "calc(100% - 20px)", rail: 66 });
  await page.setViewportSize({ width: 1000, height: 700 });
  assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById("studioAreaLegend")).display), "block", "the legend returns above 900 px");
  await checkClean(page);
});

test("narrow windows: at 640 px the sidebar floats over a full-width map", async () => {
  const page = await suite.open({ width: 640, height: 700 });
  const seen = await page.evaluate(() => {
    const $ = (id) => document.getElementById(id);
    const r = (id) => $(id).getBoundingClientRect();
    const sb = getComputedStyle($("sidebar"));
    return {
      rail: r("studioRail").width,
      sidebar: [sb.position, r("sidebar").left, r("sidebar").top - r("mapwrap").top, r("sidebar").width, r("sidebar").bottom - r("mapwrap").bottom, sb.zIndex],
      underToolbar: r("sidebar").top >= r("toolbar").bottom,
      main: [r("main").left, r("main").width],
      mapwrap: r("mapwrap").width,
      suche: r("suche").width,
      tbInfo: getComputedStyle($("tbInfo")).display,
      tools: [getComputedStyle($("studioTools")).bottom, getComputedStyle($("studioSelection")).bottom, getComputedStyle($("studioMapControls")).top],
    };
  });
  assert.equal(seen.rail, 50);
  // Over the map area alone: under the tool bar, so that the search field
  // and its list stay above it, and above the status bar, which it leaves free.
  assert.deepEqual(seen.sidebar, ["absolute", 50, 0, 300, 0, "35"]);
  assert.equal(seen.underToolbar, true);
  assert.deepEqual(seen.main, [50, 590], "the map keeps the width beside the rail");
  assert.equal(seen.mapwrap, 590);
  assert.equal(seen.suche, 165);
  assert.equal(seen.tbInfo, "none");
  assert.deepEqual(seen.tools, ["7px", "65px", "8px"]);
  // A very narrow window: the sidebar leaves the rail free.
  await page.setViewportSize({ width: 320, height: 600 });
  assert.equal(await page.evaluate(() => document.getElementById("sidebar").getBoundingClientRect().width), 270);
  await checkClean(page);
});

test("narrow windows: the tools and the map controls stay inside the map area", async () => {
  const page = await suite.open();
  await page.evaluate(() => {
    // The tool group as the shell builds it, where it has not yet.
    const tools = document.getElementById("studioTools");
    if (tools.childElementCount) return;
    const icon = '<svg class="sicon" viewBox="0 0 24 24"><path d="M4 4h16v16H4z"/></svg>';
    tools.innerHTML = '<span class="studio-tool-label">Werkzeuge</span>' + ["Hand", "Auswahl", "Rechteck", "Lasso", "Standort"].map((t) => `<button type="button">${icon}<span>${t}</span></button>`).join("") + `<button type="button">${icon}</button><button type="button">${icon}</button>`;
  });
  for (const width of [1400, 1040, 901, 880, 760, 651, 640, 500, 360]) {
    await page.setViewportSize({ width, height: 700 });
    const box = await page.evaluate(() => {
      const r = (id) => document.getElementById(id).getBoundingClientRect();
      return { area: r("mapwrap"), tools: r("studioTools"), controls: r("studioMapControls"), zoom: r("zoomBtns") };
    });
    assert.ok(box.tools.left >= box.area.left && box.tools.right <= box.area.right, `${width}: tools ${box.tools.left}..${box.tools.right} in ${box.area.left}..${box.area.right}`);
    if (box.controls.width) assert.ok(box.controls.right < box.zoom.left, `${width}: map controls end before the zoom group`);
  }
  await checkClean(page);
});

// ---- printing -------------------------------------------------------------

for (const theme of ["light", "dark"]) test(`printing (${theme}) shows the map alone, on a landscape page without margins`, async () => {
  const page = await suite.open({ width: 1100, height: 780 });
  await page.evaluate((dark) => document.body.classList.toggle("studio-dark", dark), theme === "dark");
  const FLOATING = ["studioMapControls", "studioSelection", "studioTools", "studioAreaLegend"];
  // Each floating panel holds something and shows on screen first.
  const onScreen = await page.evaluate((ids) => {
    for (const id of ids) {
      const el = document.getElementById(id);
      el.hidden = false;
      if (!el.childElementCount) el.append(document.createElement("span"));
    }
    return ids.filter((id) => getComputedStyle(document.getElementById(id)).display !== "none");
  }, FLOATING);
  assert.deepEqual(onScreen, FLOATING);
  await page.emulateMedia({ media: "print" });
  const seen = await page.evaluate((floating) => {
    const hidden = ["sidebar", "toolbar", "statusbar", "zoomBtns", "toast", "studioRail", ...floating];
    const shown = hidden.filter((id) => document.getElementById(id) && getComputedStyle(document.getElementById(id)).display !== "none");
    const wrap = document.getElementById("mapwrap");
    // Whatever lies at any point of the page belongs to the map area.
    const outside = [];
    for (let x = 5; x < innerWidth; x += innerWidth / 7) {
      for (let y = 5; y < innerHeight; y += innerHeight / 7) {
        const hit = document.elementFromPoint(x, y);
        if (!hit || !wrap.contains(hit)) outside.push(`${Math.round(x)},${Math.round(y)}: ${hit?.id || hit?.localName}`);
      }
    }
    let pageRule = null;
    for (const sheet of document.styleSheets) {
      for (const rule of sheet.cssRules) {
        if (rule instanceof CSSMediaRule && rule.media.mediaText === "print") {
          for (const inner of rule.cssRules) if (inner instanceof CSSPageRule) pageRule = [inner.style.size, inner.style.margin];
        }
      }
    }
    const r = wrap.getBoundingClientRect();
    return { shown, outside, pageRule, body: getComputedStyle(document.body).display, wrap: [getComputedStyle(wrap).position, r.left, r.top, r.width, r.height] };
  }, FLOATING);
  assert.deepEqual(seen.shown, [], "bars and floating panels are hidden");
  assert.deepEqual(seen.outside, []);
  assert.deepEqual(seen.pageRule, ["landscape", "0px"]);
  assert.equal(seen.body, "block");
  assert.deepEqual(seen.wrap, ["fixed", 0, 0, 1100, 780]);
  const pdf = (await page.pdf({ preferCSSPageSize: true })).toString("latin1");
  const box = pdf.match(/\/MediaBox\s*\[\s*0\s+0\s+([\d.]+)\s+([\d.]+)\s*\]/);
  assert.ok(box && Number(box[1]) > Number(box[2]), `landscape page: ${box?.[0]}`);
  await checkClean(page);
});

// ---- reduced motion -------------------------------------------------------

async function motion(page) {
  return page.evaluate(() => {
    const map = document.getElementById("map");
    const area = map.querySelector("path[data-k]");
    area.classList.add("studio-flash");
    // A site symbol as the engine draws one.
    const ns = "http://www.w3.org/2000/svg";
    const sym = document.createElementNS(ns, "g");
    sym.setAttribute("class", "soSym studio-flash");
    sym.setAttribute("data-id", "fx");
    sym.append(document.createElementNS(ns, "path"));
    map.append(sym);
    const a = getComputedStyle(area);
    const s = getComputedStyle(sym.firstChild);
    const chev = getComputedStyle(document.querySelector(".pan .chev"));
    return { area: [a.animationName !== "none", a.animationDuration], site: [s.animationName !== "none", s.animationDuration], chev: chev.transitionDuration };
  });
}

test("the highlight animates 1.5 s; reduced motion cuts it and transitions to .01 s", async () => {
  const page = await suite.open();
  assert.deepEqual(await motion(page), { area: [true, "1.5s"], site: [true, "1.5s"], chev: "0.15s" });
  await checkClean(page);
  const calm = await suite.open();
  await calm.emulateMedia({ reducedMotion: "reduce" });
  assert.deepEqual(await motion(calm), { area: [true, "0.01s"], site: [true, "0.01s"], chev: "0.01s" });
  await checkClean(calm);
});

// ---- viewer ---------------------------------------------------------------

test("viewer mode hides the editing parts and every studio element", async () => {
  // The body carries `viewer` before the add-on scripts run, as in a
  // deliverable, so the shell and the history build nothing.
  const context = await suite.browser.newContext({ viewport: { width: 1300, height: 850 } });
  const viewer = await context.newPage();
  const problems = [];
  viewer.on("pageerror", (e) => problems.push(e.message));
  await viewer.addInitScript(() => {
    window.__violations = [];
    document.addEventListener("securitypolicyviolation", (e) => window.__violations.push(`${e.violatedDirective}: ${e.blockedURI}`));
    new MutationObserver((_, obs) => {
      if (document.body) {
        document.body.classList.add("viewer");
        obs.disconnect();
      }
    }).observe(document, { childList: true, subtree: true });
  });
  await viewer.goto(suite.server.url + "index.html");
  await viewer.waitForFunction(() => !!window.zelvoStudioBridge);
  const seen = await viewer.evaluate(() => {
    const display = (sel) => [...document.querySelectorAll(sel)].map((el) => getComputedStyle(el).display);
    const hiddenIds = ["tbTable", "tablewrap", "panSel", "panGebiete", "panFarben", "panLabel", "panImport", "btnGrpAdd", "btnGrpEdit", "btnGrpDel", "projEdit"];
    hiddenIds.push("studioRail", "studioMapControls", "studioSelection", "studioTools", "studioAreaLegend");
    const keptIds = ["sbHead", "panBasis", "basisInfo", "panStandorte", "grpListe", "soListe", "panLayer", "panProjekt", "btnPng", "btnSvg", "btnCsvGeb", "btnCsvSo", "btnPrint", "pngScale", "tbFit", "tbZoomSel", "suche", "map", "zoomBtns", "statusbar"];
    const sub = getComputedStyle(document.querySelector("#sbHead .sub"), "::after");
    const standorte = [...document.querySelector("#panStandorte .panBody").children];
    return {
      shownButHidden: hiddenIds.filter((id) => getComputedStyle(document.getElementById(id)).display !== "none"),
      hiddenButKept: keptIds.filter((id) => {
        for (let el = document.getElementById(id); el && el !== document.body; el = el.parentElement) if (getComputedStyle(el).display === "none") return true;
        return false;
      }),
      basisRows: display("#panBasis .row"),
      standorte: standorte.filter((el) => getComputedStyle(el).display !== "none").map((el) => el.id || el.className),
      sub: [sub.content, sub.color, getComputedStyle(document.body).getPropertyValue("--warn").trim()],
      rail: document.getElementById("studioRail").childElementCount,
    };
  });
  assert.deepEqual(seen.shownButHidden, []);
  assert.deepEqual(seen.hiddenButKept, []);
  assert.ok(seen.basisRows.length && seen.basisRows.every((d) => d === "none"));
  assert.deepEqual(seen.standorte, ["grpListe", "soListe"]);
  assert.equal(seen.sub[0], '" · Ansichtsmodus"');
  assert.equal(seen.sub[1], rgb(seen.sub[2]));
  assert.equal(seen.rail, 0, "the shell built nothing");
  const violations = await viewer.evaluate(() => window.__violations ?? []);
  await context.close();
  assert.deepEqual([...problems, ...violations], []);
});

// ---- logo -----------------------------------------------------------------

test("the logo: a 48-unit pin with its gradient, clipped grid and dot", async () => {
  const page = await suite.open();
  const logo = await page.evaluate(async () => {
    const text = await (await fetch("zelvo-logo.svg")).text();
    const svg = new DOMParser().parseFromString(text, "image/svg+xml").documentElement;
    // Measured in the page, so the drawing's geometry is the browser's own.
    const host = document.createElement("div");
    host.style.cssText = "position:fixed;left:0;top:0;width:48px;height:48px";
    host.append(document.importNode(svg, true));
    document.body.append(host);
    const live = host.firstElementChild;
    const grad = live.querySelector("linearGradient");
    const pin = live.querySelector(":scope > path");
    const b = pin.getBBox();
    const clipPath = live.querySelector("clipPath");
    const grid = live.querySelector("[clip-path]");
    const lines = (grid.querySelector("path")?.getAttribute("d") ?? "").match(/[VH]|M[\d.]+ [\d.]+/g);
    const dot = live.querySelector("circle");
    const img = document.querySelector("#sbHead .brand img");
    const out = {
      root: [live.getAttribute("viewBox"), live.getAttribute("width"), live.getAttribute("height"), live.getAttribute("fill"), live.getAttribute("role"), live.getAttribute("aria-label")],
      gradient: [grad.id, grad.getAttribute("gradientUnits"), ...["x1", "y1", "x2", "y2"].map((a) => grad.getAttribute(a)), ...[...grad.querySelectorAll("stop")].map((s) => s.getAttribute("stop-color"))],
      pin: [pin.getAttribute("fill"), Math.round(b.x * 10) / 10, Math.round(b.y * 10) / 10, Math.round((b.x + b.width) * 10) / 10, Math.round((b.y + b.height) * 10) / 10],
      inside: [[24, 18], [24, 43], [11, 18], [37, 18]].map(([x, y]) => pin.isPointInFill(new DOMPoint(x, y))),
      outside: [[14, 36], [34, 36], [24, 45]].map(([x, y]) => pin.isPointInFill(new DOMPoint(x, y))),
      clip: [clipPath.id, grid.getAttribute("clip-path"), clipPath.querySelector("path").getAttribute("d") === pin.getAttribute("d")],
      grid: [grid.getAttribute("stroke"), grid.getAttribute("stroke-width"), grid.getAttribute("opacity"), lines],
      dot: [dot.getAttribute("cx"), dot.getAttribute("cy"), dot.getAttribute("r"), dot.getAttribute("fill")],
      img: img ? [img.complete, img.naturalWidth, img.getBoundingClientRect().width] : null,
      icon: document.querySelector('link[rel="icon"]').getAttribute("href"),
    };
    host.remove();
    return out;
  });
  assert.deepEqual(logo.root, ["0 0 48 48", "48", "48", "none", "img", "Zelvo"]);
  assert.deepEqual(logo.gradient, ["zelvoF", "userSpaceOnUse", "8", "4", "40", "44", "#8a4bff", "#c8b5ff"]);
  // The head's circle spans 10..38 and reaches up to 4; the tip is at 44.
  assert.deepEqual(logo.pin, ["url(#zelvoF)", 10, 4, 38, 44]);
  assert.deepEqual(logo.inside, [true, true, true, true]);
  assert.deepEqual(logo.outside, [false, false, false]);
  assert.deepEqual(logo.clip, ["zelvoFPin", "url(#zelvoFPin)", true]);
  assert.deepEqual(logo.grid.slice(0, 3), ["#0b0416", "1.2", ".33"]);
  assert.deepEqual(logo.grid[3], ["M17 0", "V", "M24 0", "V", "M31 0", "V", "M0 12", "H", "M0 18", "H", "M0 25", "H"]);
  assert.deepEqual(logo.dot, ["24", "18", "3.4", "#0b0416"]);
  assert.deepEqual(logo.img, [true, 48, 30]);
  assert.equal(logo.icon, "zelvo-logo.svg");
  await checkClean(page);
});
