// The table view's column "Gebiet zuordnen" applied to the map state.
// Territory rows go first, so that a territory renamed to "Nord" is the
// "Nord" that unit rows with that name then join, rather than the units
// forming a "Nord" of their own into which the renamed one would merge.
import { createTerritory, addToTerritory, mergeTerritory, updateTerritory, territoryByName, territoryIdOfKey, nameKey } from "../state/territories.js";
import { NO_IDS } from "../state/ids.js";

/**
 * @param {object} state the map state
 * @param {{key: string, name: string}[]} entries pending entries in row
 *   order; a "G:" key is a territory row, any other a unit of the base map
 * @param {(key: string) => string[]} unitPlzs postal keys of a unit
 * @param {object} given the highest ids given so far (state/ids.js)
 * @returns {{state: object, counts: {neu, erweitert, umbenannt, verschmolzen}}}
 */
export function applyAssignments(state, entries, unitPlzs, given = NO_IDS) {
  const counts = { neu: 0, erweitert: 0, umbenannt: 0, verschmolzen: 0 };
  let next = state;
  const units = new Map(); // name key -> {name, plzs}
  for (const { key, name } of entries) {
    const text = String(name ?? "").trim();
    if (!text) continue;
    const tid = territoryIdOfKey(key);
    if (tid === null) {
      const nk = nameKey(text);
      if (!units.has(nk)) units.set(nk, { name: text, plzs: [] });
      for (const p of unitPlzs(key)) units.get(nk).plzs.push(p);
      continue;
    }
    const self = next.gebiete.find((t) => t.id === tid);
    // Merged away by an earlier entry of this same run.
    if (!self) continue;
    const other = territoryByName(next, text);
    if (other && other.id !== tid) {
      next = mergeTerritory(next, tid, other.id);
      counts.verschmolzen++;
    } else if (self.name !== text) {
      next = updateTerritory(next, tid, { name: text });
      counts.umbenannt++;
    }
  }
  for (const { name, plzs } of units.values()) {
    if (!plzs.length) continue;
    const existing = territoryByName(next, name);
    if (existing) {
      next = addToTerritory(next, existing.id, plzs).state;
      counts.erweitert++;
    } else {
      next = createTerritory(next, plzs, { name }, given).state;
      counts.neu++;
    }
  }
  return { state: next, counts };
}
