// Checks on the built geodata set against the sources, with expectations
// read from the source files here, independently of the build's own code.
// Skipped when the set has not been built or the sources are not present.
import { test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";

const HERE = path.dirname(fileURLToPath(import.meta.url));
const RAW = path.join(HERE, "../../../build/geodata/raw.json");
const SRC = path.resolve(process.env.ZELVO_GEODATA_DIR || path.join(HERE, "../../../../shared/geodata"));
const skip = !fs.existsSync(RAW) ? "geodata not built" : !fs.existsSync(SRC) ? "no source data" : false;

const load = () => JSON.parse(fs.readFileSync(RAW, "utf8"));

test("Berlin's inhabitants stand on its seat's unit alone", { skip }, () => {
  const raw = load();
  const gv = fs.readFileSync(path.join(SRC, "de/gemeindeverzeichnis-2021.csv"), "utf8").split("\n");
  const berlin = gv.find((l) => l.startsWith("60,110000000000,")).split(",");
  // The name may hold a quoted comma: count the figures from the end.
  const inhabitants = Number(berlin[berlin.length - 4]);
  assert.equal(raw.plz.D10178[3], inhabitants);
  const others = Object.entries(raw.plz).filter(([k, e]) => k[0] === "D" && e[1] === 4 && k !== "D10178");
  assert.ok(others.length > 100);
  assert.equal(others.reduce((s, [, e]) => s + e[3], 0), 0);
  assert.deepEqual(raw.cities[0], ["Berlin", raw.cities[0][1], raw.cities[0][2], inhabitants]);
});

test("every Swiss and Liechtenstein code of the locality directory is a unit, but those reported without area", { skip }, () => {
  const raw = load();
  const rows = fs.readFileSync(path.join(SRC, "ch/AMTOVZ_CSV_WGS84.csv"), "utf8").split(/\r?\n/).slice(1).filter(Boolean);
  const codes = new Set(rows.map((l) => l.split(";")[1]));
  const report = fs.readFileSync(path.join(path.dirname(RAW), "report.txt"), "utf8");
  const line = report.split("\n").find((l) => l.startsWith("Switzerland/Liechtenstein codes without area:"));
  const noArea = new Set([...line.matchAll(/(\d{4}) /g)].map((m) => m[1]));
  const missing = [...codes].filter((c) => !raw.plz[`C${c}`]);
  assert.deepEqual(missing.sort(), [...noArea].sort());
  const extra = Object.keys(raw.plz).filter((k) => k[0] === "C" && !codes.has(k.slice(1)));
  assert.deepEqual(extra, [], "no obsolete codes");
  const li = rows.filter((l) => l.split(";")[5] === "").map((l) => `C${l.split(";")[1]}`);
  for (const k of li) if (raw.plz[k]) assert.equal(raw.plz[k][1], 51, k);
});

test("every German code of the source topology is a unit with its place names", { skip }, () => {
  const raw = load();
  const topo = JSON.parse(fs.readFileSync(path.join(SRC, "de/plz-5stellig.topojson"), "utf8"));
  const geoms = topo.objects.data.geometries;
  assert.equal(Object.keys(raw.plz).filter((k) => k[0] === "D").length, geoms.length);
  for (const g of geoms) {
    const e = raw.plz[`D${g.properties.plz}`];
    assert.ok(e, g.properties.plz);
    assert.equal(`${g.properties.plz} ${e[0]}`.trim(), g.properties.note.trim());
  }
});
