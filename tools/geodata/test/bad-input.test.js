// A broken source stops the build with a message naming the file, a non-zero
// exit status, and the last good raw.json left as it was.
import { test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";
import { spawnSync } from "node:child_process";
import { fileURLToPath } from "node:url";
import { readJson, readTable, readTopology, readFeatureCollection, readText, SourceError } from "../source-files.js";

const HERE = path.dirname(fileURLToPath(import.meta.url));
const BUILD = path.join(HERE, "../build.js");

function tempDir() {
  return fs.mkdtempSync(path.join(os.tmpdir(), "zelvo-geodata-"));
}

test("source readers name the file and what is wrong with it", () => {
  const dir = tempDir();
  const put = (name, content) => { const p = path.join(dir, name); fs.writeFileSync(p, content); return p; };
  const good = zlib.gzipSync(Buffer.from('{"type":"FeatureCollection","features":[]}'));
  const cases = [
    ["missing file", () => readText(path.join(dir, "nope.csv")), /nope\.csv: file is missing/],
    ["truncated gzip", () => readFeatureCollection(put("a.geojson.gz", good.subarray(0, good.length - 9))), /a\.geojson\.gz: is not a complete gzip file/],
    ["not gzip at all", () => readJson(put("b.json.gz", "plain text")), /b\.json\.gz: is not a complete gzip file/],
    ["JSON cut short", () => readJson(put("c.json", '{"type":"Topology","arcs":[[1,')), /c\.json: is not valid JSON/],
    ["topology without the object", () => readTopology(put("d.topojson", '{"type":"Topology","arcs":[],"objects":{"other":{"geometries":[]}}}'), "data"), /d\.topojson: has no object "data"/],
    ["not a topology", () => readTopology(put("e.topojson", '{"type":"FeatureCollection"}'), "data"), /e\.topojson: is not a TopoJSON topology/],
    ["not a feature collection", () => readFeatureCollection(put("f.geojson", '{"type":"Feature"}')), /f\.geojson: is not a GeoJSON FeatureCollection/],
    ["missing columns", () => readTable(put("g.csv", "plz,ort\n01067,Dresden\n"), { columns: ["plz", "ags", "landkreis"] }), /g\.csv: lacks the column\(s\) ags, landkreis/],
    ["short line", () => readTable(put("h.csv", "a,b,c\n1,2,3\n4,5\n"), { columns: ["a"] }), /h\.csv: line 3 has 2 fields, expected 3/],
    ["empty file", () => readTable(put("i.csv", ""), { columns: ["a"] }), /i\.csv: is empty/],
  ];
  for (const [name, run, message] of cases) {
    assert.throws(run, (err) => err instanceof SourceError && message.test(err.message), name);
  }
  fs.rmSync(dir, { recursive: true });
});

test("quoted CSV fields keep their commas and doubled quotes", () => {
  const dir = tempDir();
  const file = path.join(dir, "q.csv");
  fs.writeFileSync(file, '\ufeffsatzart,name,x\n60,"Flensburg, Stadt","say ""hi"""\n');
  assert.deepEqual(readTable(file, { columns: ["name"] }), [{ satzart: "60", name: "Flensburg, Stadt", x: 'say "hi"' }]);
  fs.rmSync(dir, { recursive: true });
});

function runBuild(srcDir, out) {
  return spawnSync(process.execPath, [BUILD, "--force", "--out", out], {
    env: { ...process.env, ZELVO_GEODATA_DIR: srcDir }, encoding: "utf8", timeout: 120000,
  });
}

test("the build stops on a missing source and keeps the previous raw.json", () => {
  const src = tempDir();
  const out = tempDir();
  fs.writeFileSync(path.join(out, "raw.json"), "previous");
  const r = runBuild(src, out);
  assert.notEqual(r.status, 0);
  assert.match(r.stderr, /plz-5stellig\.topojson: file is missing/);
  assert.equal(fs.readFileSync(path.join(out, "raw.json"), "utf8"), "previous");
  assert.deepEqual(fs.readdirSync(out), ["raw.json"], "no temporary or half-written file");
  fs.rmSync(src, { recursive: true });
  fs.rmSync(out, { recursive: true });
});

// With every other source in place (links to the real data), a broken first
// file fails before any heavy step runs.
const REAL = path.resolve(process.env.ZELVO_GEODATA_DIR || path.join(HERE, "../../../../shared/geodata"));
test("the build stops on a truncated source among real ones", { skip: !fs.existsSync(REAL) && "no source data here" }, () => {
  const src = tempDir();
  const out = tempDir();
  for (const sub of fs.readdirSync(REAL, { withFileTypes: true })) {
    if (!sub.isDirectory()) continue;
    fs.mkdirSync(path.join(src, sub.name));
    for (const f of fs.readdirSync(path.join(REAL, sub.name))) fs.symlinkSync(path.join(REAL, sub.name, f), path.join(src, sub.name, f));
  }
  const broken = path.join(src, "de/plz-5stellig.topojson");
  fs.rmSync(broken);
  fs.writeFileSync(broken, fs.readFileSync(path.join(REAL, "de/plz-5stellig.topojson")).subarray(0, 5000));
  const r = runBuild(src, out);
  assert.notEqual(r.status, 0);
  assert.match(r.stderr, /plz-5stellig\.topojson: is not valid JSON/);
  assert.ok(!fs.existsSync(path.join(out, "raw.json")));
  fs.rmSync(src, { recursive: true });
  fs.rmSync(out, { recursive: true });
});
