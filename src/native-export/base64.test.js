import { test } from "node:test";
import assert from "node:assert/strict";
import { base64OfDataUrl, readAsBase64 } from "./base64.js";

test("the Base64 text is everything after the data URL's first comma", () => {
  // [data URL, Base64 text]
  const cases = [
    ["data:image/png;base64,iVBORw0KGgo=", "iVBORw0KGgo="],
    ["data:text/csv;charset=utf-8;base64,77u/R3J1cHBl", "77u/R3J1cHBl"],
    // an empty Blob: nothing after the comma
    ["data:application/octet-stream;base64,", ""],
    ["data:", ""],
    ["", ""],
    [null, ""],
    // only the first comma separates (a Base64 payload has none of its own)
    ["data:x;base64,QQ==,QQ==", "QQ==,QQ=="],
  ];
  for (const [url, want] of cases) assert.equal(base64OfDataUrl(url), want, String(url));
});

/** A file reader over real Blob bytes, as the page's reader answers: asynchronously. */
class BytesReader {
  readAsDataURL(blob) {
    if (!(blob instanceof Blob)) throw new TypeError("parameter 1 is not of type 'Blob'.");
    blob.arrayBuffer().then((buf) => {
      this.result = `data:${blob.type || "application/octet-stream"};base64,` + Buffer.from(buf).toString("base64");
      this.onload();
    });
  }
}
/** A reader that fails, with the given error (or none, as some readers do). */
const failingReader = (error) =>
  class {
    readAsDataURL() {
      setTimeout(() => {
        this.error = error;
        this.onerror();
      });
    }
  };

test("reading a Blob gives the Base64 of exactly its bytes", async () => {
  // every byte value once, and the empty file
  const all = Uint8Array.from({ length: 256 }, (_, i) => i);
  for (const bytes of [all, new Uint8Array(0), new TextEncoder().encode("\ufeffÄ;😀\r\n")]) {
    const text = await readAsBase64(new Blob([bytes], { type: "text/csv;charset=utf-8" }), BytesReader);
    assert.deepEqual(Buffer.from(text, "base64"), Buffer.from(bytes));
  }
});

test("a failed read rejects with the reader's error, or with a named Error when it has none", async () => {
  const own = new DOMException("The requested file could not be read.", "NotReadableError");
  await assert.rejects(readAsBase64(new Blob(["x"]), failingReader(own)), (e) => e === own);
  await assert.rejects(readAsBase64(new Blob(["x"]), failingReader(null)), (e) => {
    assert.equal(String(e), "Error: Datei konnte nicht gelesen werden.");
    return true;
  });
  // data that is no Blob: the reader throws at once, the promise still rejects
  await assert.rejects(readAsBase64("kein Blob", BytesReader), TypeError);
});
