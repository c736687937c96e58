// The state and district tables. The state table is fixed: its indices are
// stored in every unit and in users' projects. The district table lists names
// in the order they first occur over the German units by key, then the
// Austrian, then the Swiss and Liechtenstein ones, and ends with the cantons
// and Liechtenstein once more, so a Swiss unit's district is its canton.
export const BL = [
  "Sachsen", "Brandenburg", "Thüringen", "Sachsen-Anhalt", "Berlin", "Mecklenburg-Vorpommern", "Hamburg",
  "Niedersachsen", "Schleswig-Holstein", "Bremen", "Nordrhein-Westfalen", "Hessen", "Rheinland-Pfalz", "Bayern",
  "Saarland", "Baden-Württemberg",
  "Wien", "Niederösterreich", "Burgenland", "Oberösterreich", "Salzburg", "Tirol", "Vorarlberg", "Steiermark",
  "Kärnten",
  "Waadt", "Freiburg", "Genf", "Bern", "Wallis", "Neuenburg", "Jura", "Solothurn", "Basel-Stadt",
  "Basel-Landschaft", "Aargau", "Luzern", "Zürich", "Zug", "Obwalden", "Nidwalden", "Uri", "Schwyz", "Tessin",
  "Graubünden", "St. Gallen", "Schaffhausen", "Thurgau", "Glarus", "Appenzell Ausserrhoden",
  "Appenzell Innerrhoden", "Liechtenstein",
];
export const FIRST_CANTON = 25;

// unitsByCountry: { D: [...], A: [...], C: [...] }, each sorted by code.
// Sets unit.districtIndex on every unit and returns the table.
export function buildDistricts(unitsByCountry) {
  const lk = [];
  const index = new Map();
  for (const letter of ["D", "A"]) {
    for (const u of unitsByCountry[letter] ?? []) {
      if (!index.has(u.district)) { index.set(u.district, lk.length); lk.push(u.district); }
      u.districtIndex = index.get(u.district);
    }
  }
  const cantonBase = lk.length;
  lk.push(...BL.slice(FIRST_CANTON));
  for (const u of unitsByCountry.C ?? []) u.districtIndex = cantonBase + (u.state - FIRST_CANTON);
  return lk;
}
