// Decides, per municipality, which codes share it and from which seed
// points a split is drawn.
// - Vienna's districts are the areas of the codes 1010 .. 1230.
// - One code: the whole municipality. A code that GeoNames lacks and whose
//   place name names the municipality takes it whole as well.
// - Several codes: "minor" codes go first (present only at localities that
//   other codes share, and with a locality of their own elsewhere); if one
//   code is left it takes the whole municipality, otherwise the municipality
//   is split by seeds: one per locality, a shared locality going to the code
//   with most localities there, plus those codes' localities in other
//   municipalities within 15 km, which pull the split towards where a code
//   continues.
// - In the large cities every code named after the city keeps a seed at
//   each of its localities there (see LARGE_CITIES).
// - A code left with nothing is forced, in a second pass, into the
//   municipality where it has most localities, with a seed at its least
//   contested locality there.
// Assumes: every locality has a point inside its municipality (points.js).
import { isViennaDistrict } from "./municipalities.js";
import { nameKey } from "./names.js";
import { distance, nearestOnOutline } from "./ground.js";

export const NEIGHBOUR_SEED_METRES = 15000;

// Graz, Linz, Salzburg, Klagenfurt and Villach: the inputs know them only as
// a whole (their localities are city districts or the city itself, shared by
// many codes), so every code of the city listed at a locality gets a seed
// there, and its localities around the city pull it to its side.
export const LARGE_CITIES = new Set(["60101", "40101", "50101", "20101", "20201"]);

export const viennaCodeOf = (iso) => `1${iso.slice(1, 3)}0`;

const byCodeThenCount = (counts) => (a, b) => counts.get(b) - counts.get(a) || (a < b ? -1 : a > b ? 1 : 0);

function groupLocalities(localities) {
  const byIso = new Map();
  for (const l of localities) {
    if (!byIso.has(l.iso)) byIso.set(l.iso, []);
    byIso.get(l.iso).push(l);
  }
  return byIso;
}

// Marks each locality whose name is listed in its municipality under another
// code too.
function markShared(byIso) {
  for (const list of byIso.values()) {
    const codesByKey = new Map();
    for (const l of list) {
      if (!codesByKey.has(l.key)) codesByKey.set(l.key, new Set());
      codesByKey.get(l.key).add(l.code);
    }
    for (const l of list) l.shared = codesByKey.get(l.key).size > 1;
  }
}

function planOne(m, list, ctx, forced) {
  if (isViennaDistrict(m.iso)) return { kind: "city", code: viennaCodeOf(m.iso) };
  if (!list?.length) return { kind: "none" };
  const city = LARGE_CITIES.has(m.iso);
  const byName = list.find((l) => l.whole);
  const counts = new Map();
  for (const l of list) counts.set(l.code, (counts.get(l.code) ?? 0) + 1);
  const codes = [...counts.keys()];
  if (byName && !codes.some((c) => forced.has(c) && c !== byName.code)) return { kind: "whole", code: byName.code };
  if (codes.length === 1) return { kind: "whole", code: codes[0] };

  // In a large city a code named after the city ("Graz-Liebenau") is never
  // minor there; the suburbs' codes are, as anywhere.
  const cityWord = nameKey(m.name).split(" ")[0];
  const ofCity = (c) => city && nameKey(ctx.placeOf(c) ?? "").split(" ")[0] === cityWord;
  const minor = (c) => !ofCity(c) && !forced.has(c) && list.every((l) => l.code !== c || l.shared) && ctx.hasOwnElsewhere(c, m.iso);
  let kept = codes.filter((c) => !minor(c));
  if (!kept.length) kept = [codes.sort(byCodeThenCount(counts))[0]];
  if (kept.length === 1) return { kind: "whole", code: kept[0] };

  // One seed per locality name, for the code with most localities here; in
  // a large city every code listed at a locality gets a seed there.
  const rank = byCodeThenCount(counts);
  const seeds = [];
  const byKey = new Map();
  for (const l of list) {
    if (!kept.includes(l.code)) continue;
    if (!byKey.has(l.key)) byKey.set(l.key, []);
    byKey.get(l.key).push(l);
  }
  for (const group of byKey.values()) {
    const present = [...new Set(group.map((l) => l.code))];
    const winners = city ? present : [present.sort(rank)[0]];
    for (const code of winners) seeds.push({ code, point: group.find((l) => l.code === code).point, own: true });
  }
  // A code forced in by the second pass gets a seed of its own at its least
  // contested locality here, beside the code that won it.
  for (const c of forced) {
    if (seeds.some((s) => s.code === c)) continue;
    const mine = list.filter((l) => l.code === c);
    if (!mine.length) continue;
    const contest = (l) => byKey.get(l.key)?.length ?? 0;
    const l = mine.sort((a, b) => contest(a) - contest(b))[0];
    seeds.push({ code: c, point: l.point, own: true });
  }
  const seeded = new Set(seeds.map((s) => s.code));
  if (seeded.size === 1) return { kind: "whole", code: seeds[0].code };
  const around = new Map();
  for (const c of seeded) {
    around.set(c, []);
    for (const l of ctx.byCode.get(c)) {
      if (l.iso === m.iso) continue;
      if (nearestOnOutline(l.point, m.polygons).dist <= NEIGHBOUR_SEED_METRES) around.get(c).push(l.point);
    }
  }
  // In a large city the localities around it only give directions: as seeds
  // they would carve the city's rim into the suburbs' codes.
  if (city) moveSharedSeeds(seeds, around, (p) => ctx.contains(m, p));
  else for (const [code, points] of around) for (const point of points) seeds.push({ code, point, own: false });
  return { kind: "split", codes: [...seeded], seeds };
}

// Codes sharing one point in a large city (often the city's only
// locality) would split its surroundings in narrow wedges. Each such seed
// moves instead towards the code's localities around the city, by up to
// 1.5 km and never out of the city, so that the code that lives only in the
// city keeps the centre and the others take the sides they continue on.
const CITY_SHIFT_METRES = 1500;

export function moveSharedSeeds(seeds, around, inside) {
  const bySpot = new Map();
  for (const s of seeds) {
    const k = s.point.join();
    if (!bySpot.has(k)) bySpot.set(k, []);
    bySpot.get(k).push(s);
  }
  for (const group of bySpot.values()) {
    if (new Set(group.map((s) => s.code)).size < 2) continue;
    for (const s of group) {
      const points = around.get(s.code) ?? [];
      if (!points.length) continue;
      const target = [points.reduce((t, p) => t + p[0], 0) / points.length, points.reduce((t, p) => t + p[1], 0) / points.length];
      const d = distance(s.point, target);
      if (d < 1) continue;
      for (let f = Math.min(1, CITY_SHIFT_METRES / d, 0.4); f > 0.01; f /= 2) {
        const p = [s.point[0] + (target[0] - s.point[0]) * f, s.point[1] + (target[1] - s.point[1]) * f];
        if (inside(p)) { s.point = p; break; }
      }
    }
  }
}

// Codes that have a place in some plan: a whole or city municipality, or an
// own seed of a split.
function placedCodes(plans) {
  const placed = new Set();
  for (const p of plans.values()) {
    if (p.kind === "whole" || p.kind === "city") placed.add(p.code);
    if (p.kind === "split") for (const s of p.seeds) if (s.own) placed.add(s.code);
  }
  return placed;
}

// localities carry code, key, iso, point. Returns Map iso -> plan and the
// codes forced in by the second pass.
// places: Map code -> place name of the code list.
export function planMunicipalities(mun, localities, codes, places = new Map()) {
  const byIso = groupLocalities(localities);
  markShared(byIso);
  const byCode = new Map();
  for (const l of localities) {
    if (!byCode.has(l.code)) byCode.set(l.code, []);
    byCode.get(l.code).push(l);
  }
  const ctx = {
    byCode,
    contains: (m, p) => mun.contains(m, p),
    placeOf: (c) => places.get(c),
    hasOwnElsewhere: (c, iso) => byCode.get(c).some((l) => l.iso !== iso && !l.shared),
  };
  const forcedByIso = new Map();
  const plans = new Map();
  for (const m of mun.list) plans.set(m.iso, planOne(m, byIso.get(m.iso), ctx, new Set()));

  const forcedCodes = [];
  for (let round = 0; round < 5; round++) {
    const placed = placedCodes(plans);
    const missing = codes.filter((c) => byCode.has(c) && !placed.has(c));
    if (!missing.length) break;
    for (const c of missing) {
      const count = new Map();
      for (const l of byCode.get(c)) count.set(l.iso, (count.get(l.iso) ?? 0) + 1);
      const iso = [...count.keys()].sort(byCodeThenCount(count))[0];
      if (!forcedByIso.has(iso)) forcedByIso.set(iso, new Set());
      forcedByIso.get(iso).add(c);
      forcedCodes.push(`${c} -> ${iso}`);
    }
    for (const [iso, forced] of forcedByIso) plans.set(iso, planOne(mun.byIso.get(iso), byIso.get(iso), ctx, forced));
  }
  return { plans, forcedCodes };
}
