// Keeps every core busy until it is stopped: one spinning worker thread per
// core, at normal priority, so that the tests run as on a loaded machine.
import { Worker } from "node:worker_threads";
import { availableParallelism } from "node:os";

const count = Number(process.argv[2]) || availableParallelism();
const spin = "for (;;) Math.sqrt(Math.random());";
for (let i = 0; i < count; i++) new Worker(spin, { eval: true });
console.log(`load: ${count} busy threads (pid ${process.pid})`);
