// Builds one country in a worker thread, so the countries' heavy steps run
// side by side: the country module's load() and then the common steps
// (country-units.js). Posts { built, report, facts } or { error }.
// Assumes: workerData = { id, srcDir }; country modules are self-contained.
import { parentPort, workerData } from "node:worker_threads";
import { buildCountryUnits } from "./country-units.js";

const { id, srcDir } = workerData;
const log = (line) => parentPort.postMessage({ log: line });
try {
  const module = await import(`./countries/${id}.js`);
  const loaded = await module.load(srcDir, log);
  const built = await buildCountryUnits(loaded.features, { log, tolerance: module.simplifyTolerance });
  parentPort.postMessage({ result: { built, report: loaded.report, facts: loaded.facts ?? {} } });
} catch (err) {
  parentPort.postMessage({ error: { name: err.name, message: err.message, file: err.file, stack: err.stack } });
}
