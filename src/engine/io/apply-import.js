// Import rows into the map state.
//
// Map rows: the postal code ("10115", "1067", "A-1010", "CH-8001"), the
// key of a unit of the current base map or a territory ("G:3") as the
// pre-filled template writes them, or bare digits that name a German unit
// of the current base map ("01" on the two-digit map, as "D01"), names the
// target. The target's value is replaced by the sum of the import's values
// for it (cells left empty keep what is there); a description or valid
// colour replaces the old one. Bare four-digit codes are read by one rule
// for the whole column (postal-column.js), which the notice names; a code
// that the column leaves open ("1010", Vienna and Lausanne) is taken by
// none: the notice names it with its written forms. A territory name creates that territory or
// extends the one of that name (any case); the row's colour then colours
// the territory. A postal code named for two territories in one import
// stays with the first; against territories already on the map the import
// wins, as for any new territory.
//
// Site rows: the group by name (created when missing), the site by group,
// name and postal code: a row that matches a site already there updates its
// position and radius instead of adding the site twice, so a pre-filled
// template can be imported again.
import { toPostalKey, plzDisplay } from "../state/keys.js";
import { normaliseColour } from "../state/colours.js";
import { createTerritory, addToTerritory, updateTerritory, territoryByName, territoryIdOfKey, nameKey } from "../state/territories.js";
import { ensureGroup, addSite, updateSite } from "../state/sites.js";
import { copyDict } from "../state/dict.js";
import { postalColumnReading, placeBareFour, isBareFour } from "./postal-column.js";

const EXAMPLES = 5;

function emptyCounts() {
  return {
    rows: 0,
    accepted: 0,
    withoutNumber: 0,
    invalidColours: 0,
    withoutCode: 0,
    notFoundCount: 0,
    notFoundExamples: [],
    ambiguous: 0,
    ambiguousExamples: [],
    thousandsReadings: 0,
    thousandsExample: "",
    reading: null,
    readingRows: 0,
    readingExample: "",
    conflicts: 0,
    moved: 0,
    territoriesMade: 0,
    territoriesExtended: 0,
    groupsMade: 0,
    sitesAdded: 0,
    sitesUpdated: 0,
  };
}

function notFound(counts, text) {
  counts.notFoundCount++;
  if (counts.notFoundExamples.length < EXAMPLES && !counts.notFoundExamples.includes(text)) counts.notFoundExamples.push(text);
}

/** A code that could not be placed: not found, or one of several countries'. */
function unplaced(counts, text, forms) {
  if (!forms) {
    notFound(counts, text);
    return;
  }
  counts.ambiguous++;
  const example = `${text}: ${forms.map(plzDisplay).join(" oder ")}`;
  if (counts.ambiguousExamples.length < EXAMPLES && !counts.ambiguousExamples.includes(example)) counts.ambiguousExamples.push(example);
}

/** Reads the column's codes: a function from a code to its postal key or forms. */
function columnPlacer(texts, lookup, counts) {
  const reading = postalColumnReading(texts, lookup);
  return (text) => {
    if (!isBareFour(text)) {
      const r = toPostalKey(text, lookup.hasPlz);
      return r.key ? { key: r.key } : null;
    }
    const placed = placeBareFour(text, reading, lookup);
    if (placed?.key && reading && (placed.unit || placed.key[0] === reading)) {
      counts.reading = reading;
      if (!counts.readingRows++) counts.readingExample = `„${text}“ als ${placed.unit ? "PLZ " + text : plzDisplay(placed.key)}`;
    }
    return placed;
  };
}

const codeTexts = (rows) => rows.map((r) => String(r.plz ?? "").trim()).filter(Boolean);

/**
 * @param {object} state the map state
 * @param {{karte?: object[], standorte?: object[], withoutNumber?: number,
 *   thousandsReadings?: number, thousandsExample?: string}} imported
 * @param {{hasPlz: (key) => boolean, hasUnit?: (key) => boolean,
 *   unitPlzs?: (key) => string[], givenIds?: object}} lookup hasUnit/unitPlzs:
 *   the units of the current base map, for rows that name a unit by its key;
 *   givenIds: the highest ids given so far (state/ids.js)
 * @returns {{state: object, counts: object}}
 */
export function applyImport(state, imported, lookup) {
  const counts = emptyCounts();
  counts.withoutNumber = imported.withoutNumber ?? 0;
  counts.thousandsReadings = imported.thousandsReadings ?? 0;
  counts.thousandsExample = imported.thousandsExample ?? "";
  let next = applyMapRows(state, imported.karte ?? [], lookup, counts);
  next = applySiteRows(next, imported.standorte ?? [], lookup, counts);
  return { state: next, counts };
}

// A unit of the base map, a territory, or a postal key; a bare four-digit
// code as the column's reading places it.
function resolveTarget(text, state, lookup, place) {
  const tid = territoryIdOfKey(text);
  if (tid !== null) return state.gebiete.some((t) => t.id === tid) ? { key: text, territory: tid } : null;
  const unitOf = (key) => ({ key, plzs: lookup.unitPlzs?.(key) ?? [] });
  if (!isBareFour(text)) {
    const unit = [text, /^\d+$/.test(text) ? "D" + text : null].find((k) => k && lookup.hasUnit?.(k));
    if (unit) return unitOf(unit);
  }
  const placed = place(text);
  if (!placed?.key) return placed;
  return placed.unit ? unitOf(placed.key) : { key: placed.key, plzs: [placed.key] };
}

function applyMapRows(state, rows, lookup, counts) {
  counts.rows += rows.length;
  const { targets, territoriesWanted } = collectMapTargets(state, rows, lookup, counts);
  const next = applyTargetData(state, targets);
  return applyWantedTerritories(next, territoriesWanted, lookup, counts);
}

/**
 * Reads the map rows into what they ask: per target key the summed value,
 * description and colour; per territory name the postal codes it wants,
 * each code with the first name that named it.
 */
function collectMapTargets(state, rows, lookup, counts) {
  const place = columnPlacer(codeTexts(rows), lookup, counts);
  const targets = new Map(); // key -> {wert, beschreibung, farbe, territory}
  const wanted = { byName: new Map(), nameOf: new Map() };
  for (const row of rows) {
    const text = String(row.plz ?? "").trim();
    if (!text) {
      counts.withoutCode++;
      continue;
    }
    const target = resolveTarget(text, state, lookup, place);
    if (!target?.key) {
      unplaced(counts, text, target?.forms);
      continue;
    }
    counts.accepted++;
    let t = targets.get(target.key);
    if (!t) targets.set(target.key, (t = { wert: null, beschreibung: "", farbe: "", territory: target.territory ?? null }));
    if (typeof row.wert === "number" && Number.isFinite(row.wert)) t.wert = (t.wert ?? 0) + row.wert;
    const beschreibung = String(row.beschreibung ?? "").trim();
    if (beschreibung) t.beschreibung = beschreibung;
    const colourText = String(row.farbe ?? "").trim();
    const farbe = colourText ? normaliseColour(colourText) : null;
    if (colourText && !farbe) counts.invalidColours++;
    const gebiet = String(row.gebiet ?? "").trim();
    if (gebiet && t.territory === null) wantTerritory(wanted, gebiet, farbe, target.plzs, counts);
    else if (farbe) t.farbe = farbe;
  }
  return { targets, territoriesWanted: wanted.byName };
}

// A postal code named for two territories stays with the first.
function wantTerritory({ byName, nameOf }, name, farbe, plzs, counts) {
  const nk = nameKey(name);
  let wanted = byName.get(nk);
  if (!wanted) byName.set(nk, (wanted = { name, plzs: new Set(), farbe: "" }));
  if (farbe) wanted.farbe = farbe;
  for (const p of plzs) {
    const first = nameOf.get(p);
    if (first === undefined) {
      nameOf.set(p, nk);
      wanted.plzs.add(p);
    } else if (first !== nk) counts.conflicts++;
  }
}

/** Values, descriptions and colours of units and named territories; one copy of the unit table for the whole import. */
function applyTargetData(state, targets) {
  const flaechen = copyDict(state.flaechen);
  let gebiete = state.gebiete;
  for (const [key, t] of targets) {
    if (t.territory !== null) {
      gebiete = gebiete.map((g) => (g.id !== t.territory ? g : mergedData(g, t)));
      continue;
    }
    if (t.wert === null && !t.beschreibung && !t.farbe) continue;
    flaechen[key] = mergedData(flaechen[key] ?? { wert: null, beschreibung: "", farbe: "" }, t);
  }
  return { ...state, flaechen, gebiete };
}

// Cells left empty keep what is there.
const mergedData = (old, t) => ({
  ...old,
  wert: t.wert ?? old.wert,
  beschreibung: t.beschreibung || old.beschreibung,
  farbe: t.farbe || old.farbe,
});

function applyWantedTerritories(state, territoriesWanted, lookup, counts) {
  let next = state;
  for (const wanted of territoriesWanted.values()) {
    if (!wanted.plzs.size) continue;
    const existing = territoryByName(next, wanted.name);
    let r;
    if (existing) {
      r = addToTerritory(next, existing.id, wanted.plzs);
      if (wanted.farbe) r.state = updateTerritory(r.state, existing.id, { farbe: wanted.farbe });
      counts.territoriesExtended++;
    } else {
      r = createTerritory(next, wanted.plzs, { name: wanted.name, farbe: wanted.farbe || undefined }, lookup.givenIds);
      counts.territoriesMade++;
    }
    counts.moved += r.taken;
    next = r.state;
  }
  return next;
}

const siteIdentity = (g, name, plz) => `${g}\u0000${nameKey(name)}\u0000${plz}`;

function validCoordinates(row) {
  const { lon, lat } = row;
  if (!Number.isFinite(lon) || !Number.isFinite(lat) || Math.abs(lon) > 180 || Math.abs(lat) > 90) return null;
  return { lon, lat };
}

function applySiteRows(state, rows, lookup, counts) {
  counts.rows += rows.length;
  if (!rows.length) return state;
  // Sites already there, each matched once at most.
  const existing = new Map();
  for (const s of state.orte) {
    const id = siteIdentity(s.g, s.name, s.plz);
    if (!existing.has(id)) existing.set(id, s.id);
  }
  // Sites name postal codes, never units of the map.
  const place = columnPlacer(codeTexts(rows), { hasPlz: lookup.hasPlz }, counts);
  let next = state;
  for (const row of rows) {
    const plzText = String(row.plz ?? "").trim();
    let plzKey = "";
    if (plzText) {
      const r = place(plzText);
      if (r?.key) plzKey = r.key;
      else unplaced(counts, plzText, r?.forms);
    }
    const coords = validCoordinates(row);
    if (!plzKey && !coords) {
      if (!plzText) counts.withoutCode++;
      continue;
    }
    const g = ensureGroup(next, row.gruppe, lookup.givenIds);
    next = g.state;
    if (g.created) counts.groupsMade++;
    const radius = Number.isFinite(row.radius) && row.radius > 0 ? row.radius : null;
    const name = String(row.name ?? "").trim();
    const identity = siteIdentity(g.group.id, name, plzKey ? plzDisplay(plzKey) : "");
    const known = existing.get(identity);
    if (known !== undefined) {
      existing.delete(identity);
      const patch = { ...(coords ?? {}) };
      if (radius !== null) patch.radius = radius;
      next = updateSite(next, known, patch);
      counts.sitesUpdated++;
    } else {
      next = addSite(next, { g: g.group.id, plzKey, name, lon: coords?.lon ?? null, lat: coords?.lat ?? null, radius }, lookup.givenIds).state;
      counts.sitesAdded++;
    }
    counts.accepted++;
  }
  return next;
}
