// The page's web processes of a running program, found in /proc.
import fs from "node:fs";

/** The web processes the program started: its children named WebKitWebProcess. */
export function webProcesses(pid) {
  const found = [];
  for (const entry of fs.readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    let stat;
    try {
      stat = fs.readFileSync(`/proc/${entry}/stat`, "utf8");
    } catch {
      continue;
    }
    // pid (comm) state ppid ...; comm is cut at 15 characters.
    const m = /^\d+ \((.*)\) \S+ (\d+)/.exec(stat);
    if (m && m[1] === "WebKitWebProces" && Number(m[2]) === pid) found.push(Number(entry));
  }
  return found;
}
