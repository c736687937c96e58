// The engine's own download function `o`: a browser download of one file.
// Later scripts may replace the global (the export bridge sends files to
// the host); the engine calls it by name at each export.
import { isExportFileName } from "../io/filename.js";

// Long enough for the browser to take the file over; revoking at once may
// cancel the download before it has read the data.
const REVOKE_AFTER_MS = 60_000;

export function browserDownload(name, blob) {
  const url = URL.createObjectURL(blob);
  const a = document.createElement("a");
  a.href = url;
  a.download = name;
  a.rel = "noopener";
  a.hidden = true;
  document.body.appendChild(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(url), REVOKE_AFTER_MS);
}

/** Hands one file to the current global `o`; every name passes the host's rule. */
export function handOut(name, blob) {
  if (!isExportFileName(name)) throw new Error(`Ungültiger Export-Dateiname: ${name}`);
  globalThis.o(name, blob);
}
