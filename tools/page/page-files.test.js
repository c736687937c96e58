import { test } from "node:test";
import assert from "node:assert/strict";
import { PAGE_FILES, missingSources } from "./page-files.js";

test("every missing source of a page file is named with its file, whichever kind it is", () => {
  const cases = [
    ["nothing missing", [], []],
    ["a copied file", ["src/page/changelog.json"], ["changelog.json: src/page/changelog.json"]],
    ["a later style sheet of a joined file", ["src/page/studio-search.css"], ["studio.css: src/page/studio-search.css"]],
    ["a bundled script", ["src/history/main.js"], ["studio-history.js: src/history/main.js"]],
    [
      "several, in page order",
      ["src/studio/main.js", "src/page/zelvo-logo.svg", "src/page/studio.css"],
      ["zelvo-logo.svg: src/page/zelvo-logo.svg", "studio.css: src/page/studio.css", "studio.js: src/studio/main.js"],
    ],
  ];
  for (const [label, gone, want] of cases) {
    assert.deepEqual(missingSources(PAGE_FILES, (s) => !gone.includes(s)), want, label);
  }
});
