// The text of the selection bar's count.
import { populationFigure } from "../format.js";
import { fmtInt } from "../../common/numbers.js";

/**
 * "1.234 Flächen · 2,5 Mio. Einw.": the count in German digits (the plural
 * stays for one), then the population figure of the statistics unless it
 * is 0 or missing.
 */
export function selectionText(n, stats) {
  const figure = populationFigure(stats);
  return fmtInt.format(n) + " Flächen" + (figure ? " · " + figure : "");
}
