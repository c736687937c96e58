import { test } from "node:test";
import assert from "node:assert/strict";
import { planMunicipalities } from "./plan.js";
import { loadMunicipalities } from "./municipalities.js";
import { fixtureTopology } from "./test-fixture.js";

// Ahof (31001) and Bdorf (31002) of the fixture, side by side, 0.02° wide.
const mun = loadMunicipalities(fixtureTopology());
const AHOF = [16.03, 48.01], BDORF_N = [16.05, 48.015], BDORF_S = [16.05, 48.005];
const loc = (code, key, iso, point, extra = {}) => ({ code, key, iso, point, ...extra });
const seedsOf = (plan) => plan.seeds.map((s) => `${s.code}${s.own ? "" : "+"}`).sort();

const plan = (localities, codes) => planMunicipalities(mun, localities, codes ?? [...new Set(localities.map((l) => l.code))]);

test("Vienna's districts take the code of their number", () => {
  const { plans } = plan([]);
  assert.deepEqual(plans.get("90101"), { kind: "city", code: "1010" });
});

test("one code takes the whole municipality; none leaves it without a code", () => {
  const { plans } = plan([loc("2001", "ahof", "31001", AHOF), loc("2001", "ahof muehle", "31001", AHOF)]);
  assert.deepEqual(plans.get("31001"), { kind: "whole", code: "2001" });
  assert.deepEqual(plans.get("31002"), { kind: "none" });
});

test("several codes split the municipality, one seed per locality name", () => {
  const { plans } = plan([
    loc("2001", "ahof", "31001", AHOF),
    loc("2002", "nordhof", "31002", BDORF_N),
    loc("2003", "suedhof", "31002", BDORF_S),
    loc("2003", "suedhof", "31002", BDORF_S),
  ]);
  const p = plans.get("31002");
  assert.equal(p.kind, "split");
  assert.deepEqual(p.codes.sort(), ["2002", "2003"]);
  assert.deepEqual(seedsOf(p), ["2002", "2003"]);
});

test("a minor code (only shared localities here, an own one elsewhere) is dropped", () => {
  const { plans } = plan([
    loc("2001", "ahof", "31001", AHOF),
    loc("2001", "nordhof", "31002", BDORF_N),
    loc("2002", "nordhof", "31002", BDORF_N),
    loc("2002", "suedhof", "31002", BDORF_S),
  ]);
  assert.deepEqual(plans.get("31002"), { kind: "whole", code: "2002" });
  assert.deepEqual(plans.get("31001"), { kind: "whole", code: "2001" });
});

test("a shared locality goes to the code with most localities there", () => {
  const { plans } = plan([
    loc("2002", "nordhof", "31002", BDORF_N),
    loc("2002", "mitte", "31002", [16.05, 48.01]),
    loc("2003", "mitte", "31002", [16.05, 48.01]),
    loc("2003", "suedhof", "31002", BDORF_S),
    loc("2003", "suedhof unten", "31002", [16.05, 48.002]),
  ]);
  const p = plans.get("31002");
  assert.equal(p.kind, "split");
  const mitte = p.seeds.filter((s) => s.point[1] === 48.01);
  assert.deepEqual(mitte.map((s) => s.code), ["2003"]);
});

test("a code left with nothing is forced into its municipality in a second pass", () => {
  // 2003 has only a locality that 2002 shares and wins, and nothing else:
  // it is no minor code, yet it would get no seed.
  const { plans, forcedCodes } = plan([
    loc("2002", "nordhof", "31002", BDORF_N),
    loc("2002", "suedhof", "31002", BDORF_S),
    loc("2003", "suedhof", "31002", BDORF_S),
  ]);
  assert.deepEqual(forcedCodes, ["2003 -> 31002"]);
  const p = plans.get("31002");
  assert.equal(p.kind, "split");
  // 2003 gets a seed beside 2002's at their shared locality; 2002 keeps it.
  assert.deepEqual(seedsOf(p), ["2002", "2002", "2003"]);
  assert.deepEqual(p.seeds.filter((s) => s.point === BDORF_S).map((s) => s.code).sort(), ["2002", "2003"]);
});

test("a code named after a municipality takes it whole, beside codes placed elsewhere", () => {
  const { plans } = plan([
    loc("2002", "ahof", "31001", AHOF),
    loc("2002", "nordhof", "31002", BDORF_N),
    loc("2004", "bdorf", "31002", BDORF_S, { whole: true }),
  ]);
  assert.deepEqual(plans.get("31002"), { kind: "whole", code: "2004" });
  assert.deepEqual(plans.get("31001"), { kind: "whole", code: "2002" });
});

test("a code pushed out by a code named after its municipality comes back by the second pass", () => {
  const { plans, forcedCodes } = plan([
    loc("2002", "nordhof", "31002", BDORF_N),
    loc("2004", "bdorf", "31002", BDORF_S, { whole: true }),
  ]);
  assert.deepEqual(forcedCodes, ["2002 -> 31002"]);
  assert.deepEqual(seedsOf(plans.get("31002")), ["2002", "2004"]);
});

test("codes of a split get their localities in municipalities within 15 km as extra seeds", () => {
  const { plans } = plan([
    loc("2001", "ahof", "31001", AHOF),
    loc("2002", "westhof", "31001", [16.021, 48.01]),
    loc("2002", "nordhof", "31002", BDORF_N),
    loc("2003", "suedhof", "31002", BDORF_S),
    loc("2003", "fernhof", "31001", [16.025, 48.01]),
    loc("2003", "weit weg", "99999", [17.5, 48.01]),
  ]);
  const p = plans.get("31002");
  assert.deepEqual(seedsOf(p), ["2002", "2002+", "2003", "2003+"]);
});

test("in a large city codes named after it keep a seed at a shared locality, and move towards their other localities", () => {
  // Ahof stands in for a large city here: the rule is keyed by the city's
  // municipality key, so the fixture's key is swapped for Linz's.
  const topo = fixtureTopology();
  topo.objects.gemeinden.geometries[2].properties = { iso: "40101", name: "Ahof" };
  const city = loadMunicipalities(topo);
  const centre = [16.03, 48.01];
  const { plans } = planMunicipalities(city, [
    loc("2001", "ahof", "40101", centre),
    loc("2002", "ahof", "40101", centre),
    loc("2002", "nordhof", "31002", BDORF_N),
    loc("2003", "ahof", "40101", centre),
    loc("2003", "suedhof", "31002", BDORF_S),
  ], ["2001", "2002", "2003"], new Map([["2001", "Ahof"], ["2002", "Ahof-Ost"], ["2003", "Vorort"]]));
  const p = plans.get("40101");
  assert.equal(p.kind, "split");
  // 2003, a suburb's code with a locality of its own elsewhere, is minor.
  assert.deepEqual(p.codes.sort(), ["2001", "2002"]);
  const seed = (c) => p.seeds.find((s) => s.code === c);
  assert.deepEqual(seed("2001").point, centre);
  assert.ok(seed("2002").point[0] > centre[0], "2002 moved east, towards Nordhof");
  assert.ok(city.contains(city.byIso.get("40101"), seed("2002").point));
  // Around a large city the localities give directions only, no seeds.
  assert.ok(p.seeds.every((s) => s.own));
});
