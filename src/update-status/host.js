// The one test for the desktop host's bridge in this script, made once when
// the script runs. Without it (plain browser, deliverable) the version
// dialog installs nothing at all.
export function hostInvoke(win) {
  const host = win.zelvoHost;
  if (typeof host?.invoke !== "function") return null;
  const invoke = host.invoke;
  // Kept with its own receiver: the bridge object may rely on `this`. A
  // bridge that throws or answers without a promise still gives one.
  return (command, args) => new Promise((resolve) => resolve(invoke.call(host, command, args)));
}
