// The undo history's stacks and debounce, free of the DOM: the page glue
// hands in the engine's capture and restore, the timer functions and what
// to do after each step, so every rule here runs under node:test with a
// fake engine and a fake clock.
//
// Snapshots are kept as their JSON text. Two snapshots are equal when
// their texts are equal, a text is its own deep copy, and parsing it again
// gives `restore` a fresh object, so the engine never holds the history's
// own data.

/** A burst of triggers closer together than this ends in one checkpoint. */
export const STEP_DELAY_MS = 80;
/** Undo steps kept; undo and redo together never hold more. */
export const MAX_UNDO_STEPS = 30;

/**
 * @param {object} o
 * @param {() => object} o.capture the engine's snapshot of its present state
 * @param {(snapshot: object) => void} o.restore makes the engine equal to a snapshot
 * @param {() => void} [o.changed] runs after every new step, undo and redo
 * @param {{set: Function, clear: Function}} [o.timers] setTimeout and clearTimeout
 * @param {number} [o.delay] debounce of a burst of triggers, in ms
 * @param {number} [o.limit] most undo steps kept
 * @param {boolean} [o.starting] records nothing until `finishStart` (see there)
 */
export function createHistory({
  capture,
  restore,
  changed = () => {},
  timers = { set: (fn, ms) => setTimeout(fn, ms), clear: (id) => clearTimeout(id) },
  delay = STEP_DELAY_MS,
  limit = MAX_UNDO_STEPS,
  starting = false,
}) {
  const snap = () => JSON.stringify(capture());
  let current = snap();
  const undoStack = [];
  const redoStack = [];
  let muted = false;
  let holding = starting;
  let pending = null;
  let unmuteTimer = null;

  function cancelPending() {
    if (pending !== null) timers.clear(pending);
    pending = null;
  }

  function schedule() {
    if (muted || holding) return;
    cancelPending();
    pending = timers.set(() => {
      pending = null;
      checkpoint();
    }, delay);
  }

  function checkpoint() {
    if (muted || holding) return;
    const next = snap();
    if (next === current) return;
    undoStack.push(current);
    if (undoStack.length > limit) undoStack.shift();
    current = next;
    redoStack.length = 0;
    changed();
  }

  // The re-rendering after a restore is observed in microtasks, before a
  // zero-delay timer runs, so unmuting from one never records the restore
  // itself.
  function unmuteLater(then) {
    if (unmuteTimer !== null) timers.clear(unmuteTimer);
    unmuteTimer = timers.set(() => {
      unmuteTimer = null;
      muted = false;
      then?.();
    }, 0);
  }

  // Moves one step from `from` to `to`. A restore that throws leaves the
  // stacks and the current snapshot as they were and the history recording
  // again; whatever the engine did change before it threw is then
  // recorded as an ordinary step, so it can be undone too.
  function step(from, to) {
    cancelPending();
    checkpoint();
    if (!from.length) return;
    const target = from.pop();
    to.push(current);
    muted = true;
    let after;
    try {
      restore(JSON.parse(target));
      after = snap();
    } catch (e) {
      to.pop();
      from.push(target);
      unmuteLater(schedule);
      throw e;
    }
    current = after;
    changed();
    unmuteLater();
  }

  return {
    canUndo: () => undoStack.length > 0,
    canRedo: () => redoStack.length > 0,
    undo: () => step(undoStack, redoStack),
    redo: () => step(redoStack, undoStack),
    schedule,
    checkpoint,
    /**
     * Ends the page's start: what the later scripts of the start changed
     * (the shell's background for a fresh start among it) becomes part of
     * the first snapshot instead of an undo step.
     */
    finishStart() {
      if (!holding) return;
      cancelPending();
      holding = false;
      current = snap();
    },
  };
}
