// The floor under the page's start: the built page's geodata script, byte
// for byte, alone in a page, and the time at which it has run.
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { pageDir } from "../../tests/browser/harness.js";

export function rawOnlyPage() {
  const html = readFileSync(join(pageDir, "index.html"), "utf8");
  const start = html.indexOf("<script>const RAW=");
  const end = html.indexOf("</script>", start) + "</script>".length;
  return `<!doctype html><meta charset="utf-8"><body>${html.slice(start, end)}<script>performance.mark("raw-parsed")</script>`;
}

/** Navigation to the end of the geodata script in a fresh page of `browser`, in ms. */
export async function rawParsed(browser, html) {
  const p = await browser.newPage();
  await p.route("http://floor.invalid/", (route) => route.fulfill({ contentType: "text/html", body: html }));
  await p.goto("http://floor.invalid/");
  const t = await p.evaluate(() => performance.getEntriesByName("raw-parsed")[0].startTime);
  await p.close();
  return t;
}
