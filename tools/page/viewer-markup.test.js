import { test } from "node:test";
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { viewerMarkup, viewerStyle, VIEWER_SUB, VIEWER_TIP, VIEWER_LOCAL } from "./viewer-markup.js";

const builder = readFileSync(new URL("../../src/page/index.html", import.meta.url), "utf8");
const parts = { icon: "data:image/svg+xml;base64,AAAA", logo: '<svg id="logoStandIn"></svg>' };
const ids = (html) => [...html.matchAll(/\sid="([^"]+)"/g)].map((m) => m[1]);

test("the builder page's markup in its viewer form: the listed differences and nothing else", () => {
  const html = viewerMarkup(builder, parts);
  const shell = ["studioRail", "studioMapControls", "studioSelection", "studioTools", "studioAreaLegend"];
  // Every id of the builder's markup but the shell's, in order; the logo sits in the sidebar head.
  const expected = ids(builder).filter((id) => !shell.includes(id)).flatMap((id) => (id === "sbHead" ? [id, "logoStandIn"] : [id]));
  assert.deepEqual(ids(html), expected);

  const head = html.slice(html.indexOf("<head>"), html.indexOf("</head>"));
  assert.match(head, /<meta name="color-scheme" content="dark">/);
  assert.match(head, /<title>Zelvo HTML – Deutschlandkarte<\/title>/);
  assert.ok(head.includes(`href="${parts.icon}"`));
  assert.ok(head.includes("<!--@style-->") && html.includes("<!--@scripts-->"), "the slots of the page assembly stay");
  assert.doesNotMatch(html, /studio\.css|update-status|zelvo-logo\.svg|<!--@file/);

  assert.ok(html.includes(`<div class="brand"><svg id="logoStandIn"></svg><span class="wm">`));
  assert.ok(html.includes(`<div class="sub">${VIEWER_SUB}</div>`));
  assert.ok(html.includes(`<div class="hint">${VIEWER_TIP}</div>`));
  assert.doesNotMatch(html, /Alt\+Klick/);
  const foot = html.match(/<div class="hint sbFoot">([^]*?)<\/div>/)[1].split("<br>");
  const builderFoot = builder.match(/<div class="hint sbFoot">([^]*?)<\/div>/)[1].split("<br>");
  assert.equal(foot.length, 4);
  assert.equal(foot[1], VIEWER_LOCAL);
  assert.deepEqual(foot.slice(2), builderFoot.slice(-2), "the attribution lines are the builder's");
  assert.match(html, /<div id="mapwrap">\n<div id="wasserzeichen"[^>]*><\/div>\n<svg id="map"/);
});

test("the zoom column keeps zin and zout only; boolean attributes stand bare", () => {
  const extra = builder.replace('<div id="zoomBtns">\n', '<div id="zoomBtns">\n<button type="button" id="zfit">⌂</button>\n');
  const html = viewerMarkup(extra, parts);
  const zoom = html.match(/<div id="zoomBtns">([\s\S]*?)<\/div>/)[1];
  assert.deepEqual(ids(zoom), ["zin", "zout"]);

  // [markup, expected]
  const cases = [
    ['<details class="pan" id="panX" open="">', '<details class="pan" id="panX" open>'],
    ['<option value="a" selected="selected">', '<option value="a" selected>'],
    ["<input type=checkbox checked='checked' id=q>", "<input type=checkbox checked id=q>"],
    ['<input type="checkbox" checked=checked>', '<input type="checkbox" checked>'],
  ];
  for (const [from, to] of cases) {
    const out = viewerMarkup(builder.replace("<div id=\"toast\"></div>", `<div id="toast"></div>${from}`), parts);
    assert.ok(out.includes(`<div id="toast"></div>${to}`), from);
  }
  assert.ok(viewerMarkup(builder, parts).includes("Dunkel (Standard)"), "texts stay as they are");
});

test("a builder markup without an expected piece stops the build", () => {
  // [what, change]
  const cases = [
    ["rail", (h) => h.replace(/<nav id="studioRail"[^>]*><\/nav>\n/, "")],
    ["rail", (h) => h.replace(/(<nav id="studioRail"[^>]*><\/nav>\n)/, "$1$1")],
    ["selection tip", (h) => h.replace("Tipp: Klick", "Klick")],
    ["footer", (h) => h.replace(/<div class="hint sbFoot">[^]*?<\/div>/, '<div class="hint sbFoot">nur eine Zeile</div>')],
    ["zoom buttons", (h) => h.replace(/<button type="button" id="zout"[^>]*>[^<]*<\/button>\n/, "")],
    ["placeholder studioTools", (h) => h.replace(/<div id="studioTools"[^>]*><\/div>\n/, "")],
    ["sidebar sub-line", (h) => h.replace('<div class="sub">', '<div class="subline">')],
  ];
  for (const [what, change] of cases) {
    const changed = change(builder);
    assert.notEqual(changed, builder, `${what}: the case changes the markup`);
    assert.throws(() => viewerMarkup(changed, parts), new RegExp(what.split(" ")[0]), what);
  }
  assert.throws(() => viewerMarkup(builder.replace('<div id="sbBody">', '<div id="sbBody"><div id="studioExtra">x</div>'), parts), /studioExtra/);
  const extra = viewerMarkup(builder.replace('<div id="sbBody">', '<div id="sbBody">\n<div id="studioExtra" hidden></div>'), parts);
  assert.equal(extra, viewerMarkup(builder, parts), "a further empty shell element goes too");
});

test("the style block loses the page rule of its print rules only", () => {
  const css = "a{b:c}\n@media print{@page{size:landscape;margin:0}#sidebar{display:none!important}}\nd{e:f}";
  assert.equal(viewerStyle(css), "a{b:c}\n@media print{#sidebar{display:none!important}}\nd{e:f}");
  assert.throws(() => viewerStyle("a{b:c}"), /@page/);
  const real = readFileSync(new URL("../../src/page/engine.css", import.meta.url), "utf8");
  const out = viewerStyle(real);
  assert.doesNotMatch(out, /@page/);
  assert.match(out, /@media print\{#sidebar/);
  assert.match(out, /body\.viewer #panSel/, "the viewer rules come with the builder's block");
});
