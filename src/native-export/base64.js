import { READ_FAILED } from "./texts.js";

/**
 * The Base64 payload of a data URL: everything after its first comma. A
 * Base64 data URL holds exactly one comma; a result without any (an empty
 * file read by some readers) gives the empty text.
 */
export function base64OfDataUrl(dataUrl) {
  const text = typeof dataUrl === "string" ? dataUrl : "";
  const comma = text.indexOf(",");
  return comma < 0 ? "" : text.slice(comma + 1);
}

/**
 * Reads a Blob as Base64 through the page's file reader. Rejects with the
 * reader's own error, or with an Error of our own when the reader reports
 * none, so that the failure always has a text form to show.
 */
export function readAsBase64(blob, FileReaderClass) {
  return new Promise((resolve, reject) => {
    const reader = new FileReaderClass();
    reader.onload = () => resolve(base64OfDataUrl(reader.result));
    reader.onerror = () => reject(reader.error || new Error(READ_FAILED));
    // Throws at once for data that is no Blob; the promise turns that into
    // a rejection like any other read failure.
    reader.readAsDataURL(blob);
  });
}
