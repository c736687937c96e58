// Browser test harness: serves the built page on loopback under the host's
// content-security policy and drives Debian's chromium through
// playwright-core. One browser per test file, a fresh page per test; every
// page records policy violations, console errors and uncaught errors, and
// `checkClean` fails the test on any of them.
import { execFileSync } from "node:child_process";
import { existsSync, readFileSync } from "node:fs";
import { join, resolve, dirname } from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";
import { servePage } from "../../tools/page/serve.js";

const root = resolve(dirname(fileURLToPath(import.meta.url)), "../..");
export const pageDir = resolve(root, process.env.ZELVO_PAGE_DIR || "build/page");

export function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  try {
    return execFileSync("sh", ["-c", "command -v chromium"], { encoding: "utf8" }).trim();
  } catch {
    throw new Error("chromium not found on PATH; set CHROMIUM");
  }
}

/** The geodata the served page was built with, read back from its script. */
export function builtRaw() {
  const html = readFileSync(join(pageDir, "index.html"), "utf8");
  const start = html.indexOf("<script>const RAW=");
  if (start < 0) throw new Error("built page has no geodata script");
  const from = start + "<script>const RAW=".length;
  const end = html.indexOf(";</script>", from);
  return JSON.parse(html.slice(from, end));
}

export async function startSuite() {
  if (!existsSync(join(pageDir, "index.html"))) throw new Error(`${pageDir}/index.html missing: run make page`);
  const server = await servePage(pageDir);
  const browser = await chromium.launch({ executablePath: chromiumPath(), headless: true, args: ["--no-sandbox"] });
  return {
    server,
    browser,
    /** A fresh page at the builder page, ready when the bridge exists. */
    async open({ width = 1400, height = 900 } = {}) {
      const context = await browser.newContext({ viewport: { width, height } });
      const page = await context.newPage();
      const problems = [];
      page.on("pageerror", (e) => problems.push(`page error: ${e.message}`));
      page.on("console", (m) => {
        if (m.type() === "error" || /Content.Security.Policy|Refused to/i.test(m.text())) problems.push(`console ${m.type()}: ${m.text()}`);
      });
      page.on("requestfailed", (r) => problems.push(`request failed: ${r.url()}`));
      page.on("response", (r) => {
        if (r.status() >= 400) problems.push(`HTTP ${r.status()}: ${r.url()}`);
      });
      await page.addInitScript(() => {
        window.__violations = [];
        document.addEventListener("securitypolicyviolation", (e) => window.__violations.push(`${e.violatedDirective}: ${e.blockedURI}`));
      });
      await page.goto(server.url + "index.html");
      page.problems = problems;
      try {
        await page.waitForFunction(() => !!window.zelvoStudioBridge, null, { timeout: 15000 });
      } catch (e) {
        await context.close();
        throw new Error(`the engine did not start: ${problems.join("; ") || e.message}`);
      }
      page.closeAll = () => context.close();
      return page;
    },
    async close() {
      await browser.close();
      await server.close();
    },
  };
}

/** Throws when the page saw a policy violation, a console error or an uncaught error. */
export async function checkClean(page) {
  const violations = await page.evaluate(() => window.__violations).catch(() => []);
  const all = [...page.problems, ...violations.map((v) => `policy violation: ${v}`)];
  await page.closeAll();
  if (all.length) throw new Error(all.join("\n"));
}
