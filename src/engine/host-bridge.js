// The desktop host injects `zelvoHost` before the page's scripts; in a plain
// browser it is absent and every host-only control stays away.
export const hostBridge = () => (typeof globalThis.zelvoHost?.invoke === "function" ? globalThis.zelvoHost : null);

// Resolves with the command's JSON value; rejects with the host's plain text
// (a string), or with a text of our own when there is no host at all.
export async function invokeHost(command, args) {
  const host = hostBridge();
  if (!host) throw "Nur in der Desktop-App verfügbar.";
  return host.invoke(command, args ?? {});
}
