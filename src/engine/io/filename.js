// Names of the files the engine hands to `o`. The host saves a file only
// under a name that passes the same rule: 6 to 150 bytes of UTF-8, the
// first six "Zelvo_", no control character (U+0000 to U+001F, U+007F to
// U+009F), no "/" or "\", and after the last "." one of the extensions.

export const EXPORT_EXTENSIONS = Object.freeze(["png", "svg", "csv", "json", "xlsx"]);
export const TEMPLATE_FILE_NAME = "Zelvo_Importvorlage.xlsx";
// What each export button's file is called after "Zelvo_". The pre-filled
// template must not be named like the empty one: the export bridge keeps
// exactly that name as a browser download.
export const EXPORT_KINDS = Object.freeze({
  btnPng: ["Karte", "png"],
  btnSvg: ["Karte", "svg"],
  btnCsvGeb: ["Gebietsdaten", "csv"],
  btnCsvSo: ["Standorte", "csv"],
  btnSave: ["Projekt", "json"],
  btnVorlageIst: ["Importvorlage_Stand", "xlsx"],
});
const PREFIX = "Zelvo_";
const MAX_BYTES = 150;
const FORBIDDEN = /[\u0000-\u001f\u007f-\u009f/\\]/;

const utf8Length = (text) => new TextEncoder().encode(text).length;

export function isExportFileName(name) {
  if (typeof name !== "string") return false;
  const bytes = utf8Length(name);
  if (bytes < PREFIX.length || bytes > MAX_BYTES || !name.startsWith(PREFIX)) return false;
  if (FORBIDDEN.test(name)) return false;
  // A lone surrogate is no character and cannot be written as UTF-8.
  if (/[\ud800-\udfff]/u.test(name)) return false;
  const dot = name.lastIndexOf(".");
  return dot >= 0 && EXPORT_EXTENSIONS.includes(name.slice(dot + 1));
}

/**
 * User text (a project name) as part of a file name: characters the rule
 * forbids, and those Windows does not take in file names (<>:"|?*), become
 * "_"; blanks become "_"; runs of "_" and dots at the ends go.
 */
export function fileNamePart(text) {
  return String(text ?? "")
    .normalize("NFC")
    // Lone surrogates only (the u flag keeps pairs whole): an emoji is a
    // character like any other, a lone half cannot be written as UTF-8.
    .replace(/[\ud800-\udfff]/gu, "")
    .replace(/[\u0000-\u001f\u007f-\u009f/\\<>:"|?*\s]+/g, "_")
    .replace(/_+/g, "_")
    .replace(/^[._]+|[._]+$/g, "");
}

function cutToBytes(text, max) {
  let out = "";
  let bytes = 0;
  for (const ch of text) {
    const b = utf8Length(ch);
    if (bytes + b > max) break;
    out += ch;
    bytes += b;
  }
  return out.replace(/[._]+$/, "");
}

const two = (n) => String(n).padStart(2, "0");

/** The local date as year-month-day: sorts by name and reads anywhere. */
export function fileDate(date) {
  return `${date.getFullYear()}-${two(date.getMonth() + 1)}-${two(date.getDate())}`;
}

/**
 * "Zelvo_<name>_<kind>_<date>.<ext>", the name part only when given.
 * @param {string} kind what the file holds: "Karte", "Gebietsdaten", ...
 * @param {string} ext one of EXPORT_EXTENSIONS
 * @param {Date} date local date of the export
 * @param {string} [name] user text such as a project name; shortened so
 *   that the whole name stays within 150 bytes
 */
export function exportFileName(kind, ext, date, name = "") {
  if (!EXPORT_EXTENSIONS.includes(ext)) throw new RangeError(`unknown export extension ${ext}`);
  const tail = [fileNamePart(kind), fileDate(date)].filter(Boolean).join("_") + "." + ext;
  const room = MAX_BYTES - utf8Length(PREFIX) - utf8Length(tail) - 1;
  const part = cutToBytes(fileNamePart(name), Math.max(0, room));
  const result = PREFIX + (part ? part + "_" : "") + tail;
  if (!isExportFileName(result)) throw new RangeError(`export file name out of rule: ${result}`);
  return result;
}
