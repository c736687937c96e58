// The text of the selection bar's count.
import { populationFigure } from "../format.js";

const count = new Intl.NumberFormat("de-DE", { maximumFractionDigits: 0 });

/**
 * "1.234 Flächen · 2,5 Mio. Einw.": the count in German digits (the plural
 * stays for one), then the population figure of the statistics unless it
 * is 0 or missing.
 */
export function selectionText(n, stats) {
  const figure = populationFigure(stats);
  return count.format(n) + " Flächen" + (figure ? " · " + figure : "");
}
