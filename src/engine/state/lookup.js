// What the state operations need to know of the geodata, taken from RAW
// once: which postal keys exist and their inhabitants (position 3, the
// carrier rule: German units only).

/** @param {{plz: Record<string, any[]>}} raw */
export function createPlzLookup(raw) {
  const plz = raw.plz;
  const has = (key) => typeof key === "string" && Object.hasOwn(plz, key);
  return {
    hasPlz: has,
    population: (key) => (has(key) ? Number(plz[key][3]) || 0 : 0),
    placeName: (key) => (has(key) ? String(plz[key][0] ?? "") : ""),
  };
}
