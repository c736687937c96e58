// The floor under the page's start: the built page's geodata script, byte
// for byte, alone in a page, and the time at which it has run.
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { pageDir } from "../../tests/browser/harness.js";
import { servePage } from "../../tools/page/serve.js";

export function rawOnlyPage() {
  const html = readFileSync(join(pageDir, "index.html"), "utf8");
  const start = html.indexOf("<script>const RAW=");
  const end = html.indexOf("</script>", start) + "</script>".length;
  return `<!doctype html><meta charset="utf-8"><body>${html.slice(start, end)}<script>performance.mark("raw-parsed")</script>`;
}

/**
 * Navigation to the end of the geodata script in a fresh page of `browser`,
 * in ms. The page comes the way the built page comes in the benchmarks:
 * from a loopback server with the policy and its digests.
 */
export async function rawParsed(browser, html) {
  const dir = mkdtempSync(join(tmpdir(), "zelvo-floor-"));
  writeFileSync(join(dir, "index.html"), html);
  const server = await servePage(dir);
  try {
    const p = await browser.newPage();
    await p.goto(server.url + "index.html");
    const t = await p.evaluate(() => performance.getEntriesByName("raw-parsed")[0].startTime);
    await p.close();
    return t;
  } finally {
    await server.close();
    rmSync(dir, { recursive: true, force: true });
  }
}

// Marks "bench:first-frame" once the first frame of the started page is
// painted: the first animation frame after the engine's ready mark and the
// page's last script (the document parsed) posts a task, which runs after
// that frame's painting. Timed inside the page, so that
// neither the remote protocol's round trips nor the page's later work
// (lower-ranked preparation) count as the start.
function markFirstFrame() {
  const watch = () => {
    if (document.readyState === "loading" || !performance.getEntriesByName("zelvo:ready").length) return requestAnimationFrame(watch);
    setTimeout(() => performance.mark("bench:first-frame"), 0);
  };
  requestAnimationFrame(watch);
}

/**
 * A fresh page of the built page in `suite` (tests/browser/harness.js),
 * and the time from navigation to its first frame with the map, in ms.
 */
export async function openTimed(suite, { width = 1400, height = 900 } = {}) {
  const context = await suite.browser.newContext({ viewport: { width, height } });
  const page = await context.newPage();
  await page.addInitScript(markFirstFrame);
  await page.goto(suite.server.url + "index.html");
  await page.waitForFunction(() => performance.getEntriesByName("bench:first-frame").length > 0, null, { timeout: 60000 });
  const firstFrame = await page.evaluate(() => performance.getEntriesByName("bench:first-frame")[0].startTime);
  page.closeAll = () => context.close();
  return { page, firstFrame };
}
