import { test } from "node:test";
import assert from "node:assert/strict";
import { defaultState } from "./defaults.js";
import { addGroup, ensureGroup, updateGroup, deleteGroup, addSite, updateSite, deleteSite, deleteAllSites } from "./sites.js";
import { validateState } from "./validate.js";

test("groups: defaults in turn, found by name in any case, edited within range", () => {
  const s0 = defaultState();
  const a = addGroup(s0);
  assert.deepEqual(a.group, { id: 1, name: "Gruppe 1", symbol: "circle", farbe: a.group.farbe, groesse: 7, sichtbar: true });
  const b = addGroup(a.state, { name: "Filialen", symbol: "pin" });
  assert.equal(b.group.id, 2);
  assert.equal(ensureGroup(b.state, " filialen ").group.id, 2);
  assert.equal(ensureGroup(b.state, " filialen ").created, false);
  const e = ensureGroup(b.state, "");
  assert.equal(e.group.name, "Standorte");
  assert.equal(e.created, true);
  const u = updateGroup(b.state, 2, { groesse: 30.3, sichtbar: false, farbe: "#F00" });
  assert.deepEqual([u.gruppen[1].groesse, u.gruppen[1].sichtbar, u.gruppen[1].farbe], [24, false, "#ff0000"]);
  assert.throws(() => updateGroup(b.state, 2, { symbol: "heart" }), /Unbekanntes Symbol/);
  assert.throws(() => updateGroup(b.state, 5, {}), /gibt es nicht mehr/);
});

test("sites: postal code or coordinates, group by id, deleted with their group", () => {
  let s = addGroup(defaultState(), { name: "A" }).state;
  s = addGroup(s, { name: "B" }).state;
  const one = addSite(s, { g: 1, plzKey: "A1010", name: "Wien" });
  assert.deepEqual(one.site, { id: 1, g: 1, plz: "A-1010", name: "Wien", lon: null, lat: null, radius: null });
  const two = addSite(one.state, { g: 2, lon: 13.4050001234, lat: 52.52, radius: 10 });
  assert.deepEqual([two.site.lon, two.site.plz], [13.405, ""]);
  s = two.state;
  const cases = [
    [{ g: 3, plzKey: "D10115" }, /gibt es nicht mehr/],
    [{ plzKey: "D10115" }, /gibt es nicht mehr/],
    [{ g: "1", plzKey: "D10115" }, /gibt es nicht mehr/],
    [{ g: 1 }, /Postleitzahl oder Koordinaten/],
    [{ g: 1, lon: 13 }, /nur zusammen/],
    [{ g: 1, lon: 200, lat: 1 }, /keine gültige Koordinate/],
    [{ g: 1, lon: NaN, lat: 1 }, /keine gültige Koordinate/],
    [{ g: 1, plzKey: "D10115", radius: -1 }, /Umkreis/],
    [{ g: 1, plzKey: "Berlin" }, /kein Postleitzahl-Schlüssel/],
    [{ g: 1, plzKey: "10115" }, /kein Postleitzahl-Schlüssel/],
  ];
  for (const [fields, msg] of cases) assert.throws(() => addSite(s, fields), msg, JSON.stringify(fields));
  assert.equal(updateSite(s, 1, { g: 2 }).orte[0].g, 2);
  assert.deepEqual(deleteGroup(s, 1).orte.map((o) => o.id), [2]);
  assert.deepEqual(deleteSite(s, 1).orte.map((o) => o.id), [2]);
  assert.deepEqual(deleteAllSites(s).orte, []);
  // what the operations make is a valid state
  assert.doesNotThrow(() => validateState(s));
});
