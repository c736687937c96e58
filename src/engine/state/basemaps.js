// Base maps: divisions of the shown postal-code units into groups. Each
// group is one unit of the map with one key, one name, its postal keys and
// the sums of its figures. Grouping never mixes country letters.
import { COUNTRIES } from "./geodata.js";

export const COUNTRY_NAMES = { D: "Deutschland", A: "Österreich", C: "Schweiz & Liechtenstein" };

const digits = (key) => key.slice(1);

// Per base map: the unit key of postal-code unit i (geo arrays) and the name
// of the unit that key stands for. Keys of different base maps may look
// alike; they only need to be unique on the map at one time, and none
// begins with "G:" (territory shapes).
export const BASEMAPS = {
  de: {
    key: (g, i) => "L:" + g.keys[i][0],
    name: (g, i) => COUNTRY_NAMES[g.keys[i][0]],
  },
  bl: {
    key: (g, i) => "B:" + g.keys[i][0] + g.bl[i],
    name: (g, i) => String(g.raw.bl[g.bl[i]] ?? ""),
  },
  lk: {
    // Country letter and district index together: one district entry may
    // serve a German and an Austrian district of the same name.
    key: (g, i) => "K:" + g.keys[i][0] + g.lk[i],
    name: (g, i) => String(g.raw.lk[g.lk[i]] ?? ""),
  },
  gem: {
    key: (g, i) => "O:" + g.keys[i][0] + ":" + g.names[i],
    name: (g, i) => g.names[i],
  },
  plz1: prefixMap(1),
  plz2: prefixMap(2),
  plz3: prefixMap(3),
  plz4: prefixMap(4),
  plz5: {
    key: (g, i) => g.keys[i],
    name: (g, i) => plzName(g, i),
  },
};

function plzName(g, i) {
  const code = digits(g.keys[i]);
  return g.names[i] ? code + " " + g.names[i] : code;
}

function prefixMap(len) {
  return {
    key: (g, i) => g.keys[i].slice(0, len + 1),
    // A prefix as long as the whole code (Austrian and Swiss codes under
    // plz4) names one postal-code area.
    name: (g, i) => (g.keys[i].length - 1 <= len ? plzName(g, i) : "PLZ " + digits(g.keys[i]).slice(0, len)),
  };
}

export const BASEMAP_IDS = Object.keys(BASEMAPS);

/**
 * Builds the units of one base map.
 * @param geo decoded geodata
 * @param {string} basis one of BASEMAP_IDS
 * @param {{D: boolean, A: boolean, C: boolean}} countriesOn
 * @param {Int32Array|null} territoryOf per postal-code unit the territory it
 *   belongs to, or -1; such units stand in their territory's shape instead.
 */
export function buildBaseMap(geo, basis, countriesOn, territoryOf = null) {
  const rule = BASEMAPS[basis];
  if (!rule) throw new Error(`unknown base map ${basis}`);
  const n = geo.keys.length;
  const plzGroup = new Int32Array(n).fill(-1);
  const groupOf = new Map();
  const keys = [];
  const names = [];
  const counts = [];
  for (let i = 0; i < n; i++) {
    if (!countriesOn[COUNTRIES[geo.country[i]]]) continue;
    if (territoryOf && territoryOf[i] >= 0) continue;
    const key = rule.key(geo, i);
    let gi = groupOf.get(key);
    if (gi === undefined) {
      gi = keys.length;
      groupOf.set(key, gi);
      keys.push(key);
      names.push(rule.name(geo, i));
      counts.push(0);
    }
    plzGroup[i] = gi;
    counts[gi]++;
  }
  const { unitOfPlz, unitSize } = coarseUnits(geo, rule, countriesOn);
  const count = keys.length;
  // Members of group g: members[memberStart[g] .. memberStart[g + 1]),
  // in ascending postal-key order since geo.keys is sorted.
  const memberStart = new Int32Array(count + 1);
  for (let g = 0; g < count; g++) memberStart[g + 1] = memberStart[g] + counts[g];
  const fill = memberStart.slice(0, count);
  const members = new Int32Array(memberStart[count]);
  const pop = new Float64Array(count);
  const area = new Float64Array(count);
  const bbox = new Int32Array(4 * count);
  for (let g = 0; g < count; g++) {
    bbox[4 * g] = bbox[4 * g + 1] = 2147483647;
    bbox[4 * g + 2] = bbox[4 * g + 3] = -2147483648;
  }
  for (let i = 0; i < n; i++) {
    const g = plzGroup[i];
    if (g < 0) continue;
    members[fill[g]++] = i;
    pop[g] += geo.pop[i];
    area[g] += geo.area[i];
    bbox[4 * g] = Math.min(bbox[4 * g], geo.bbox[4 * i]);
    bbox[4 * g + 1] = Math.min(bbox[4 * g + 1], geo.bbox[4 * i + 1]);
    bbox[4 * g + 2] = Math.max(bbox[4 * g + 2], geo.bbox[4 * i + 2]);
    bbox[4 * g + 3] = Math.max(bbox[4 * g + 3], geo.bbox[4 * i + 3]);
  }
  // Prepared once per base map: the bridge answers units() and unitPlzs()
  // from these without copying geometry or sorting.
  const units = keys.map((key, g) => Object.freeze({ key, name: names[g], count: counts[g] }));
  const plzLists = keys.map((_, g) => {
    const list = new Array(counts[g]);
    for (let j = memberStart[g]; j < memberStart[g + 1]; j++) list[j - memberStart[g]] = geo.keys[members[j]];
    return Object.freeze(list);
  });
  return { basis, keys, names, count, groupOf, plzGroup, memberStart, members, pop, area, bbox, units, plzLists, unitOfPlz, unitSize };
}

// Where the map's units are coarser than postal codes: the unit key of each
// shown postal key, territory members included, and how many postal keys
// each such unit has, so that a territory made of whole units shows the
// data stored under their keys.
function coarseUnits(geo, rule, countriesOn) {
  const unitOfPlz = new Map();
  const unitSize = new Map();
  for (let i = 0; i < geo.keys.length; i++) {
    if (!countriesOn[COUNTRIES[geo.country[i]]]) continue;
    const key = rule.key(geo, i);
    if (key === geo.keys[i]) continue;
    unitOfPlz.set(geo.keys[i], key);
    unitSize.set(key, (unitSize.get(key) ?? 0) + 1);
  }
  return { unitOfPlz, unitSize };
}
