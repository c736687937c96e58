// Small file systems of a test's own (a read-only folder, a full disk),
// unmounted however the test file ends, its process's exit included.
import { after } from "node:test";
import { execFileSync } from "node:child_process";
import fs from "node:fs";

const mounts = [];
function unmountAll() {
  while (mounts.length) {
    try {
      execFileSync("umount", ["-l", mounts.pop()], { stdio: "ignore" });
    } catch {
      // already gone
    }
  }
}
process.on("exit", unmountAll);
after(unmountAll);

/** Mounts a tmpfs with `options` ("size=1m,ro") on `dir`, made when missing. */
export function mountTmpfs(dir, options) {
  fs.mkdirSync(dir, { recursive: true });
  execFileSync("mount", ["-t", "tmpfs", "-o", options, "tmpfs", dir], { stdio: "pipe" });
  mounts.push(dir);
}
