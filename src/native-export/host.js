// The one test for the desktop host's bridge in this script. The host
// injects `zelvoHost` before any page script; in a plain browser it is
// missing and every file stays a browser download.
export function hostInvoke(win) {
  const host = win.zelvoHost;
  if (typeof host?.invoke !== "function") return null;
  const invoke = host.invoke;
  // Kept with its own receiver: the bridge object may rely on `this`.
  return (command, args) => invoke.call(host, command, args);
}
