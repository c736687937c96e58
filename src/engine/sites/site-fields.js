// The text fields of a site as users fill them in (the panel's new-site
// row and the site dialog): a postal code written bare (German), after
// "A-" (Austria) or "CH-" (Switzerland, Liechtenstein); longitude and
// latitude in degrees, a decimal comma allowed; a radius in km. Each
// reader gives the value or a German notice saying what is wrong.
import { toPostalKey } from "../state/keys.js";
import { parseNumber } from "../io/numbers.js";
import { fmtInt } from "../../common/numbers.js";

/** @returns {{key: string} | {error: string}} key "" for an empty field */
export function readPlz(text, lookup) {
  const t = String(text ?? "").trim();
  if (!t) return { key: "" };
  const r = toPostalKey(t, lookup.hasPlz);
  if (r.key) return { key: r.key };
  if (r.error === "unbekannt") return { error: `Die Postleitzahl „${t}“ gibt es in den Kartendaten nicht.` };
  if (r.error === "mehrdeutig") return { error: `„${t}“ gibt es in Österreich und in der Schweiz – bitte „A-${t}“ oder „CH-${t}“ schreiben.` };
  return { error: `„${t}“ ist keine Postleitzahl (Beispiele: 10115, A-1010, CH-8001).` };
}

function degrees(text, what, limit) {
  const t = String(text ?? "").trim();
  const n = parseNumber(t);
  if (n === undefined) return { error: `${what} „${t}“ ist keine Zahl (Beispiel: 13,405).` };
  if (n !== null && Math.abs(n) > limit) return { error: `${what} ${t} liegt außerhalb von ±${limit}°.` };
  return { value: n };
}

/** @returns {{lon: number|null, lat: number|null} | {error: string}} both null when both fields are empty */
export function readCoordinates(lonText, latText) {
  const lon = degrees(lonText, "Der Längengrad", 180);
  if (lon.error) return lon;
  const lat = degrees(latText, "Der Breitengrad", 90);
  if (lat.error) return lat;
  if ((lon.value === null) !== (lat.value === null)) return { error: "Längen- und Breitengrad nur zusammen angeben." };
  return { lon: lon.value, lat: lat.value };
}

// Wider circles than the map itself say more about a typo than a site.
export const MAX_RADIUS_KM = 2000;

/** @returns {{value: number|null} | {error: string}} null for an empty field or 0 */
export function readRadius(text) {
  const t = String(text ?? "").trim();
  const n = parseNumber(t);
  if (n === undefined || (n !== null && n < 0)) return { error: `Der Umkreis „${t}“ ist keine gültige Zahl in km (Beispiel: 25 oder 12,5).` };
  if (n > MAX_RADIUS_KM) return { error: `Der Umkreis ${t} km ist größer als ${fmtInt.format(MAX_RADIUS_KM)} km.` };
  return { value: n || null };
}

/**
 * The four fields of a site (postal code, longitude, latitude, radius) read
 * together, as the new-site row and the site dialog both take them.
 * @returns {{plzKey: string, lon: number|null, lat: number|null, radius: number|null} | {error: string}}
 *   the first field's notice that is wrong
 */
export function readSiteFields({ plz, lon, lat, radius }, lookup) {
  const p = readPlz(plz, lookup);
  const c = readCoordinates(lon, lat);
  const r = readRadius(radius);
  const problem = [p, c, r].find((x) => x.error);
  if (problem) return { error: problem.error };
  return { plzKey: p.key, lon: c.lon, lat: c.lat, radius: r.value };
}
