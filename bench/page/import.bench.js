// 10,000 pasted rows through the built page's import panel in headless
// chromium: values alone, and values with 40 territory names, on plz2 and
// plz5. Times run from the click on "Importieren" to the next frame, so the
// map's repaint is in them. Prints figures; checks nothing.
//   node bench/page/import.bench.js   (after make page)
import { startSuite, builtRaw } from "../../tests/browser/harness.js";

const REPS = Number(process.env.BENCH_REPS || 3);
const ROWS = 10000;
const median = (a) => [...a].sort((x, y) => x - y)[Math.floor(a.length / 2)];
const fmt = (a) => `median ${median(a).toFixed(0)} ms (min ${Math.min(...a).toFixed(0)}, max ${Math.max(...a).toFixed(0)})`;

const raw = builtRaw();
const codes = Object.keys(raw.plz).map((k) => (k[0] === "D" ? k.slice(1) : (k[0] === "A" ? "A-" : "CH-") + k.slice(1)));
function pasteText(territories) {
  const lines = [territories ? "PLZ\tGebiet\tUmsatz\tBeschreibung" : "PLZ\tUmsatz\tBeschreibung"];
  for (let i = 0; i < ROWS; i++) {
    const code = codes[i % codes.length];
    const value = `${(i * 37) % 100000},${i % 100}`;
    lines.push(territories ? `${code}\tGebiet ${i % 40}\t${value}\tKunde ${i}` : `${code}\t${value}\tKunde ${i}`);
  }
  return lines.join("\n");
}

async function IMPORT(text) {
  const frame = () => new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0)));
  document.getElementById("impText").value = text;
  const t = performance.now();
  document.getElementById("btnImport").click();
  const engine = performance.now() - t;
  await frame();
  const total = performance.now() - t;
  // Back to no data, for the next round.
  document.getElementById("btnNeustart").click();
  await frame();
  return { engine, total };
}

const suite = await startSuite();
try {
  for (const basis of ["plz2", "plz5"]) {
    for (const territories of [false, true]) {
      const page = await suite.open();
      // Neustart asks first.
      page.on("dialog", (d) => d.accept());
      await page.evaluate((b) => {
        const s = document.getElementById("selBasis");
        s.value = b;
        s.dispatchEvent(new Event("change", { bubbles: true }));
      }, basis);
      const text = pasteText(territories);
      const rounds = [];
      for (let i = 0; i < REPS; i++) {
        await page.evaluate((b) => {
          const s = document.getElementById("selBasis");
          if (s.value !== b) {
            s.value = b;
            s.dispatchEvent(new Event("change", { bubbles: true }));
          }
        }, basis);
        rounds.push(await page.evaluate(IMPORT, text));
      }
      console.log(`${ROWS} pasted rows on ${basis}${territories ? " with 40 territories" : ", values only"}:`);
      console.log(`  engine ${fmt(rounds.map((r) => r.engine))}; to the next frame ${fmt(rounds.map((r) => r.total))}`);
      await page.closeAll();
    }
  }
} finally {
  await suite.close();
}
