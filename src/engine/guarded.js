// Button handlers that may throw (a state operation refusing its input) or
// wait for an answer: whatever goes wrong ends as an error notice, never as
// an uncaught error that leaves the user without a word. `describe` puts
// the failure's text into the notice (a prefix, the file it concerns).
import { reportFailure } from "../common/failure.js";

export function guarded(fn, describe) {
  return async (...args) => {
    try {
      await fn(...args);
    } catch (e) {
      reportFailure(e, describe);
    }
  };
}
