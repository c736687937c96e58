import { test } from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { fileURLToPath } from "node:url";
import { mkdtempSync, writeFileSync, readFileSync, utimesSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { makeFixtureRaw } from "../../tests/fixtures/geodata.js";
import { inlineScripts } from "../assets/policy.js";

// The builder page and the deliverable's template: each script, the setting
// that names its output, and the file it writes there.
const BUILDS = [
  { name: "page", script: "./build.js", outEnv: "ZELVO_PAGE_OUT", out: "page", file: "page/index.html" },
  { name: "viewer", script: "./build-viewer.js", outEnv: "ZELVO_VIEWER_OUT", out: "viewer.html", file: "viewer.html" },
];
const run = (b, env) =>
  spawnSync(process.execPath, [fileURLToPath(new URL(b.script, import.meta.url))], { env: { ...process.env, ...env }, encoding: "utf8" });

function tempDir(t) {
  const dir = mkdtempSync(join(tmpdir(), "zelvo-build-"));
  t.after(() => rmSync(dir, { recursive: true, force: true }));
  return dir;
}

test("each build writes its output once and again only when an input changed", (t) => {
  for (const b of BUILDS) {
    const dir = tempDir(t);
    const raw = join(dir, "raw.json");
    writeFileSync(raw, JSON.stringify(makeFixtureRaw()));
    const env = { ZELVO_RAW: raw, [b.outEnv]: join(dir, b.out) };
    let r = run(b, env);
    assert.equal(r.status, 0, r.stderr);
    const scripts = inlineScripts(readFileSync(join(dir, b.file), "utf8"));
    assert.equal(scripts.length, 2, b.name);
    assert.ok(scripts[0].startsWith('const RAW={"W":80000,'), b.name);
    r = run(b, env);
    assert.match(r.stdout, /up to date/, b.name);
    const later = new Date(Date.now() + 5000);
    utimesSync(raw, later, later);
    r = run(b, env);
    assert.equal(r.status, 0, r.stderr);
    assert.doesNotMatch(r.stdout, /up to date/, b.name);
  }
});

test("the viewer's engine script ends with the viewer-mode block and its state placeholder", (t) => {
  const dir = tempDir(t);
  const raw = join(dir, "raw.json");
  writeFileSync(raw, JSON.stringify(makeFixtureRaw()));
  const r = run(BUILDS[1], { ZELVO_RAW: raw, ZELVO_VIEWER_OUT: join(dir, "viewer.html") });
  assert.equal(r.status, 0, r.stderr);
  const [, engine] = inlineScripts(readFileSync(join(dir, "viewer.html"), "utf8"));
  assert.match(engine, /const ZELVO_BAKED = \/\*__ZELVO_STATE__\*\/ null;/);
  assert.ok(engine.trimEnd().endsWith("})();"), "the viewer-mode block closes the engine's script");
});

test("a broken or missing geodata file stops each build with a message", (t) => {
  const cases = [
    ['{"W":80000', /does not parse/],
    ['{"W":1}', /not a usable geodata set/],
    [JSON.stringify({ ...makeFixtureRaw(), cities: undefined }), /member cities is missing/],
    [null, /geodata file missing/],
  ];
  for (const b of BUILDS) {
    const dir = tempDir(t);
    for (const [text, re] of cases) {
      const raw = join(dir, text === null ? "missing.json" : "raw.json");
      if (text !== null) writeFileSync(raw, text);
      const r = run(b, { ZELVO_RAW: raw, [b.outEnv]: join(dir, b.out) });
      assert.equal(r.status, 1, `${b.name} ${text}`);
      assert.match(r.stderr, new RegExp(`${b.name} build: `), b.name);
      assert.match(r.stderr, re, `${b.name} ${text}`);
    }
  }
});
