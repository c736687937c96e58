import { test } from "node:test";
import assert from "node:assert/strict";
import { validateState, readState, StateError } from "./validate.js";
import { defaultState } from "./defaults.js";
import { createPlzLookup } from "./lookup.js";
import { RAW_FIXTURE } from "../../../tests/fixtures/geodata.js";

const { hasPlz } = createPlzLookup(RAW_FIXTURE);

function sample() {
  const s = defaultState();
  s.gebiete = [{ id: 1, name: "Nord", plzs: ["D10178", "D10115"], farbe: "#FF0000", wert: 5, beschreibung: "<b>fett</b>" }];
  s.gruppen = [{ id: 7, name: "Filialen", symbol: "star", farbe: "#00ff00", groesse: 9, sichtbar: true }];
  s.orte = [{ id: 1, g: 7, plz: "A-1010", name: "Wien & Co", lon: 16.37, lat: 48.21, radius: 25 }];
  s.flaechen = { D12: { wert: 1.5, beschreibung: "", farbe: "" } };
  return s;
}

test("the default state passes unchanged", () => {
  assert.deepEqual(JSON.stringify(validateState(defaultState())), JSON.stringify(defaultState()));
});

test("a valid state is normalised into a fresh copy", () => {
  const input = sample();
  const before = JSON.stringify(input);
  const out = validateState(input);
  assert.equal(JSON.stringify(input), before, "input untouched");
  assert.notEqual(out.gebiete[0], input.gebiete[0]);
  assert.deepEqual(out.gebiete[0].plzs, ["D10115", "D10178"], "sorted");
  assert.equal(out.gebiete[0].farbe, "#ff0000");
  assert.equal(out.gebiete[0].beschreibung, "<b>fett</b>", "markup stays plain text, unchanged");
  assert.equal(out.orte[0].g, 7);
  assert.equal(out.flaechen.D12.wert, 1.5);
});

test("member order and key order do not depend on the input's order", () => {
  const a = sample();
  const b = JSON.parse(JSON.stringify(a));
  b.flaechen = { D13: { farbe: "#123456" }, D12: { wert: 1.5 } };
  a.flaechen = { D12: { wert: 1.5 }, D13: { farbe: "#123456" } };
  const reordered = Object.fromEntries(Object.entries(b).reverse());
  assert.equal(JSON.stringify(validateState(a)), JSON.stringify(validateState(reordered)));
});

test("missing members take defaults, unknown ones go, ranges clamp to steps", () => {
  const out = validateState({ basis: "plz5", extra: 1, linien: { breite: 7.33 }, klassen: { anzahl: 12 }, ebenen: { staedte: 33 } });
  assert.equal(out.basis, "plz5");
  assert.equal("extra" in out, false);
  assert.equal(out.linien.breite, 4);
  assert.equal(out.linien.deckkraft, 0.9);
  assert.equal(out.klassen.anzahl, 9);
  assert.equal(out.klassen.grenzen.length, 9);
  assert.equal(out.ebenen.staedte, 35);
  assert.deepEqual(out.gebiete, []);
});

test("unusable states throw a German message", () => {
  const cases = [
    // mutate a valid sample, expected part of the message
    [() => ({ replace: null }), "kein Objekt"],
    [() => ({ replace: [] }), "kein Objekt"],
    [(s) => (s.basis = "plz9"), "„basis“ hat den unbekannten Wert"],
    [(s) => (s.gebiete = {}), "„gebiete“ ist keine Liste"],
    [(s) => (s.gebiete[0].id = "1"), "keine gültige Id"],
    [(s) => (s.gebiete[0].id = 0), "keine gültige Id"],
    [(s) => s.gebiete.push({ ...s.gebiete[0], plzs: [] }), "Gebiet-Id 1 kommt doppelt vor"],
    [(s) => (s.gebiete[0].plzs = ["10115"]), "keinen Postleitzahl-Schlüssel"],
    [(s) => (s.gebiete[0].name = 5), "„gebiete[0].name“ ist kein Text"],
    [(s) => (s.gebiete[0].farbe = "red"), "keine Farbe"],
    [(s) => (s.gebiete[0].wert = NaN), "keine endliche Zahl"],
    [(s) => (s.flaechen.D12.wert = Infinity), "keine endliche Zahl"],
    [(s) => (s.flaechen.D12.wert = "3"), "keine endliche Zahl"],
    [(s) => (s.linien.breite = "dick"), "„linien.breite“ ist keine endliche Zahl"],
    [(s) => (s.laender.D = "ja"), "kein Wahrheitswert"],
    [(s) => (s.orte[0].g = 8), "gehört zu keiner vorhandenen Gruppe"],
    [(s) => (s.orte[0].g = "7"), "keine gültige Id"],
    [(s) => (s.orte[0].lat = null), "nur zusammen"],
    [(s) => (s.orte[0].lon = 200), "außerhalb"],
    [(s) => (s.orte[0].plz = "<script>"), "keine Postleitzahl"],
    [(s) => (s.gruppen[0].symbol = "heart"), "unbekannten Wert"],
    [(s) => (s.beschriftungPos = { D12: [1] }), "kein Punkt"],
  ];
  for (const [mutate, part] of cases) {
    const s = sample();
    const replaced = mutate(s);
    const input = replaced && Object.hasOwn(replaced, "replace") ? replaced.replace : s;
    assert.throws(
      () => validateState(input),
      (e) => e instanceof StateError && e.message.startsWith("Ungültiger Kartenstand: ") && e.message.includes(part),
      `${mutate} → ${part}`,
    );
  }
});

test("a postal code in two territories stays with the first, and is reported", () => {
  const s = sample();
  s.gebiete.push({ id: 2, name: "Süd", plzs: ["D10115", "D80331"], farbe: "#0000ff" });
  const { state, warnings } = readState(s);
  assert.deepEqual(state.gebiete.map((t) => t.plzs), [["D10115", "D10178"], ["D80331"]]);
  assert.deepEqual(warnings, ["1 Postleitzahl(en) standen in mehreren Gebieten und bleiben beim ersten."]);
});

test("with the geodata at hand unknown postal keys leave territories", () => {
  const s = sample();
  s.gebiete[0].plzs.push("D99999");
  const { state, warnings } = readState(s, { hasPlz });
  assert.deepEqual(state.gebiete[0].plzs, ["D10115", "D10178"]);
  assert.match(warnings[0], /1 unbekannte Postleitzahl/);
});

test("dictionary keys cannot reach the prototype", () => {
  const s = JSON.parse('{"flaechen": {"__proto__": {"wert": 1}, "toString": {"wert": 2}}}');
  const out = validateState(s);
  assert.equal(Object.getPrototypeOf(out.flaechen), null);
  assert.equal(out.flaechen["__proto__"].wert, 1);
  assert.equal(out.flaechen.toString.wert, 2);
  assert.equal({}.wert, undefined);
});

test("class settings: bounds and colours follow the class count; colours are checked", () => {
  const out = validateState({ klassen: { anzahl: 3, grenzen: [1, null, 5, 9], farben: ["#ABCDEF", null, "", "#000000"] } });
  assert.deepEqual(out.klassen, { anzahl: 3, grenzen: [1, null, 5], farben: ["#abcdef", null, null] });
  assert.deepEqual(validateState({ klassen: { anzahl: 2 } }).klassen, { anzahl: 2, grenzen: [null, null], farben: [null, null] }, "files without colours");
  assert.throws(() => validateState({ klassen: { farben: ["rot"] } }), /klassen\.farben\[0\]/);
  assert.throws(() => validateState({ klassen: { farben: "#ffffff" } }), /keine Liste/);
  assert.throws(() => validateState({ klassen: { grenzen: [Infinity] } }), /klassen\.grenzen\[0\]/);
});
