import { test } from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { fileURLToPath } from "node:url";
import { mkdtempSync, writeFileSync, readFileSync, utimesSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { makeFixtureRaw } from "../../tests/browser/fixture/make-raw.js";
import { inlineScripts } from "../assets/policy.js";

const script = fileURLToPath(new URL("./build.js", import.meta.url));
const build = (env) => spawnSync(process.execPath, [script], { env: { ...process.env, ...env }, encoding: "utf8" });

test("the page build writes the page once and again only when an input changed", (t) => {
  const dir = mkdtempSync(join(tmpdir(), "zelvo-page-"));
  t.after(() => rmSync(dir, { recursive: true, force: true }));
  const raw = join(dir, "raw.json");
  writeFileSync(raw, JSON.stringify(makeFixtureRaw()));
  const env = { ZELVO_RAW: raw, ZELVO_PAGE_OUT: join(dir, "page") };
  let r = build(env);
  assert.equal(r.status, 0, r.stderr);
  const html = readFileSync(join(dir, "page", "index.html"), "utf8");
  assert.equal(inlineScripts(html).length, 2);
  assert.ok(inlineScripts(html)[0].startsWith('const RAW={"W":80000,'));
  r = build(env);
  assert.match(r.stdout, /up to date/);
  const later = new Date(Date.now() + 5000);
  utimesSync(raw, later, later);
  r = build(env);
  assert.doesNotMatch(r.stdout, /up to date/);
});

test("a broken geodata file stops the build with a message", (t) => {
  const dir = mkdtempSync(join(tmpdir(), "zelvo-page-"));
  t.after(() => rmSync(dir, { recursive: true, force: true }));
  const cases = [
    ['{"W":80000', /does not parse/],
    [JSON.stringify({ ...makeFixtureRaw(), cities: undefined }), /member cities is missing/],
  ];
  for (const [text, re] of cases) {
    const raw = join(dir, "raw.json");
    writeFileSync(raw, text);
    const r = build({ ZELVO_RAW: raw, ZELVO_PAGE_OUT: join(dir, "page") });
    assert.equal(r.status, 1);
    assert.match(r.stderr, re);
  }
  const r = build({ ZELVO_RAW: join(dir, "missing.json"), ZELVO_PAGE_OUT: join(dir, "page") });
  assert.equal(r.status, 1);
  assert.match(r.stderr, /geodata file missing/);
});
