import { test } from "node:test";
import assert from "node:assert/strict";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { POLICY, POLICY_DIRECTIVES, amendedPolicy, inlineScripts, pagePolicy, scriptDigest } from "./policy.js";

test("inline scripts: texts between tags, in document order", () => {
  const cases = [
    // [html, expected texts]
    ["<script>\na()\n</script>", ["\na()\n"]],
    ["<script></script>", [""]],
    ['<script type="text/javascript">x</script>', ["x"]],
    ["<SCRIPT>x</SCRIPT>", ["x"]],
    ["<Script>x</script >", ["x"]],
    ["<script>x</script\n>", ["x"]],
    ["<script>a</script><p>mid</p><script>b</script>", ["a", "b"]],
    // files are not inline scripts, but other attributes ending in src are
    ['<script src="studio.js"></script><script>b</script>', ["b"]],
    ["<script defer src=x.js></script>", []],
    ["<script SRC = 'x.js'></script>", []],
    ['<script data-src="x">c</script>', ["c"]],
    // neither a longer tag name nor a look-alike end tag ends anything
    ["<scripts>no</scripts>", []],
    ["<script>if (a</scriptx) b()</script>", ["if (a</scriptx) b()"]],
    // an unterminated element is not a script the browser runs
    ["<script>never closed", []],
    // text in other scripts' strings is kept byte for byte
    ['<script>const s = "ü 🗺 \0";</script>', ['const s = "ü 🗺 \0";']],
    ["<script>\r\nx\r\n</script>", ["\r\nx\r\n"]],
  ];
  for (const [html, want] of cases) assert.deepEqual(inlineScripts(html), want, html);
});

test("script digest: SHA-256 in Base64 after CR LF became LF", () => {
  // SHA-256 of the empty text.
  assert.equal(scriptDigest(""), "'sha256-47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU='");
  assert.equal(scriptDigest("a\r\nb\r\n"), scriptDigest("a\nb\n"));
  assert.notEqual(scriptDigest("a\rb"), scriptDigest("a\nb"), "a lone CR stays");
  assert.notEqual(scriptDigest("ü"), scriptDigest("u"));
  for (const text of ["x", "ü 🗺", "\0", "a".repeat(100000)]) assert.equal(scriptDigest(text).length, 53);
});

test("policy: eleven directives; only script-src takes digests", () => {
  assert.equal(POLICY_DIRECTIVES.length, 11);
  assert.equal(POLICY, POLICY_DIRECTIVES.join("; "));
  assert.equal(amendedPolicy([]), POLICY);
  const amended = amendedPolicy(["'sha256-A'", "'sha256-B'"]);
  assert.match(amended, /; script-src 'self' 'unsafe-inline' 'sha256-A' 'sha256-B'; /);
  assert.match(amended, /; style-src 'self' 'unsafe-inline'; /);
  assert.equal(amended.match(/sha256-A/g).length, 1);
});

test("page policy: file digests in their fixed order, then the page's inline ones", () => {
  const dir = mkdtempSync(join(tmpdir(), "zelvo-policy-"));
  try {
    writeFileSync(join(dir, "index.html"), "<script>raw</script><script>engine</script>");
    writeFileSync(join(dir, "update-status.js"), "u");
    writeFileSync(join(dir, "studio.js"), "s");
    const digests = [scriptDigest("s"), scriptDigest("u"), scriptDigest("raw"), scriptDigest("engine")];
    assert.equal(pagePolicy(dir), amendedPolicy(digests));
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
});
