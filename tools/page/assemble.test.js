import { test } from "node:test";
import assert from "node:assert/strict";
import { assemblePage } from "./assemble.js";
import { inlineScripts } from "../assets/policy.js";
import { checkRaw } from "./check-raw.js";
import { rawOf, unitEntry } from "../../tests/fixtures/geodata.js";

const template = `<head><!--@file a.css--><link href="a.css"><!--@end--><!--@nofile zelvo-logo.svg--><link rel="icon" href="data:,"><!--@end--><!--@style--></head><body><div id="x"></div><!--@scripts--></body>`;
const parts = { template, style: "b{c:d}", rawText: '{"W":1}', engine: "(()=>{})();", present: [] };

test("the page has one style block and exactly two inline scripts, geodata first", () => {
  const html = assemblePage(parts);
  assert.deepEqual(inlineScripts(html), ['const RAW={"W":1};', "(()=>{})();"]);
  assert.equal(html.match(/<style>/g).length, 1);
  assert.ok(!html.includes("a.css"), "a missing file is not referenced");
  assert.ok(html.includes('href="data:,"'));
});

test("page files are referenced only when present, scripts in load order", () => {
  const html = assemblePage({ ...parts, present: ["a.css", "zelvo-logo.svg", "studio.js", "native-export.js"] });
  assert.ok(html.includes('<link href="a.css">'));
  assert.ok(!html.includes("data:,"));
  assert.ok(html.indexOf("native-export.js") < html.indexOf("studio.js"));
  assert.equal(inlineScripts(html).length, 2);
});

test("a pretty-printed geodata file is put on one line", () => {
  const html = assemblePage({ ...parts, rawText: '{\n  "W": 1\n}\n' });
  assert.equal(inlineScripts(html)[0], 'const RAW={"W":1};');
});

test("markup-like text in the engine's literals is escaped and keeps its value", () => {
  const engine = `globalThis.t=["<!--","</SCRIPT>",\`<!--x\`,/<!--/.test("a<!--")];`;
  const [, text] = inlineScripts(assemblePage({ ...parts, engine }));
  assert.doesNotMatch(text, /<!--|<\/script/i);
  const scope = {};
  new Function("globalThis", text)(scope);
  assert.deepEqual(scope.t, ["<!--", "</SCRIPT>", "<!--x", true]);
});

test("unsafe inputs stop the build", () => {
  const bad = [
    { rawText: '{"n":"</script><script>x()"}' },
    { template: template.replace('<div id="x">', '<div id="x" onclick="x()">') },
    { template: template.replace("<!--@scripts-->", "") },
    { template: template + "<script>x</script>" },
    { style: "</style><script>" },
  ];
  for (const b of bad) assert.throws(() => assemblePage({ ...parts, ...b }), JSON.stringify(b));
});

test("the geodata check names what is wrong", () => {
  const ok = rawOf({ D01067: unitEntry([[[0, 0], [0, 1], [1, 1]]], { pop: 1, area: 1.5, label: [1, 1], name: "x" }) }, { bl: ["a"], lk: ["b"] });
  assert.deepEqual(checkRaw(JSON.stringify(ok)), []);
  const cases = [
    ["{", /does not parse/],
    ["[]", /not a JSON object/],
    [JSON.stringify({ ...ok, plz: undefined }), /plz is missing/],
    [JSON.stringify({ ...ok, aqua: {} }), /aqua is object/],
    [JSON.stringify({ ...ok, plz: {} }), /no units/],
    [JSON.stringify({ ...ok, plz: { X1: ok.plz.D01067 } }), /not a postal key/],
    [JSON.stringify({ ...ok, plz: { D01067: ["x", 3, 0, 1, 1, [1, 1], ["A"], 1] } }), /state index/],
    [JSON.stringify({ ...ok, plz: { D01067: ["x", 0, 0, 1, 1, [1, 1], [], 1] } }), /rings/],
    [JSON.stringify({ ...ok, plz: { D01067: ["x", 0, 0] } }), /eight values/],
    [JSON.stringify({ ...ok, plz: { D01067: ["x", 0, 0, 1, 1, [1, 1], ["AA!A"], 1] } }), /ring 0 is not a readable/],
    [JSON.stringify({ ...ok, plz: { D01067: ["x", 0, 0, 1, 1, [1, 1], ["AAC"], 1] } }), /ring 0 is not a readable/],
    [JSON.stringify({ ...ok, plz: { D01067: ["x", 0, 0, 1, 1, [1, 1], ["AACA"], 1] } }), /ring 0 is not a readable/],
    [JSON.stringify({ ...ok, rivers: ["AA"] }), /rivers\[0\]/],
  ];
  for (const [text, re] of cases) assert.match(checkRaw(text).join("\n"), re, text.slice(0, 40));
});
