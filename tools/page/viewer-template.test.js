import { test } from "node:test";
import assert from "node:assert/strict";
import { assembleViewer, STATE_PLACEHOLDER, WM_PLACEHOLDER } from "./viewer-template.js";
import { inlineScripts } from "../assets/policy.js";

const viewerMode = `const ZELVO_BAKED = ${STATE_PLACEHOLDER};\nconst ZELVO_WATERMARK = ${WM_PLACEHOLDER};\nglobalThis.seen = [ZELVO_BAKED, ZELVO_WATERMARK, globalThis.t];\n`;
const parts = {
  markup: `<!DOCTYPE html>\n<html lang="de">\n<head>\n<link rel="icon" href="data:image/svg+xml;base64,AA">\n<!--@style-->\n</head>\n<body>\n<div id="x"></div>\n<!--@scripts-->\n</body>\n</html>\n`,
  style: "a{b:c}\nd{e:f}",
  rawText: '{"W":1}',
  // A template literal across a line end, as the minifier writes "\n".
  engine: "(()=>{globalThis.t=`a\nb`})();\n",
  viewerMode,
};

test("the template: two scripts, the engine ending in the viewer-mode block, CR LF throughout", () => {
  const text = assembleViewer(parts);
  assert.equal(text.charCodeAt(0), "<".charCodeAt(0));
  assert.equal(text.replace(/\r\n/g, "").match(/[\r\n]/), null, "every line end is CR LF");
  assert.ok(text.endsWith("</html>\r\n"));
  const scripts = inlineScripts(text);
  assert.equal(scripts.length, 2);
  assert.equal(scripts[0], 'const RAW={"W":1};');
  assert.ok(scripts[1].startsWith("(()=>{") && scripts[1].endsWith("globalThis.t];"));
  assert.equal(text.split(STATE_PLACEHOLDER).length, 2);
  assert.equal(text.split(WM_PLACEHOLDER).length, 2);
  assert.match(text, /<style>a\{b:c\}\r\nd\{e:f\}<\/style>/);

  // The engine's code means the same with CR LF: the literal still holds "\n".
  const scope = {};
  new Function("globalThis", scripts[1])(scope);
  assert.deepEqual(scope.seen, [null, "", "a\nb"]);
});

test("a placeholder text anywhere else, or not once in the block, stops the build", () => {
  // [what, changed parts, message]
  const cases = [
    ["engine", { engine: `var s="/*__ZELVO_STATE__*/ null";` }, /engine holds/],
    ["geodata", { rawText: '{"W":"/*__ZELVO_WM__*/"}' }, /geodata holds/],
    ["markup", { markup: parts.markup.replace('<div id="x">', '<div id="x" title="/*__ZELVO_WM__*/ &quot;&quot;">') }, /markup holds/],
    ["style", { style: "/*__ZELVO_STATE__*/ a{b:c}" }, /style holds/],
    ["block without the state", { viewerMode: viewerMode.replace(STATE_PLACEHOLDER, "null") }, /exactly once/],
    ["block with two watermarks", { viewerMode: viewerMode + `const X = ${WM_PLACEHOLDER};` }, /exactly once/],
  ];
  for (const [what, change, message] of cases) assert.throws(() => assembleViewer({ ...parts, ...change }), message, what);
});

test("markup or style that links a file stops the build; data URLs and fragment references pass", () => {
  // [markup addition or style, throws]
  const cases = [
    ['<link rel="stylesheet" href="studio.css">', true],
    ['<img src="zelvo-logo.svg">', true],
    ["<!--@file studio.css--><!--@end-->", false],
    ['<img src="data:image/png;base64,AA">', false],
    ['<svg><path fill="url(#g)"/></svg>', false],
  ];
  for (const [add, throws] of cases) {
    const run = () => assembleViewer({ ...parts, markup: parts.markup.replace("<!--@scripts-->", add + "\n<!--@scripts-->") });
    if (throws) assert.throws(run, /links a file/, add);
    else assert.doesNotThrow(run, add);
  }
  assert.throws(() => assembleViewer({ ...parts, style: "a{background:url(bg.png)}" }), /links a file/);
  assert.throws(() => assembleViewer({ ...parts, style: '@import "x.css";' }), /links a file/);
});
