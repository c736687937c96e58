import { test } from "node:test";
import assert from "node:assert/strict";
import { failureText } from "./failure.js";
import { staysBrowserDownload } from "./routing.js";

test("a failure's text form: host texts unchanged, errors as name: message", () => {
  const noText = Object.create(null);
  const badText = { name: "Kaputt", message: "kein Text", toString() { throw new Error("nope"); } };
  // [failure, text]
  const cases = [
    ["Ungültiger Export-Dateiname.", "Ungültiger Export-Dateiname."],
    ["Unerwarteter Pfadtyp: file:///tmp/x", "Unerwarteter Pfadtyp: file:///tmp/x"],
    ["", ""],
    [new Error("Datei konnte nicht gelesen werden."), "Error: Datei konnte nicht gelesen werden."],
    [new DOMException("The requested file could not be read.", "NotReadableError"), "NotReadableError: The requested file could not be read."],
    [new TypeError("x is not a Blob"), "TypeError: x is not a Blob"],
    [undefined, "undefined"],
    [noText, "Error"],
    [badText, "Kaputt: kein Text"],
  ];
  for (const [failure, want] of cases) assert.equal(failureText(failure), want);
});

test("only the exact empty template name, or a missing host, keeps the browser download", () => {
  // [file name, host present, stays a browser download]
  const cases = [
    ["Zelvo_Importvorlage.xlsx", true, true],
    ["Zelvo_Importvorlage.xlsx", false, true],
    ["Zelvo_Karte_2026-12-18.png", false, true],
    ["Zelvo_Karte_2026-12-18.png", true, false],
    ["Zelvo_Importvorlage_Stand_2026-12-18.xlsx", true, false],
    ["zelvo_Importvorlage.xlsx", true, false],
    ["Zelvo_Importvorlage.XLSX", true, false],
    [" Zelvo_Importvorlage.xlsx", true, false],
  ];
  for (const [name, host, want] of cases) assert.equal(staysBrowserDownload(name, host), want, `${name} ${host}`);
});
