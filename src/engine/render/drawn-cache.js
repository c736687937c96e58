// The last few base maps drawn, with their path data: switching back to one
// skips grouping and outlining. An entry holds for the same base map, the
// same countries and the same territory of every postal-code unit.
import { COUNTRIES } from "../state/geodata.js";
import { buildBaseMap } from "../state/basemaps.js";
import { createPathSink } from "./path-sink.js";

const DRAWN_CACHE_SIZE = 4;

function sameMembers(a, ga, b, gb) {
  const from = a.memberStart[ga], n = a.memberStart[ga + 1] - from;
  const start = b.memberStart[gb];
  if (b.memberStart[gb + 1] - start !== n) return false;
  for (let j = 0; j < n; j++) if (a.members[from + j] !== b.members[start + j]) return false;
  return true;
}

function sameTerritories(a, b) {
  for (let i = 0; i < a.length; i++) if (a[i] !== b[i]) return false;
  return true;
}

/**
 * @param {{geo, outlines, mark: (name: string) => void}} parts the outline
 *   writer (detail-levels.js) and the performance marks
 */
export function createDrawnCache({ geo, outlines, mark }) {
  const entries = [];

  /**
   * The path data of the stored geometry of every unit of `b`; a unit that
   * `prev` ({base, ds} of the last drawing of this base map) had with the
   * same postal-code units keeps its path data: a territory edit outlines
   * only the units it changed.
   */
  function storedPaths(b, prev) {
    const prevBase = prev?.base;
    let looseEdges = 0;
    // The new outlines in one buffer; each unit's part is a slice of the one
    // text (path data is ASCII, so the sink's byte positions are text
    // positions).
    const sink = createPathSink();
    const ds = new Array(b.count);
    const fresh = [];
    for (let g = 0; g < b.count; g++) {
      const pg = prevBase?.groupOf.get(b.keys[g]);
      if (pg !== undefined && sameMembers(prevBase, pg, b, g)) {
        ds[g] = prev.ds[pg];
        continue;
      }
      looseEdges += outlines.write(sink, b.members, b.memberStart[g], b.memberStart[g + 1]);
      fresh.push(g, sink.length);
    }
    const data = sink.join();
    for (let j = 0, from = 0; j < fresh.length; j += 2) {
      ds[fresh[j]] = data.slice(from, fresh[j + 1]);
      from = fresh[j + 1];
    }
    if (looseEdges) console.warn(`geodata: ${looseEdges} outline edges without a partner were left out`);
    return ds;
  }

  /** {basis, countries, territoryOf, base, ds}: the base map and the path data of each unit. */
  return function baseMapWithPaths(basis, on, territoryOf) {
    const countries = COUNTRIES.filter((c) => on[c]).join("");
    const hit = entries.findIndex((e) => e.basis === basis && e.countries === countries && sameTerritories(e.territoryOf, territoryOf));
    if (hit >= 0) {
      const [entry] = entries.splice(hit, 1);
      entries.unshift(entry);
      return entry;
    }
    const b = buildBaseMap(geo, basis, on, territoryOf);
    mark("grouped");
    // The stored geometry's path data is written when first drawn: the
    // views far out draw simplified levels (detail-levels.js), the start
    // among them.
    // Only path data already written is taken over, and only until this
    // entry writes its own: entries never hold a chain of earlier ones.
    const prev = entries.find((e) => e.basis === basis && e.countries === countries);
    let reuse = prev?.written() ? { base: prev.base, ds: prev.written() } : null;
    let ds = null;
    const entry = {
      basis,
      countries,
      territoryOf: territoryOf.slice(),
      base: b,
      get ds() {
        if (!ds) {
          ds = storedPaths(b, reuse);
          reuse = null;
        }
        return ds;
      },
      /** The path data if written already, or null. */
      written: () => ds,
    };
    entries.unshift(entry);
    entries.length = Math.min(entries.length, DRAWN_CACHE_SIZE);
    return entry;
  };
}
