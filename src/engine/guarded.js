// Button handlers that may throw (a state operation refusing its input) or
// wait for an answer: whatever goes wrong ends as an error notice, never as
// an uncaught error that leaves the user without a word.
export function guarded(fn) {
  return async (...args) => {
    try {
      await fn(...args);
    } catch (e) {
      globalThis.k(e?.message || String(e), true);
    }
  };
}
