// The postal-code range grammar of the selection panel:
//   items separated by commas; each a code prefix ("5") or a span of
//   prefixes of equal length ("76-79"); "A-" in front names Austrian codes,
//   "CH-" Swiss and Liechtenstein codes, bare digits German codes.
//   "5, 76-79, A-10, CH-8"

const CODE_LENGTH = { D: 5, A: 4, C: 4 };

/**
 * @returns {{ok: true, items: {country, lo, hi, len}[]} | {ok: false, error: string}}
 *   lo and hi are the span's ends as numbers, len their digit count.
 */
export function parsePlzRanges(text) {
  const items = [];
  const parts = String(text).split(",");
  if (!String(text).trim()) return { ok: false, error: "Keine PLZ-Bereiche angegeben." };
  for (const raw of parts) {
    const part = raw.trim();
    if (!part) continue;
    const m = /^(?:(A|CH)\s*-\s*)?(\d+)(?:\s*-\s*(\d+))?$/i.exec(part);
    if (!m) return { ok: false, error: `PLZ-Bereich nicht lesbar: „${part}“` };
    const country = m[1] ? (m[1].toUpperCase() === "A" ? "A" : "C") : "D";
    const lo = m[2];
    const hi = m[3] ?? m[2];
    if (lo.length !== hi.length) return { ok: false, error: `Bereich „${part}“: beide Enden brauchen gleich viele Ziffern.` };
    if (lo.length > CODE_LENGTH[country]) return { ok: false, error: `Bereich „${part}“: zu viele Ziffern.` };
    if (Number(lo) > Number(hi)) return { ok: false, error: `Bereich „${part}“: Anfang liegt hinter dem Ende.` };
    items.push({ country, lo: Number(lo), hi: Number(hi), len: lo.length });
  }
  if (!items.length) return { ok: false, error: "Keine PLZ-Bereiche angegeben." };
  return { ok: true, items };
}

/** Whether a postal key ("D76131", "A1010", "C9490") falls in one of the items. */
export function plzInRanges(key, items) {
  const digits = key.slice(1);
  for (const it of items) {
    if (key[0] !== it.country || digits.length < it.len) continue;
    const p = Number(digits.slice(0, it.len));
    if (p >= it.lo && p <= it.hi) return true;
  }
  return false;
}
