// How the page tells the user that a step failed: the engine's notice line
// `k` in its error style, the page's one place for error messages.

/**
 * The text of what a step threw or a promise rejected with: an error's
 * message, or a host's rejection, one plain text, as it stands.
 */
export function failureMessage(failure) {
  return failure?.message || String(failure);
}

/** Shows `failure` in the notice line, its text put into `describe` first. */
export function reportFailure(failure, describe = (text) => text) {
  globalThis.k?.(describe(failureMessage(failure)), true);
}
