import { test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync, spawnSync } from "node:child_process";
import { mkdirSync, mkdtempSync, rmSync, symlinkSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { brotliDecompressSync } from "node:zlib";
import { compress, pageKeys, readPage, tableSource } from "./build-asset-table.js";
import { scriptDigest } from "./policy.js";

const nativeSrc = join(dirname(fileURLToPath(import.meta.url)), "../../native/src");
const haveCompiler = spawnSync("g++", ["--version"]).status === 0;

function withPage(files, fn) {
  const dir = mkdtempSync(join(tmpdir(), "zelvo-page-"));
  try {
    for (const [name, text] of Object.entries(files)) {
      mkdirSync(dirname(join(dir, name)), { recursive: true });
      writeFileSync(join(dir, name), text);
    }
    return fn(dir);
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

test("keys: every file below the folder, with a leading slash, in byte order", () => {
  withPage({ "index.html": "", "b.css": "", "Z.js": "", "ä.txt": "", "sub/deep/x.json": "", "a b.svg": "" }, (dir) => {
    assert.deepEqual(pageKeys(dir), ["/Z.js", "/a b.svg", "/b.css", "/index.html", "/sub/deep/x.json", "/ä.txt"]);
  });
  assert.deepEqual(pageKeys("/nonexistent/zelvo-page"), []);
});

test("keys: a linked file counts as the file it names; linked folders and dangling links do not", () => {
  withPage({ "index.html": "x", "real/a.css": "y" }, (dir) => {
    symlinkSync(join(dir, "index.html"), join(dir, "start.html"));
    symlinkSync(join(dir, "real"), join(dir, "linked"));
    symlinkSync(join(dir, "missing.js"), join(dir, "dangling.js"));
    assert.deepEqual(pageKeys(dir), ["/index.html", "/real/a.css", "/start.html"]);
    assert.equal(readPage(dir).entries.find((e) => e.key === "/start.html").bytes.toString(), "x");
  });
});

test("digests: inline ones per HTML file, file ones in their fixed order", () => {
  const files = {
    "index.html": "<script>raw</script><script src=studio.js></script><script>engine</script>",
    "docs/help.html": "<script>help</script>",
    "studio.css": "<script>not html</script>",
    "update-status.js": "u\r\n",
    "studio-history.js": "h",
  };
  withPage(files, (dir) => {
    const page = readPage(dir);
    const byKey = Object.fromEntries(page.entries.map((e) => [e.key, e]));
    assert.deepEqual(byKey["/index.html"].inlineDigests, [scriptDigest("raw"), scriptDigest("engine")]);
    assert.deepEqual(byKey["/docs/help.html"].inlineDigests, [scriptDigest("help")]);
    assert.deepEqual(byKey["/studio.css"].inlineDigests, []);
    assert.deepEqual(page.fileDigests, [scriptDigest("h"), scriptDigest("u\n")]);
  });
});

test("compression round-trips text and binary bytes", () => {
  const cases = [
    ["/index.html", Buffer.from("<!DOCTYPE html>ü 🗺 \0".repeat(1000))],
    ["/logo.png", Buffer.from(Array.from({ length: 5000 }, (_, i) => (i * 131) & 255))],
    ["/empty.json", Buffer.alloc(0)],
  ];
  for (const [key, bytes] of cases) assert.deepEqual(brotliDecompressSync(compress(key, bytes)), bytes, key);
});

test("generated tables compile, empty or not", { skip: !haveCompiler && "g++ not found" }, () => {
  const pages = [
    {},
    { "studio.css": "body{}" },
    { "index.html": "<script>a</script>", "studio.js": "s", "sub/ä 🗺.txt": "x\0y" },
  ];
  for (const files of pages) {
    withPage(files, (dir) => {
      writeFileSync(join(dir, "table.cpp"), tableSource(readPage(dir)));
      execFileSync("g++", ["-std=c++20", "-fsyntax-only", "-I", nativeSrc, join(dir, "table.cpp")]);
    });
  }
});
