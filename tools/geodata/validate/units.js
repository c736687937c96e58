// The postal-code units: key forms, the eight positions of every entry, the
// index ranges, the carrier rule's fixed parts and each unit's geometry.

import { check, unproject } from "../../../src/geo/codec.js";
import { unitSize, pointInRing } from "./geometry.js";
import { STATE_RANGE, LIECHTENSTEIN, isLiechtensteinCode } from "./tables.js";

// Square kilometres of `size` square map units at the latitude of map row y:
// one unit measures (earth radius / mk) * cos(latitude) on the ground.
export function groundArea(size, y, mk) {
  const metres = (6371000 / mk) * Math.cos((unproject(0, y)[1] * Math.PI) / 180);
  return (size * metres * metres) / 1e6;
}

const KEY = { D: /^D[0-9]{5}$/, A: /^A[0-9]{4}$/, C: /^C[0-9]{4}$/ };
const isInt = Number.isSafeInteger;

function stateFault(key, state) {
  const [lo, hi] = STATE_RANGE[key[0]];
  const digits = key.slice(1);
  if (key[0] === "C") {
    const wanted = isLiechtensteinCode(digits);
    if (wanted && state !== LIECHTENSTEIN) return `state ${state}, Liechtenstein's codes have ${LIECHTENSTEIN}`;
    if (!wanted && (state < lo || state > LIECHTENSTEIN - 1)) return `state ${state} outside ${lo}..${LIECHTENSTEIN - 1}`;
    return null;
  }
  return state < lo || state > hi ? `state ${state} outside ${lo}..${hi}` : null;
}

// Returns the units whose entries are well formed with a district in range
// ([key, entry, state in range], for the table checks) and, of those, the units whose
// geometry decodes too ({ key, entry, rings: [Int32Array] }, for topology),
// and the state indices used; readable is false when plz is no object.
export function checkUnits(raw, fault, figures) {
  const indexed = [];
  const sound = [];
  const states = new Set();
  figures.units = {};
  figures.unusualCarriers = [];
  if (!raw.plz || typeof raw.plz !== "object" || Array.isArray(raw.plz)) {
    fault("units", "plz is not an object");
    return { indexed, sound, states, readable: false };
  }
  const perCountry = {};
  const country = (c) => (perCountry[c] ??= { units: 0, rings: 0, points: 0, chars: 0, carriers: 0, inhabitants: 0, area10: 0, labelOutside: 0, areaAgrees: 0 });
  const unusualCarriers = [];

  for (const [key, entry] of Object.entries(raw.plz)) {
    const letter = key[0];
    if (!KEY[letter] || !KEY[letter].test(key)) {
      fault("key form", `key "${key}" is not D+5, A+4 or C+4 digits`);
      continue;
    }
    if (!Array.isArray(entry) || entry.length !== 8) {
      fault("entry layout", `${key} does not hold exactly 8 positions`);
      continue;
    }
    const [name, state, district, inhabitants, area, label, rings, size] = entry;
    const bad = [];
    let stateOk = true;
    let districtOk = true;
    if (typeof name !== "string") bad.push("place names not a text");
    if (!isInt(state)) bad.push("state index not an integer");
    else {
      const f = stateFault(key, state);
      if (f) {
        fault("state index", `${key}: ${f}`);
        stateOk = false;
      }
    }
    if (!isInt(district)) bad.push("district index not an integer");
    else if (district < 0 || district >= raw.lk.length) {
      fault("district index", `${key}: district ${district} outside 0..${raw.lk.length - 1}`);
      districtOk = false;
    }
    // The table checks need only the indices: a fault elsewhere in the
    // entry should not look like a missing state or district too.
    if (isInt(state)) states.add(state);
    if (isInt(state) && isInt(district) && districtOk) indexed.push([key, entry, stateOk]);
    if (!isInt(inhabitants) || inhabitants < 0) bad.push("inhabitants not an integer ≥ 0");
    if (typeof area !== "number" || !(area >= 0)) bad.push("area not a number ≥ 0");
    if (!Array.isArray(label) || label.length !== 2 || !label.every(isInt)) bad.push("label point not two integers");
    if (!Array.isArray(rings) || rings.length === 0 || !rings.every((r) => typeof r === "string")) bad.push("rings not 1+ texts");
    if (!isInt(size)) bad.push("size not an integer");
    if (bad.length) {
      fault("entry layout", `${key}: ${bad.join(", ")}`);
      continue;
    }

    const c = country(letter);
    c.units++;
    if (letter === "D") {
      if (inhabitants > 0 || area > 0) c.carriers++;
      if ((inhabitants > 0) !== (area > 0)) unusualCarriers.push(key);
    } else if (inhabitants !== 0) {
      fault("carrier rule", `${key}: inhabitants ${inhabitants}, Austrian and Swiss units carry 0`);
    }
    c.inhabitants += inhabitants;
    c.area10 += Math.round(area * 10);

    const decoded = [];
    let readable = true;
    rings.forEach((text, r) => {
      const { faults, points } = check(text, { kind: "ring" });
      for (const f of faults) fault("geometry", `${key} ring ${r}: ${f}`);
      if (points) decoded.push(points);
      // A faulty ring would only add confusing topology faults.
      if (faults.length) readable = false;
      c.rings++;
      c.chars += text.length;
      c.points += points ? points.length / 2 : 0;
    });
    if (!readable) continue;
    const computed = unitSize(decoded);
    if (computed !== size) fault("size", `${key}: size ${size}, its largest ring measures ${computed}`);
    const [lx, ly] = label;
    if (lx < 0 || lx > raw.W || ly < 0 || ly > raw.H) fault("label point", `${key}: label point ${lx},${ly} outside the plane`);
    let inside = false;
    for (const flat of decoded) if (pointInRing(lx, ly, flat)) inside = !inside;
    if (!inside) c.labelOutside++;
    if (letter !== "D" && Math.abs(groundArea(size, ly, raw.mk) - area) <= 0.02 * area) c.areaAgrees++;
    sound.push({ key, entry, rings: decoded });
  }
  figures.units = perCountry;
  figures.unusualCarriers = unusualCarriers;
  return { indexed, sound, states, readable: true };
}
