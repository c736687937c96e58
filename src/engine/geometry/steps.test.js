import { test } from "node:test";
import assert from "node:assert/strict";
import { createJob, finish, runInSlices } from "./steps.js";

function* count(log, name, n) {
  for (let i = 0; i < n; i++) {
    log.push(`${name}${i}`);
    yield;
  }
  return `${name} done`;
}

test("a job gives one result, whether its steps ran ahead, were needed at once or both", () => {
  const log = [];
  const job = createJob(() => count(log, "a", 3));
  const steps = job.steps();
  steps.next();
  assert.deepEqual(log, ["a0"]);
  // Needed now: the rest runs at once, nothing twice.
  assert.equal(job.value(), "a done");
  assert.deepEqual(log, ["a0", "a1", "a2"]);
  assert.equal(job.steps(), null);
  assert.equal(job.value(), "a done");
  assert.equal(finish(createJob(() => count([], "b", 2)).steps()), "b done");
});

test("slices run the jobs in order between tasks, and end when all are done", () => {
  const log = [];
  const tasks = [];
  const a = createJob(() => count(log, "a", 4));
  const b = createJob(() => count(log, "b", 2));
  let ended = 0;
  // Every step outlasts the slice: one step per task.
  runInSlices([a.steps, b.steps, () => void log.push("c")], { schedule: (fn) => tasks.push(fn), sliceMs: -1, done: () => ended++ });
  assert.equal(log.length, 0, "nothing runs before the first task");
  tasks.shift()();
  assert.deepEqual(log, ["a0"]);
  // A caller needs b before its turn.
  assert.equal(b.value(), "b done");
  while (tasks.length) tasks.shift()();
  assert.deepEqual(log, ["a0", "b0", "b1", "a1", "a2", "a3", "c"]);
  assert.equal(a.value(), "a done");
  assert.equal(ended, 1);
});
