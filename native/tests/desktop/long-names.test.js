// Names of 10,000 characters in the real window: a project that brings
// them (here through the bridge's restore, as an undo or a loaded project
// does) leaves the window answering. The map draws such a name cut with an
// ellipsis; the state keeps it whole.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { start, SLOW_ANSWER_MS } from "./harness.js";

let app;
before(async () => (app = await start()));
after(async () => app && (await app.close()));

// A name as a user might paste it: words and blanks, 10,000 characters.
const NAME = "Filiale Nord-Ost ".repeat(600).slice(0, 10000);
// Far below the minute a long label took to lay out. A restore redraws the
// whole map, which alone takes seconds at times on a loaded machine: the
// long name's restore counts against the short name's of the same state
// just before it, which the machine's pace slows alike, and the best of a
// few tries counts.
const ANSWER_MS = 2000;
const TRIES = 3;

/**
 * Restores the present snapshot with `edit` applied to its state, waits for
 * two frames (the window has laid out and painted the result) and for a
 * host command's round trip; resolves with the milliseconds that took.
 * The whole map is drawn anew, which on a loaded machine can take longer
 * than an answer may: the comparison, not the answer's limit, judges.
 */
async function restoreAndAnswer(edit, name = NAME) {
  const started = Date.now();
  await app.eval(`
    const snap = zelvoStudioBridge.capture();
    const st = snap.state;
    const name = ${JSON.stringify(name)};
    ${edit}
    zelvoStudioBridge.restore(snap);
    for (let i = 0; i < 2; i++) await new Promise((r) => requestAnimationFrame(r));
    return zelvoHost.invoke("app_version");`, SLOW_ANSWER_MS);
  return Date.now() - started;
}

const GROUP = `{ id: 1, name: "Gruppe", symbol: "circle", farbe: "#e05252", groesse: 7, sichtbar: true }`;

test("a site, a group and a territory named with 10,000 characters keep the window answering", async () => {
  // The lists are in view, the labels on the map switched on.
  await app.eval(`document.getElementById("studio-standorte").click(); return 1`);
  const cases = [
    ["site", `st.gruppen = [${GROUP}]; st.orte = [{ id: 1, name, plz: "10115", lon: null, lat: null, radius: 0, g: 1 }]; st.standortAnzeige.beschriftung = true;`],
    ["group", `st.gruppen = [{ ...${GROUP}, name }]; st.orte = [{ id: 1, name: "Kurz", plz: "10115", lon: null, lat: null, radius: 0, g: 1 }]; st.standortAnzeige.legende = true;`],
    ["territory", `st.gebiete = [{ id: 1, name, plzs: ["D10115", "D10117"], farbe: "#3d9be9", wert: null, beschreibung: name }]; st.beschriftung.gebiet = true; st.beschriftung.beschreibung = true;`],
  ];
  for (const [what, edit] of cases) {
    if (what === "territory") await app.eval(`document.getElementById("studio-gebiete").click(); return 1`);
    // The window's first frames of a kind take seconds of their own under
    // Xvfb (the software renderer compiles its shaders): the same state
    // with a short name is drawn first, unmeasured.
    await restoreAndAnswer(edit, "Filiale Nord-Ost");
    const pairs = [];
    const answered = () => pairs.some(([short, long]) => long < short + ANSWER_MS);
    for (let i = 0; i < TRIES && !answered(); i++) {
      const short = await restoreAndAnswer(edit, "Filiale Nord-Ost");
      pairs.push([short, await restoreAndAnswer(edit)]);
    }
    const told = pairs.map(([short, long]) => `${long} ms (the short name: ${short} ms)`).join(", ");
    assert.ok(answered(), `${what}: the window answered after ${told}`);
  }

  // The names are kept whole; the map's labels are cut.
  const look = await app.eval(`
    const st = zelvoStudioBridge.capture().state;
    // One line of a label is a text or tspan holding no further element.
    const lines = [...document.querySelectorAll("#map text, #map tspan")].filter((t) => !t.firstElementChild);
    const labels = lines.map((t) => t.textContent).filter((t) => t.startsWith("Filiale"));
    return { territory: st.gebiete[0].name.length, description: st.gebiete[0].beschreibung.length, labels: labels.map((t) => [t.length <= 80, t.endsWith("…")]) };`);
  assert.deepEqual(look, { territory: 10000, description: 10000, labels: [[true, true], [true, true]] });

  await restoreAndAnswer(`st.gruppen = [${GROUP}]; st.orte = [{ id: 1, name, plz: "10115", lon: null, lat: null, radius: 0, g: 1 }];`);
  const site = await app.eval(`
    const label = [...document.querySelectorAll("#map .soLbls text")].map((t) => t.textContent);
    return { kept: zelvoStudioBridge.capture().state.orte[0].name === ${JSON.stringify(NAME)}, label: label.map((t) => [t.length <= 80, t.endsWith("…")]) };`);
  assert.deepEqual(site, { kept: true, label: [[true, true]] });
});
