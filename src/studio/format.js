// Number texts the shell shows beside the engine's own.

/**
 * The selection count that `selCount` shows: every non-digit dropped (so a
 * thousands dot simply disappears), nothing left counts as 0.
 */
export function selectionCount(text) {
  const digits = String(text ?? "").replace(/[^0-9]/g, "");
  return digits ? Number.parseInt(digits, 10) : 0;
}

const compact = new Intl.NumberFormat("de-DE", { notation: "compact", compactDisplay: "short", maximumFractionDigits: 1 });

/**
 * "12.345 Einw.", "2,5 Mio. DE-Einw." for population statistics
 * {population, partial}; "" when there is no population to show (only
 * German units carry figures, so partial sets are labelled as such).
 */
export function populationFigure(stats) {
  const n = Number(stats?.population);
  if (!Number.isFinite(n) || n === 0) return "";
  return compact.format(n) + (stats.partial ? " DE-Einw." : " Einw.");
}
