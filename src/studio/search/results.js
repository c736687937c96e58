// Finding the unified search's results for the field's text: territories,
// units and postal codes, places, ranked, then the commands.
import { norm } from "./text.js";
import { commandHits } from "./commands.js";
import { parsePostal, unitResults, geodataResult } from "./postal.js";
import { isPlaceQuery, placeResults } from "./places.js";

export const MAX_RESULTS = 8;
export const MAX_COMMANDS_ONLY = 9;
export const COMMANDS_AFTER_RESULTS = 2;
export const COMMANDS_WITHOUT_RESULTS = 6;

/** "Gebiet" results for the map state's territories [{name, plzs}] whose name contains the query. */
export function territoryResults(territories, query) {
  const results = [];
  territories.forEach((t, position) => {
    const name = norm(t?.name);
    if (!name.includes(query)) return;
    results.push({
      kind: "Gebiet",
      icon: "areas",
      label: String(t.name ?? ""),
      meta: `${t.plzs?.length ?? 0} PLZ`,
      priority: name.startsWith(query) ? 0 : 1,
      position,
    });
  });
  return results;
}

const collator = new Intl.Collator("de");

/** Priority first, then the larger place, then the label in German order; ties keep their order. */
export function rankResults(results) {
  return results
    .map((r, i) => [r, i])
    .sort(([a, i], [b, j]) => a.priority - b.priority || (b.size ?? 0) - (a.size ?? 0) || collator.compare(a.label, b.label) || i - j)
    .map(([r]) => r);
}

/**
 * The results for the field's text. `sources` says where the data comes
 * from, each part missing when the page lacks it:
 * - `territories()`: the map state's territories, null without the bridge;
 * - `units()` and `unitPlzs(key)`: the current base map's units, null without the bridge;
 * - `plz`: the geodata's postal-code units, null without the geodata;
 * - `places()`: the place index (built by the caller on first use).
 */
export function findResults(text, sources) {
  const raw = String(text ?? "").trim();
  if (!raw) return [];
  if (raw.startsWith(">")) return commandHits(norm(raw.slice(1)).trim()).slice(0, MAX_COMMANDS_ONLY);
  const query = norm(raw);
  const commands = commandHits(query);

  const found = [];
  const territories = sources.territories?.();
  if (territories) found.push(...territoryResults(territories, query));

  const postal = sources.units ? parsePostal(raw) : null;
  if (postal) {
    const units = unitResults(sources.units() ?? [], sources.unitPlzs, postal, sources.plz);
    found.push(...units);
    if (!units.length && sources.plz) {
      const geodata = geodataResult(sources.plz, postal);
      if (geodata) found.push(geodata);
    }
  }

  if (isPlaceQuery(query)) found.push(...placeResults(sources.places?.() ?? [], query));

  const results = rankResults(found).slice(0, MAX_RESULTS);
  return results.concat(commands.slice(0, results.length ? COMMANDS_AFTER_RESULTS : COMMANDS_WITHOUT_RESULTS));
}
