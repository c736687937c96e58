// Colours are kept as "#rrggbb" in lower case, the form colour inputs give.

const LONG = /^#?([0-9a-f]{6})$/i;
const SHORT = /^#([0-9a-f])([0-9a-f])([0-9a-f])$/i;

/** "#RRGGBB", "rrggbb" or "#rgb" -> "#rrggbb"; anything else -> null. */
export function normaliseColour(value) {
  if (typeof value !== "string") return null;
  const text = value.trim();
  let m = LONG.exec(text);
  if (m) return "#" + m[1].toLowerCase();
  m = SHORT.exec(text);
  if (m) return ("#" + m[1] + m[1] + m[2] + m[2] + m[3] + m[3]).toLowerCase();
  return null;
}

// Colours for territories and site groups that arrive without one (an
// import naming a new territory or group); taken in turn.
export const PALETTE = Object.freeze([
  "#3d9be9", "#e9823d", "#4fb360", "#d9534f", "#9b6fd6",
  "#e0c341", "#3fbfbf", "#d66fa8", "#8c6d4f", "#7f8c99",
]);
