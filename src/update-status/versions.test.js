import { test } from "node:test";
import assert from "node:assert/strict";
import { compareVersions, stripNotes, formatDate, formatClock } from "./versions.js";

test("versions compare by their first three numbers", () => {
  const cases = [
    ["1.0.15", "1.0.14", 1],
    ["1.0.14", "1.0.14", 0],
    ["1.0.9", "1.0.14", -1],
    ["1.1.0", "1.0.99", 1],
    ["2", "1.9.9", 1],
    ["1.0", "1.0.0", 0],
    ["1.0.15-rc.1", "1.0.0", 0], // the third part is no number: 0
    ["1.0.14.9", "1.0.14", 0],
    ["", "0.0.0", 0],
    ["x.y.z", "0.0.1", -1],
  ];
  for (const [a, b, sign] of cases) assert.equal(Math.sign(compareVersions(a, b)), sign, `${a} vs ${b}`);
});

test("release notes lose only a leading product and version head", () => {
  const cases = [
    ["Zelvo Builder 1.0.15 - Schnellere Suche", "Schnellere Suche"],
    ["Zelvo Builder 1.0.15 – Schnellere Suche", "Schnellere Suche"],
    ["Zelvo Builder  1.0.15-Text", "Text"],
    ["Zelvo Builder 1.0.15 -   \nZeile", "Zeile"],
    ["zelvo builder 1.0.15 - Text", "zelvo builder 1.0.15 - Text"],
    ["Neu: Zelvo Builder 1.0.15 - Text", "Neu: Zelvo Builder 1.0.15 - Text"],
    ["Zelvo Builder 1.0.15 Text", "Zelvo Builder 1.0.15 Text"],
    ["Zelvo Builder v1.0.15 - Text", "Zelvo Builder v1.0.15 - Text"],
    ["", ""],
    [undefined, ""],
  ];
  for (const [notes, shown] of cases) assert.equal(stripNotes(notes), shown, JSON.stringify(notes));
});

test("dates read as German long dates, times as hours and minutes", () => {
  assert.equal(formatDate("2026-03-05"), "05. März 2026");
  for (const bad of [undefined, "", "5.3.2026", "2026-13-45x", 20260305]) assert.equal(formatDate(bad), "", String(bad));
  assert.equal(formatClock(new Date(2026, 0, 1, 7, 5)), "07:05");
  assert.equal(formatClock(new Date(2026, 0, 1, 23, 59)), "23:59");
});

test("a release date is the same day in every time zone", async (t) => {
  const zone = process.env.TZ;
  t.after(() => (zone === undefined ? delete process.env.TZ : (process.env.TZ = zone)));
  // Offsets in minutes west of UTC on 1 March 2026, which prove the zone took effect.
  const zones = [["America/New_York", 300], ["Pacific/Honolulu", 600], ["UTC", 0], ["Europe/Berlin", -60], ["Pacific/Kiritimati", -840]];
  for (const [tz, offset] of zones) {
    process.env.TZ = tz;
    assert.equal(new Date(2026, 2, 1).getTimezoneOffset(), offset, tz);
    // A fresh copy of the module, so that nothing it made at load time
    // carries the zone it was first loaded in.
    const { formatDate: formatInZone } = await import(`./versions.js?zone=${tz}`);
    assert.equal(formatInZone("2026-03-01"), "01. März 2026", tz);
    assert.equal(formatInZone("2026-12-31"), "31. Dezember 2026", tz);
    assert.equal(formatInZone("2027-01-01"), "01. Januar 2027", tz);
  }
});
