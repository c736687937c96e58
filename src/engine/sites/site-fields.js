// The text fields of a site as users fill them in (the panel's new-site
// row and the site dialog): a postal code written bare (German), after
// "A-" (Austria) or "CH-" (Switzerland, Liechtenstein); longitude and
// latitude in degrees, a decimal comma allowed; a radius in km. Each
// reader gives the value or a German notice saying what is wrong.
import { toPostalKey } from "../state/keys.js";
import { parseNumber } from "../io/numbers.js";
import {
  plzUnknown, plzAmbiguous, notAPlz, LONGITUDE, LATITUDE, degreesNotANumber, degreesOutOfRange, COORDINATES_TOGETHER,
  radiusInvalid, radiusTooLarge,
} from "./texts.js";

/** @returns {{key: string} | {error: string}} key "" for an empty field */
export function readPlz(text, lookup) {
  const t = String(text ?? "").trim();
  if (!t) return { key: "" };
  const r = toPostalKey(t, lookup.hasPlz);
  if (r.key) return { key: r.key };
  if (r.error === "unknown") return { error: plzUnknown(t) };
  if (r.error === "ambiguous") return { error: plzAmbiguous(t) };
  return { error: notAPlz(t) };
}

function degrees(text, what, limit) {
  const t = String(text ?? "").trim();
  const n = parseNumber(t);
  if (n === undefined) return { error: degreesNotANumber(what, t) };
  if (n !== null && Math.abs(n) > limit) return { error: degreesOutOfRange(what, t, limit) };
  return { value: n };
}

/** @returns {{lon: number|null, lat: number|null} | {error: string}} both null when both fields are empty */
export function readCoordinates(lonText, latText) {
  const lon = degrees(lonText, LONGITUDE, 180);
  if (lon.error) return lon;
  const lat = degrees(latText, LATITUDE, 90);
  if (lat.error) return lat;
  if ((lon.value === null) !== (lat.value === null)) return { error: COORDINATES_TOGETHER };
  return { lon: lon.value, lat: lat.value };
}

// Wider circles than the map itself say more about a typo than a site.
export const MAX_RADIUS_KM = 2000;

/** @returns {{value: number|null} | {error: string}} null for an empty field or 0 */
export function readRadius(text) {
  const t = String(text ?? "").trim();
  const n = parseNumber(t);
  if (n === undefined || (n !== null && n < 0)) return { error: radiusInvalid(t) };
  if (n > MAX_RADIUS_KM) return { error: radiusTooLarge(t, MAX_RADIUS_KM) };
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
