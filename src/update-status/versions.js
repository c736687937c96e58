// Pure helpers of the version dialog: version order, release-note clean-up
// and the texts of dates and times.

/** The first three dot-separated numbers; a missing or non-numeric part is 0. */
function parts(version) {
  const items = String(version ?? "").split(".");
  return [0, 1, 2].map((i) => (/^\d+$/.test(items[i] ?? "") ? Number(items[i]) : 0));
}

/** Negative, 0 or positive as `a` is older than, level with or newer than `b`. */
export function compareVersions(a, b) {
  const pa = parts(a);
  const pb = parts(b);
  for (let i = 0; i < 3; i++) if (pa[i] !== pb[i]) return pa[i] < pb[i] ? -1 : 1;
  return 0;
}

// Release notes often repeat the product and version before a dash; the
// dialog shows the version elsewhere already.
const NOTES_HEAD = /^Zelvo Builder\s+[0-9.]+\s*[-\u2013]\s*/;

export function stripNotes(notes) {
  return String(notes ?? "").replace(NOTES_HEAD, "");
}

// A release date is a calendar day, the same in every time zone: the text
// is read as midnight UTC of that day and shown in UTC, so that no zone west
// of UTC shows the day before.
const DATE_FORMAT = new Intl.DateTimeFormat("de-DE", { day: "2-digit", month: "long", year: "numeric", timeZone: "UTC" });

/** "2026-03-05" as "05. März 2026", in every time zone; "" when it is no such date. */
export function formatDate(datum) {
  if (typeof datum !== "string" || !/^\d{4}-\d{2}-\d{2}$/.test(datum)) return "";
  const date = new Date(datum + "T00:00:00Z");
  return Number.isNaN(date.getTime()) ? "" : DATE_FORMAT.format(date);
}

/** The local time of `date` as "HH:MM". */
export function formatClock(date) {
  const pad = (n) => String(n).padStart(2, "0");
  return `${pad(date.getHours())}:${pad(date.getMinutes())}`;
}
