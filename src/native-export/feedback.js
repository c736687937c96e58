/**
 * Shows one message of the export bridge. The engine's notice line `k` is
 * looked up at each message (a later script may replace it); without it an
 * error still reaches the user as an alert, other messages are dropped.
 */
export function createFeedback(win) {
  return function feedback(message, isError = false) {
    if (typeof win.k === "function") win.k(message, isError);
    else if (isError) win.alert(message);
  };
}
