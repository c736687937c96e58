// Long preparations are written as generators that yield between pieces of
// their work, so that one piece of code serves both ways of running them:
// to the end at once, when a caller needs the result now, or a slice at a
// time between the page's frames, so that the page answers meanwhile.

/** Runs the generator `steps` to its end and gives its result. */
export function finish(steps) {
  for (;;) {
    const r = steps.next();
    if (r.done) return r.value;
  }
}

/**
 * Runs `jobs` (functions that each give a generator, or nothing when their
 * work is done already) one after the other in slices of about `sliceMs`
 * between tasks of the page. A job whose result a caller needed in the
 * meantime has been finished by that caller; its generator is then done.
 * @param {{schedule?: (fn: () => void) => void, sliceMs?: number}} options
 */
export function runInSlices(jobs, { schedule = nextTask, sliceMs = 8, done = () => {} } = {}) {
  let j = 0;
  let steps = null;
  function slice() {
    const end = performance.now() + sliceMs;
    while (j < jobs.length) {
      steps ??= jobs[j]() ?? null;
      if (steps) {
        let r;
        do r = steps.next();
        while (!r.done && performance.now() < end);
        if (!r.done) return schedule(slice);
      }
      steps = null;
      j++;
      if (performance.now() >= end) return schedule(slice);
    }
    done();
  }
  schedule(slice);
}

// A task of its own after the tasks waiting now (no timer clamping). Where
// the browser ranks tasks, it is one of the lowest rank: input, timers and
// the page's other tasks go first, the work ahead waits for them.
function nextTask(fn) {
  if (typeof scheduler !== "undefined" && typeof scheduler.postTask === "function") {
    scheduler.postTask(fn, { priority: "background" });
    return;
  }
  const channel = new MessageChannel();
  channel.port1.onmessage = () => {
    channel.port1.close();
    fn();
  };
  channel.port2.postMessage(null);
}

/**
 * Work done once, by whichever comes first: its steps run ahead (`steps()`,
 * nothing once done) or a caller that needs the result now (`value()`).
 * @param {() => Generator} makeSteps
 */
export function createJob(makeSteps) {
  let done = false;
  let value;
  let steps = null;
  const run = function* () {
    value = yield* makeSteps();
    done = true;
    return value;
  };
  return {
    steps: () => (done ? null : (steps ??= run())),
    value: () => (done ? value : finish((steps ??= run()))),
  };
}
