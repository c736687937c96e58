// The city list: the largest places of each country from GeoNames, with
// German figures from the Gemeindeverzeichnis (the municipality's
// inhabitants) and Austrian, Swiss and Liechtenstein figures from GeoNames,
// rounded to thousands since they are estimates of another date.
// Name rule: GeoNames names are sometimes English ("Munich", "Vienna",
// "Geneva"). A city keeps its GeoNames name when that is an official place
// name of its country within 20 km (German municipalities, Austrian places
// and municipalities of the postal list, Swiss localities); otherwise it takes
// the first of its alternate names that is (Austrian places such as
// "Wien, Innere Stadt" also count by their part before the comma), or keeps
// it when an official name is the same with a qualifier ("Oldenburg (Oldb)"). Official lists name places the way
// locals write them, so this gives "München", "Wien", "Köln", "Genève".
// Assumes: GeoNames' tab-separated cities1000 layout (19 columns).
import { readTable, sourcePath, SourceError } from "./source-files.js";
import { forward } from "./projection.js";

export const inputs = ["cities/cities1000-dach-li.tsv", "de/gemeindeverzeichnis-2021.csv",
  "at/zipcodes.at.csv", "ch/AMTOVZ_CSV_WGS84.csv"];

export const PER_COUNTRY = { DE: 120, AT: 16, CH: 15 };

const GEONAMES = ["geonameid", "name", "asciiname", "alternatenames", "latitude", "longitude", "fclass", "fcode",
  "country", "cc2", "admin1", "admin2", "admin3", "admin4", "population", "elevation", "dem", "timezone", "modified"];

// "München, Landeshauptstadt" -> "München"; "Halle (Saale), Stadt" stays
// "Halle (Saale)".
export function municipalityBaseName(name) {
  return name.split(", ")[0].trim();
}

function km(a, b) {
  const rad = Math.PI / 180;
  const dx = (a.lon - b.lon) * Math.cos(((a.lat + b.lat) / 2) * rad) * 111.2;
  const dy = (a.lat - b.lat) * 111.2;
  return Math.hypot(dx, dy);
}

// Places within `radius` km of a point, through a grid of cells `cell`
// degrees wide. A degree of longitude shrinks with the latitude (0.25° is
// under 18 km at 51° N), so the cells searched each way are counted from
// the radius, not fixed at one.
export function nearbyIndex(places, cell = 0.25) {
  const grid = new Map();
  for (const p of places) {
    const k = `${Math.floor(p.lon / cell)},${Math.floor(p.lat / cell)}`;
    if (!grid.has(k)) grid.set(k, []);
    grid.get(k).push(p);
  }
  return (pt, radius) => {
    const out = [];
    const gx = Math.floor(pt.lon / cell), gy = Math.floor(pt.lat / cell);
    // The widest latitude the search reaches sets the span in longitude.
    const ny = Math.ceil(radius / (cell * 111.2));
    const far = Math.min(89, Math.abs(pt.lat) + ny * cell);
    const nx = Math.ceil(radius / (cell * 111.2 * Math.cos((far * Math.PI) / 180)));
    for (let x = gx - nx; x <= gx + nx; x++) for (let y = gy - ny; y <= gy + ny; y++) {
      for (const p of grid.get(`${x},${y}`) ?? []) if (km(p, pt) <= radius) out.push(p);
    }
    return out;
  };
}

// Whether an official name is the city's name with a qualifier added: in
// brackets ("Oldenburg (Oldb)"), a second language after "/" ("Cottbus/
// Chóśebuz") or lower-case words ("Weiden i.d.OPf.", "Rottenburg am Neckar").
export function qualifies(official, name) {
  if (!official.startsWith(name) || official === name) return false;
  const rest = official.slice(name.length);
  return /^ ?\(/.test(rest) || rest.startsWith("/") || /^ \p{Ll}/u.test(rest);
}

// The official place a city stands for, and the name to show: its own name
// when that is official, else the first official one among its alternates,
// else an official name that is its own with a qualifier (the city keeps its
// plain name then). Nearest first among equals. Null when nothing matches.
export function matchOfficial(city, nearby) {
  const near = nearby(city, 20).sort((a, b) => km(a, city) - km(b, city));
  const exact = (n) => near.find((p) => p.name === n);
  let place = exact(city.name);
  if (place) return { name: city.name, place };
  for (const alt of city.alternates) {
    place = exact(alt);
    if (place) return { name: alt, place };
  }
  place = near.find((p) => qualifies(p.name, city.name));
  return place ? { name: city.name, place } : null;
}

export function officialName(city, nearby) {
  return matchOfficial(city, nearby)?.name ?? null;
}

export function readCities(srcDir) {
  const file = sourcePath(srcDir, inputs[0]);
  const rows = readTable(file, { sep: "\t", header: false, names: GEONAMES });
  return rows.map((r) => {
    const lat = Number(r.latitude), lon = Number(r.longitude), population = Number(r.population);
    if (!Number.isFinite(lat) || !Number.isFinite(lon) || !Number.isFinite(population)) {
      throw new SourceError(file, `row ${r.geonameid} has non-numeric coordinates or population`);
    }
    return { name: r.name, alternates: r.alternatenames ? r.alternatenames.split(",") : [], lat, lon,
      population, fcode: r.fcode, country: r.country };
  });
}

export function buildCities(srcDir, log = () => {}) {
  const cities = readCities(srcDir).filter((c) => c.fcode !== "PPLX");
  const gv = readTable(sourcePath(srcDir, inputs[1]), { columns: ["satzart", "ars", "name", "einwohner", "lon", "lat"] })
    .filter((r) => r.satzart === "60" && r.lon && r.lat && Number(r.lon) && Number(r.lat))
    .map((r) => ({ name: municipalityBaseName(r.name), ars: r.ars, inhabitants: Number(r.einwohner), lon: Number(r.lon), lat: Number(r.lat) }));
  const at = readTable(sourcePath(srcDir, inputs[2]), { columns: ["place", "community", "latitude", "longitude"] })
    .flatMap((r) => [r.place, r.place.split(",")[0], r.community]
      .map((name) => ({ name: name.trim(), lon: Number(r.longitude), lat: Number(r.latitude) })));
  const ch = readTable(sourcePath(srcDir, inputs[3]), { sep: ";", columns: ["Ortschaftsname", "Gemeindename", "E", "N"] })
    .flatMap((r) => [r.Ortschaftsname, r.Gemeindename].map((name) => ({ name, lon: Number(r.E), lat: Number(r.N) })));
  const official = { DE: nearbyIndex(gv), AT: nearbyIndex(at), CH: nearbyIndex(ch) };

  const rows = [];
  const report = [];
  const unnamed = [];
  // Germany: each municipality once, through its most populous GeoNames place
  // of the same official name nearby.
  const gvNearby = official.DE;
  const taken = new Map();
  for (const c of cities.filter((city) => city.country === "DE").sort((a, b) => b.population - a.population)) {
    const match = matchOfficial(c, gvNearby);
    if (!match) { unnamed.push(c); continue; }
    const { name, place: m } = match;
    if (taken.has(m.ars)) continue;
    taken.set(m.ars, { name, lon: c.lon, lat: c.lat, inhabitants: m.inhabitants });
  }
  rows.push(...[...taken.values()].sort((a, b) => b.inhabitants - a.inhabitants).slice(0, PER_COUNTRY.DE));
  for (const country of ["AT", "CH"]) {
    const list = cities.filter((c) => c.country === country).sort((a, b) => b.population - a.population);
    const chosen = [];
    for (const c of list) {
      if (chosen.length >= PER_COUNTRY[country]) break;
      const name = officialName(c, official[country]) ?? c.name;
      if (chosen.some((x) => x.name === name)) continue;
      chosen.push({ name, lon: c.lon, lat: c.lat, inhabitants: Math.round(c.population / 1000) * 1000 });
    }
    rows.push(...chosen);
  }
  const capital = cities.find((c) => c.country === "LI" && c.fcode === "PPLC");
  if (capital) rows.push({ name: capital.name, lon: capital.lon, lat: capital.lat, inhabitants: Math.round(capital.population / 1000) * 1000 });

  rows.sort((a, b) => b.inhabitants - a.inhabitants || (a.name < b.name ? -1 : a.name > b.name ? 1 : 0));
  const list = rows.map((r) => {
    const [x, y] = forward(r.lon, r.lat);
    return [r.name, Math.round(x), Math.round(y), r.inhabitants];
  });
  report.push(`Cities: ${list.length} (DE ${Math.min(taken.size, PER_COUNTRY.DE)}, AT/CH up to ${PER_COUNTRY.AT}/${PER_COUNTRY.CH}, LI ${capital ? 1 : 0}); first: ${list.slice(0, 5).map((r) => r[0]).join(", ")}`);
  if (unnamed.length) {
    report.push(`Cities: German GeoNames places without an official municipality name nearby: ${unnamed.length},`
      + ` the largest ${unnamed.slice(0, 3).map((c) => `${c.name} (${c.population})`).join(", ")}`);
  }
  log(`  cities: ${list.length}`);
  return { cities: list, report };
}
