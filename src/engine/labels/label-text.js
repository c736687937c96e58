// Texts the map shows for values: labels on the units, the ends of the
// gradient legend and the class legend. DOM-free.

const plain = new Intl.NumberFormat("de-DE", { maximumFractionDigits: 2 });
const small = new Intl.NumberFormat("de-DE", { maximumSignificantDigits: 3 });

/** A value in German form for reading on the map: "12.345,67", "0,00123". */
export function formatValue(n) {
  if (typeof n !== "number" || !Number.isFinite(n)) return "";
  // Two decimals would show a small value as 0.
  return n !== 0 && Math.abs(n) < 0.01 ? small.format(n) : plain.format(n);
}

// A name drawn on the map is cut here, with an ellipsis: a label that runs
// across the map helps nobody, and WebKitGTK lays out an SVG text in time
// that grows with the square of its length (a name of 10,000 characters
// froze the window for a minute). The name itself stays whole in the state.
export const MAX_LABEL_CHARS = 80;

/** `text` cut to at most `max` characters (code points) with "…" at the end. */
export function shortLabel(text, max = MAX_LABEL_CHARS) {
  const s = String(text ?? "");
  if (s.length <= max) return s;
  // Code points, so that no emoji or other pair is cut in half; the walk
  // stops after max + 1 of them, whatever the length.
  const points = [];
  for (const p of s) {
    points.push(p);
    if (points.length > max) break;
  }
  if (points.length <= max) return s;
  return points.slice(0, max - 1).join("").trimEnd() + "…";
}

/**
 * The lines of one label, in the order name, value, description; only
 * the switched-on parts that hold something.
 * @param {{gebiet: boolean, wert: boolean, beschreibung: boolean}} show
 */
export function labelLines(show, name, wert, beschreibung) {
  const lines = [];
  if (show.gebiet && name) lines.push(shortLabel(name));
  if (show.wert && typeof wert === "number" && Number.isFinite(wert)) lines.push(formatValue(wert));
  if (show.beschreibung && beschreibung) lines.push(shortLabel(beschreibung));
  return lines;
}

/** Texts of the class legend rows: "bis 10", "über 10 bis 20", …, "über 80". */
export function classRangeTexts(bounds) {
  const n = bounds.length;
  const set = (b) => b !== null && b !== undefined && Number.isFinite(b);
  const out = [];
  let below = null;
  for (let i = 0; i < n; i++) {
    const b = bounds[i];
    if (i === n - 1) out.push(below === null ? (n === 1 && set(b) ? "alle Werte" : "alle übrigen Werte") : `über ${formatValue(below)}`);
    else if (!set(b)) out.push("–");
    else out.push(below === null ? `bis ${formatValue(b)}` : `über ${formatValue(below)} bis ${formatValue(b)}`);
    if (i < n - 1 && set(b)) below = b;
  }
  return out;
}
