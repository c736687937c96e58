import { test } from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { fileURLToPath } from "node:url";
import { mkdtempSync, writeFileSync, readFileSync, utimesSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { makeFixtureRaw } from "../../tests/browser/fixture/make-raw.js";
import { inlineScripts } from "../assets/policy.js";

const script = fileURLToPath(new URL("./build-viewer.js", import.meta.url));
const build = (env) => spawnSync(process.execPath, [script], { env: { ...process.env, ...env }, encoding: "utf8" });

test("the viewer build writes the template once and again only when an input changed", (t) => {
  const dir = mkdtempSync(join(tmpdir(), "zelvo-viewer-"));
  t.after(() => rmSync(dir, { recursive: true, force: true }));
  const raw = join(dir, "raw.json");
  writeFileSync(raw, JSON.stringify(makeFixtureRaw()));
  const out = join(dir, "out", "viewer.html");
  const env = { ZELVO_RAW: raw, ZELVO_VIEWER_OUT: out };
  let r = build(env);
  assert.equal(r.status, 0, r.stderr);
  const text = readFileSync(out, "utf8");
  const [geodata, engine] = inlineScripts(text);
  assert.ok(geodata.startsWith('const RAW={"W":80000,'));
  assert.match(engine, /const ZELVO_BAKED = \/\*__ZELVO_STATE__\*\/ null;/);
  assert.ok(engine.trimEnd().endsWith("})();"), "the viewer-mode block closes the engine's script");

  r = build(env);
  assert.match(r.stdout, /up to date/);
  const later = new Date(Date.now() + 5000);
  utimesSync(raw, later, later);
  r = build(env);
  assert.doesNotMatch(r.stdout, /up to date/);
  assert.equal(r.status, 0, r.stderr);
});

test("an unusable geodata file stops the viewer build", (t) => {
  const dir = mkdtempSync(join(tmpdir(), "zelvo-viewer-"));
  t.after(() => rmSync(dir, { recursive: true, force: true }));
  const raw = join(dir, "raw.json");
  writeFileSync(raw, '{"W":1}');
  const r = build({ ZELVO_RAW: raw, ZELVO_VIEWER_OUT: join(dir, "viewer.html") });
  assert.notEqual(r.status, 0);
  assert.match(r.stderr, /viewer build: .*not a usable geodata set/);
});
