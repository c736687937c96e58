import { test } from "node:test";
import assert from "node:assert/strict";
import { STATE_PLACEHOLDER, WATERMARK_PLACEHOLDER, templateProblem, viewerSource } from "./build-viewer-source.js";

const good = `<script>const a = ${STATE_PLACEHOLDER}; const b = ${WATERMARK_PLACEHOLDER};</script>`;

test("a template the host cannot bake into stops the build", () => {
  const cases = [
    [good, null],
    [good + "Größe · Zelvo", null],
    [good.replace(STATE_PLACEHOLDER, "null"), `lacks the placeholder ${STATE_PLACEHOLDER}`],
    [good.replace(WATERMARK_PLACEHOLDER, '""'), `lacks the placeholder ${WATERMARK_PLACEHOLDER}`],
    ["\uFEFF" + good, "starts with a byte-order mark"],
  ];
  for (const [text, want] of cases) assert.equal(templateProblem(Buffer.from(text, "utf8")), want, text);
  assert.equal(templateProblem(Buffer.concat([Buffer.from(good), Buffer.from([0xc3, 0x28])])), "is not valid UTF-8");
});

test("the source states the template's byte length, its literal one byte more", () => {
  const bytes = Buffer.from(good + "ü\r\n", "utf8");
  const src = viewerSource(bytes);
  assert.match(src, new RegExp(`kTemplate\\[${bytes.length + 1}\\]`));
  assert.match(src, new RegExp(`std::string_view\\(kTemplate, ${bytes.length}\\)`));
  // Non-ASCII bytes go out as octal escapes, the quotes escaped.
  assert.match(src, /\\303\\274\\015\\012/);
  assert.match(src, /\/\*__ZELVO_WM__\*\/ \\"\\"/);
});
