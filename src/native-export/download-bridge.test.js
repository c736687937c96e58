import { test } from "node:test";
import assert from "node:assert/strict";
import { installDownloadBridge } from "./download-bridge.js";
import { hostInvoke } from "./host.js";
import { createFeedback } from "./feedback.js";

class BytesReader {
  readAsDataURL(blob) {
    if (!(blob instanceof Blob)) throw new TypeError("parameter 1 is not of type 'Blob'.");
    blob.arrayBuffer().then((buf) => {
      this.result = "data:application/octet-stream;base64," + Buffer.from(buf).toString("base64");
      this.onload();
    });
  }
}

/**
 * A window as the bridge sees it at load: the engine's `o` and `k`, an
 * alert, and a host whose `answer(args)` settles each call (a value, or a
 * Promise). Every call is recorded.
 */
function fakeWindow({ host = true, answer = () => "/home/nutzer/Zelvo_Karte.png", o } = {}) {
  const win = { downloads: [], notices: [], alerts: [], calls: [], FileReader: BytesReader };
  win.o = o !== undefined ? o : function (name, blob) {
    win.downloads.push({ name, blob, receiver: this });
    return "engine result";
  };
  win.k = (text, isError) => win.notices.push([text, isError]);
  win.alert = (text) => win.alerts.push(text);
  if (host) {
    win.zelvoHost = {
      invoke(command, args) {
        win.calls.push({ command, args, receiver: this });
        return Promise.resolve().then(() => answer(args));
      },
    };
  }
  return win;
}
const install = (win) => installDownloadBridge(win, hostInvoke(win), createFeedback(win));
const blob = (text) => new Blob([text]);
const b64 = (text) => Buffer.from(text).toString("base64");

test("with the host: the file goes to save_export_file as Base64, and the answer decides the message", async () => {
  // [host answer, notice]
  const cases = [
    ["/home/nutzer/Zelvo_Karte.png", ["Gespeichert: /home/nutzer/Zelvo_Karte.png", false]],
    ["C:\\Users\\nutzer\\Zelvo Karte ü.png", ["Gespeichert: C:\\Users\\nutzer\\Zelvo Karte ü.png", false]],
    [null, ["Speichern abgebrochen.", false]],
    // anything but a non-empty text counts as cancelled
    ["", ["Speichern abgebrochen.", false]],
    [undefined, ["Speichern abgebrochen.", false]],
    [42, ["Speichern abgebrochen.", false]],
  ];
  for (const [value, notice] of cases) {
    const win = fakeWindow({ answer: () => value });
    install(win);
    const result = win.o("Zelvo_Karte.png", blob("PNG\0bytes"));
    assert.ok(result instanceof Promise, "the native path answers with a promise");
    assert.deepEqual(win.notices, [], "nothing is said before the host answers");
    assert.equal(await result, undefined);
    assert.equal(win.calls.length, 1);
    assert.equal(win.calls[0].command, "save_export_file");
    assert.deepEqual(win.calls[0].args, { filename: "Zelvo_Karte.png", contentBase64: b64("PNG\0bytes") });
    assert.equal(win.calls[0].receiver, win.zelvoHost, "invoked on the bridge object");
    assert.deepEqual(win.notices, [notice], String(value));
    assert.deepEqual(win.downloads, []);
  }
});

test("rejections and read failures end in one error message; the promise itself never rejects", async () => {
  // [answer or failure, data, notice]
  const cases = [
    [() => Promise.reject("Ungültiger Export-Dateiname."), blob("x"), "Export fehlgeschlagen: Ungültiger Export-Dateiname."],
    [() => Promise.reject("Exportdatei ist zu groß."), blob("x"), "Export fehlgeschlagen: Exportdatei ist zu groß."],
    [() => Promise.reject("Der Befehl save_export_file ist in dieser Version noch nicht verfügbar."), blob("x"),
      "Export fehlgeschlagen: Der Befehl save_export_file ist in dieser Version noch nicht verfügbar."],
    [() => { throw "Unerwarteter Pfadtyp: file:///x"; }, blob("x"), "Export fehlgeschlagen: Unerwarteter Pfadtyp: file:///x"],
    // data that is no Blob cannot be read: nothing reaches the host
    [() => "/never", "kein Blob", "Export fehlgeschlagen: TypeError: parameter 1 is not of type 'Blob'."],
  ];
  for (const [answer, data, text] of cases) {
    const win = fakeWindow({ answer });
    install(win);
    await win.o("Zelvo_Karte.png", data);
    assert.deepEqual(win.notices, [[text, true]]);
    if (typeof data === "string") assert.equal(win.calls.length, 0, "no host call after a failed read");
  }
  // a reader that fails, with its own error or without one
  for (const [error, text] of [
    [null, "Export fehlgeschlagen: Error: Datei konnte nicht gelesen werden."],
    [new DOMException("The requested file could not be read.", "NotReadableError"), "Export fehlgeschlagen: NotReadableError: The requested file could not be read."],
  ]) {
    const win = fakeWindow();
    win.FileReader = class {
      readAsDataURL() {
        setTimeout(() => ((this.error = error), this.onerror()));
      }
    };
    install(win);
    await win.o("Zelvo_Karte.png", blob("x"));
    assert.deepEqual(win.notices, [[text, true]]);
    assert.equal(win.calls.length, 0, "nothing is sent after a failed read");
  }
  // a host whose invoke throws at once is a rejection like any other
  const win = fakeWindow();
  win.zelvoHost.invoke = () => {
    throw "kaputt";
  };
  install(win);
  await win.o("Zelvo_Karte.svg", blob("<svg/>"));
  assert.deepEqual(win.notices, [["Export fehlgeschlagen: kaputt", true]]);
});

test("the empty template, and every file without the host, stay the engine's download with its result", async () => {
  // [host present, file name]
  const cases = [
    [true, "Zelvo_Importvorlage.xlsx"],
    [false, "Zelvo_Importvorlage.xlsx"],
    [false, "Zelvo_Karte.png"],
    [false, "Zelvo_Projekt.json"],
  ];
  for (const [host, name] of cases) {
    const win = fakeWindow({ host });
    install(win);
    const data = blob("bytes");
    assert.equal(win.o(name, data), "engine result", "the engine's own result comes back");
    assert.equal(win.downloads.length, 1);
    assert.equal(win.downloads[0].name, name);
    assert.equal(win.downloads[0].blob, data, "the same Blob, not a copy");
    assert.equal(win.downloads[0].receiver, win, "called with the same receiver");
    assert.deepEqual(win.notices, [["Download gestartet – Datei im Downloadordner prüfen.", false]]);
    assert.deepEqual(win.calls, []);
  }
  // the pre-filled template is not the empty one
  const win = fakeWindow();
  install(win);
  await win.o("Zelvo_Importvorlage_Stand_2026-12-18.xlsx", blob("x"));
  assert.equal(win.downloads.length, 0);
  assert.equal(win.calls.length, 1);
});

test("a failing browser download is not reported as started", () => {
  const win = fakeWindow({ host: false, o: () => { throw new Error("blocked"); } });
  install(win);
  assert.throws(() => win.o("Zelvo_Karte.png", blob("x")), /blocked/);
  assert.deepEqual(win.notices, []);
});

test("several exports under way at once: each gets its own call and its own message, in the order they settle", async () => {
  const pending = [];
  const win = fakeWindow({ answer: (args) => new Promise((resolve, reject) => pending.push({ args, resolve, reject })) });
  install(win);
  const files = ["Zelvo_Karte.png", "Zelvo_Karte.svg", "Zelvo_Gebietsdaten.csv"];
  const done = files.map((name, i) => win.o(name, blob("Inhalt " + i)));
  while (pending.length < 3) await new Promise((r) => setTimeout(r, 1));
  assert.deepEqual(pending.map((p) => p.args.filename).sort(), [...files].sort());
  const by = (name) => pending.find((p) => p.args.filename === name);
  assert.equal(by("Zelvo_Karte.svg").args.contentBase64, b64("Inhalt 1"));
  by("Zelvo_Gebietsdaten.csv").resolve("/tmp/Zelvo_Gebietsdaten.csv");
  await done[2];
  by("Zelvo_Karte.png").reject("Exportdatei ist zu groß.");
  await done[0];
  by("Zelvo_Karte.svg").resolve(null);
  await done[1];
  assert.deepEqual(win.notices, [
    ["Gespeichert: /tmp/Zelvo_Gebietsdaten.csv", false],
    ["Export fehlgeschlagen: Exportdatei ist zu groß.", true],
    ["Speichern abgebrochen.", false],
  ]);
});

test("an empty Blob is sent with an empty Base64 text", async () => {
  const win = fakeWindow();
  install(win);
  await win.o("Zelvo_Standorte.csv", new Blob([]));
  assert.deepEqual(win.calls[0].args, { filename: "Zelvo_Standorte.csv", contentBase64: "" });
});

test("the host is taken once at load: one that appears or goes later changes nothing", async () => {
  const late = fakeWindow({ host: false });
  install(late);
  late.zelvoHost = { invoke: () => Promise.resolve("/x") };
  late.o("Zelvo_Karte.png", blob("x"));
  assert.equal(late.downloads.length, 1);

  const gone = fakeWindow();
  install(gone);
  const invoke = gone.zelvoHost.invoke;
  delete gone.zelvoHost;
  await gone.o("Zelvo_Karte.png", blob("x"));
  assert.equal(gone.downloads.length, 0);
  assert.deepEqual(gone.notices, [["Gespeichert: /home/nutzer/Zelvo_Karte.png", false]]);
  assert.ok(invoke);
});

test("o that is no function at load stays untouched", () => {
  for (const o of [null, undefined, "o", {}]) {
    const win = fakeWindow({ o });
    if (o === undefined) delete win.o;
    assert.equal(install(win), false);
    assert.equal(win.o, o);
  }
});

test("messages follow the notice function of the moment; without it only errors show, as alerts", async () => {
  const win = fakeWindow({ answer: (args) => (args.filename.endsWith(".svg") ? Promise.reject("Ungültiger Export-Dateiname.") : "/tmp/a.png") });
  install(win);
  const later = [];
  win.k = (text, isError) => later.push([text, isError]);
  await win.o("Zelvo_Karte.png", blob("x"));
  assert.deepEqual(later, [["Gespeichert: /tmp/a.png", false]]);
  assert.deepEqual(win.notices, []);

  win.k = undefined;
  await win.o("Zelvo_Karte.png", blob("x"));
  await win.o("Zelvo_Karte.svg", blob("x"));
  win.o("Zelvo_Importvorlage.xlsx", blob("x"));
  assert.deepEqual(win.alerts, ["Export fehlgeschlagen: Ungültiger Export-Dateiname."]);

  // a notice function that throws leaves no rejected promise behind
  win.k = () => {
    throw new Error("toast gone");
  };
  assert.equal(await win.o("Zelvo_Karte.png", blob("x")), undefined);
});
