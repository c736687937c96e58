// Place names from different sources, made comparable. GeoNames, Who's On
// First and the municipality list spell the same place differently: umlauts
// written out or not, "Sankt" or "St.", bilingual names joined by " / ",
// and city districts prefixed like "Graz,01.Bez.:".

const SPELLED_OUT = { ä: "ae", ö: "oe", ü: "ue", ß: "ss" };

// One comparable key for a single name.
export function nameKey(name) {
  let s = name.toLowerCase().replace(/^[^,]*,\s*\d+\.\s*bez\.\s*:\s*/, "");
  s = s.replace(/[äöüß]/g, (c) => SPELLED_OUT[c]);
  s = s.normalize("NFD").replace(/[\u0300-\u036f]/g, "");
  s = s.replace(/[-–.,'()/]/g, " ").replace(/\s+/g, " ").trim();
  return s.replace(/\bsankt\b/g, "st").replace(/\bsanct\b/g, "st");
}

// All keys a name can be matched by: bilingual names match by either part.
export function nameKeys(name) {
  const parts = name.split(/\s+\/\s+/);
  const keys = new Set([nameKey(name)]);
  for (const p of parts) keys.add(nameKey(p));
  keys.delete("");
  return [...keys];
}
