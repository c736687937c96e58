// Files dragged onto the window from outside are taken by the shell: the
// page sees neither the drag nor the drop. A small GTK program stands in
// for the file manager; xdotool moves the pointer.
import { test } from "node:test";
import assert from "node:assert/strict";
import { spawn, execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { start, waitFor, root } from "./harness.js";

const dragSource = path.join(root, "build/native-test/tests/zelvo_drag_source");

// Drags a file from the stand-in onto the window and reports what the page
// saw; `expected`, when given, is a drag event the page should see, waited
// for once the drag is over.
async function dragFileOnto(app, expected) {
  const { xid } = await app.window();
  const x = (...args) => execFileSync("xdotool", args.map(String), { stdio: "ignore" });
  x("windowmove", xid, 300, 0);
  await app.eval(`
    window.__drag = [];
    for (const type of ["dragenter", "dragover", "drop"]) {
      document.addEventListener(type, (e) => {
        e.preventDefault();  // a page that accepts drops, like the import zone
        window.__drag.push(type === "drop" ? "drop:" + e.dataTransfer.files.length : type);
      }, true);
    }`);
  const source = spawn(dragSource, ["file:///tmp/Kunden.csv"], { stdio: ["ignore", "pipe", "ignore"] });
  let said = "";
  source.stdout.on("data", (d) => (said += d));
  try {
    await waitFor(() => said.includes("ready"), "the drag source's window on the screen");
    // A drag starts only once the pointer has left the press point far
    // enough; on a busy machine the first gesture may not make it.
    for (let attempt = 0; attempt < 3 && !said.includes("begin"); attempt++) {
      x("mousemove", 100, 100);
      x("mousedown", 1);
      for (let px = 105; px <= 900; px += 25) x("mousemove", px, 100 + (px >> 2));
      const began = await waitFor(() => said.includes("begin"), "the drag to begin", 5000).catch(() => false);
      x("mouseup", 1);
      if (began) await waitFor(() => said.includes("end"), "the end of the drag");
    }
    if (expected) await waitFor(() => app.eval(`return window.__drag.includes(${JSON.stringify(expected)})`), `the page's ${expected} event`).catch(() => {});
  } finally {
    source.kill();
  }
  return { dragged: said.includes("begin"), seen: [...new Set(await app.eval("return window.__drag"))] };
}

test("a file dragged onto the window never reaches the page", { skip: !fs.existsSync(dragSource) && "no drag source built" }, async () => {
  // Without the shell's drop target the same drag does reach the page:
  // the gesture itself works.
  const open = await start({ env: { ZELVO_TEST_PAGE_GETS_DROPS: "1" } });
  const reached = await dragFileOnto(open, "dragenter");
  await open.close();
  assert.ok(reached.dragged, "the gesture became a drag");
  assert.ok(reached.seen.includes("dragenter"), `the page should see the drag: ${reached.seen}`);

  const app = await start();
  const { dragged, seen } = await dragFileOnto(app);
  const { uri } = await app.window();
  assert.equal(await app.eval("return zelvoHost.invoke('app_version')"), "1.0.14");
  await app.close();
  assert.ok(dragged, "the gesture became a drag");
  assert.deepEqual(seen, []);
  assert.equal(uri, "zelvo://localhost/index.html");
});
