// The page writes numbers as German readers write them.

/** Whole numbers with thousands points: "12.345". */
export const fmtInt = new Intl.NumberFormat("de-DE", { maximumFractionDigits: 0 });

/** Areas in km² with one decimal: "1.234,5". */
export const fmtArea = new Intl.NumberFormat("de-DE", { minimumFractionDigits: 1, maximumFractionDigits: 1 });

/** A count with the word for one or for many: "1 Gebiet", "1.200 Gebiete". */
export const countText = (n, one, many) => `${fmtInt.format(n)} ${n === 1 ? one : many}`;
