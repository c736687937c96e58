// Sites on the built page in headless chromium: 500 sites in five groups,
// then the steps a user repeats with them. Prints figures; checks nothing.
//   node bench/page/sites.bench.js   (after make page)
import { startSuite } from "../../tests/browser/harness.js";

const REPS = Number(process.env.BENCH_REPS || 7);
const median = (a) => [...a].sort((x, y) => x - y)[Math.floor(a.length / 2)];
const fmt = (a) => `median ${median(a).toFixed(2)} ms (min ${Math.min(...a).toFixed(2)}, max ${Math.max(...a).toFixed(2)})`;

// A map state with `n` sites spread over Germany in five groups, every
// fifth with a radius; applied whole, as a loaded project would be.
function LOAD(n) {
  const st = zelvoStudioBridge.capture().state;
  const symbols = ["circle", "square", "star", "pin", "triangle"];
  st.gruppen = symbols.map((symbol, i) => ({ id: i + 1, name: `Gruppe ${i + 1}`, symbol, farbe: ["#3d9be9", "#e9823d", "#4fb360", "#d9534f", "#9b6fd6"][i], groesse: 7, sichtbar: true }));
  st.orte = [];
  for (let i = 0; i < n; i++) {
    st.orte.push({ id: i + 1, g: (i % 5) + 1, plz: "", name: `Standort ${i + 1}`, lon: 6.5 + ((i * 7.31) % 8), lat: 47.6 + ((i * 3.17) % 6.8), radius: i % 5 === 0 ? 25 : null });
  }
  const t = performance.now();
  applyState(st);
  return performance.now() - t;
}

function STEPS() {
  const $ = (id) => document.getElementById(id);
  const time = (fn) => {
    const t = performance.now();
    fn();
    return performance.now() - t;
  };
  const add = time(() => {
    $("soPlz").value = "10115";
    $("btnSoAdd").click();
  });
  const del = time(() => $("btnSoDel").click());
  const zoom = time(() => $("zin").click());
  const zoomOut = time(() => $("zout").click());
  // The group edit's own work: the dialog's opening is the browser's.
  openGrpDialog(2);
  $("dgSize").value = String(6 + Math.random() * 4);
  const group = time(() => $("dgOk").click());
  const filter = time(() => {
    $("soFilter").value = "Standort 1";
    $("soFilter").dispatchEvent(new Event("input"));
    $("soFilter").value = "";
    $("soFilter").dispatchEvent(new Event("input"));
  });
  // A commit that touches no site (another feature's): nothing to draw.
  const other = time(() => $("btnSelAll").click());
  $("btnSelNone").click();
  return { add, del, zoom: (zoom + zoomOut) / 2, group, filter, other };
}

const suite = await startSuite();
try {
  const page = await suite.open();
  const load = await page.evaluate(LOAD, 500);
  console.log(`sites: applyState with 500 sites (whole map redrawn): ${load.toFixed(1)} ms; ${await page.evaluate(() => document.querySelectorAll("#map .soSym").length)} symbols`);
  const runs = [];
  for (let i = 0; i < REPS; i++) runs.push(await page.evaluate(STEPS));
  for (const key of Object.keys(runs[0])) console.log(`sites: ${key} with 500 sites: ${fmt(runs.map((r) => r[key]))}`);
  await page.closeAll();
} finally {
  await suite.close();
}
