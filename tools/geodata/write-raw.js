// Writes the geodata set in its stored form: one line of JSON without white
// space, members in their fixed order, letters outside ASCII as themselves,
// numbers in their shortest form and every area with one decimal. Texts that
// would need a backslash escape (quote, backslash, control characters) are
// cleaned here and reported, so the file never holds a backslash.
import { W, H, mx0, my1, mk } from "./projection.js";

// Keeps a text writable without escapes: control characters and backslashes
// go, a double quote becomes a single one.
export function cleanText(text, where, report) {
  // A lone surrogate would be escaped by JSON: it becomes U+FFFD instead.
  const clean = text.replace(/[\u0000-\u001f\u007f-\u009f\\]/g, "").replace(/"/g, "'").toWellFormed();
  if (clean !== text) report.push(`Cleaned text of ${where}: ${JSON.stringify(text)}`);
  return clean;
}

const str = (s) => JSON.stringify(s);

export function formatArea(km2) {
  if (!Number.isFinite(km2) || km2 < 0) throw new RangeError(`bad area ${km2}`);
  return (Math.round(km2 * 10) / 10).toFixed(1);
}

function int(n, what) {
  if (!Number.isSafeInteger(n)) throw new RangeError(`${what} is not an integer: ${n}`);
  return String(n);
}

// data: { bl, lk, plz: [[key, entry]...], aqua, rivers, roadsP, roadsS, cities }
// entry: [names, state, district, inhabitants, area, [x, y], [strings], size]
export function serialise(data, report = []) {
  const parts = [];
  parts.push(`{"W":${W},"H":${H},"mx0":${str(mx0)},"my1":${str(my1)},"mk":${str(mk)}`);
  parts.push(`,"bl":[${data.bl.map((t, i) => str(cleanText(t, `state ${i}`, report))).join(",")}]`);
  parts.push(`,"lk":[${data.lk.map((t, i) => str(cleanText(t, `district ${i}`, report))).join(",")}]`);
  const units = data.plz.map(([key, e]) => {
    const [names, state, district, inhabitants, area, [lx, ly], rings, size] = e;
    return `${str(key)}:[${str(cleanText(names, key, report))},${int(state, "state")},${int(district, "district")},`
      + `${int(inhabitants, "inhabitants")},${formatArea(area)},[${int(lx, "label x")},${int(ly, "label y")}],`
      + `[${rings.map(str).join(",")}],${int(size, "size")}]`;
  });
  parts.push(`,"plz":{${units.join(",")}}`);
  for (const layer of ["aqua", "rivers", "roadsP", "roadsS"]) parts.push(`,${str(layer)}:[${data[layer].map(str).join(",")}]`);
  const cities = data.cities.map(([name, x, y, n]) =>
    `[${str(cleanText(name, `city ${name}`, report))},${int(x, "city x")},${int(y, "city y")},${int(n, "city inhabitants")}]`);
  parts.push(`,"cities":[${cities.join(",")}]}`);
  const text = parts.join("");
  if (text.includes("\\")) throw new Error("the stored form must not contain a backslash");
  return text;
}
