// Browser test harness: serves the built page on loopback under the host's
// content-security policy and drives Debian's chromium through
// playwright-core. One browser per test file, a fresh page per test; every
// page records policy violations, console errors, failed requests and
// uncaught errors, and `checkClean` fails the test on any of them. The
// waits below wait for something the page does, each with a limit whose
// message names it.
import { execFileSync } from "node:child_process";
import { existsSync, readFileSync } from "node:fs";
import { join, resolve, dirname } from "node:path";
import { fileURLToPath } from "node:url";
import { test as nodeTest } from "node:test";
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

/** How long one test may take, on a loaded machine too, before it fails. */
export const TEST_MS = 600000;

/**
 * node:test's `test` with a time limit for each test of its own (the
 * runner's --test-timeout would limit a whole file): a test that hangs
 * fails with "test timed out after 600000ms" instead of holding up the
 * suite. Options of the test's own come on top.
 */
export function test(name, options, fn) {
  if (typeof options === "function") return nodeTest(name, { timeout: TEST_MS }, options);
  return nodeTest(name, { timeout: TEST_MS, ...options }, fn);
}

// A request the page or the browser gave up itself (an icon fetch the
// browser dropped, what a navigation or a reload left unfinished) is no
// fault of the page; every other failure is.
const cancelledByPageOrBrowser = (reason) => reason === "net::ERR_ABORTED";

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
      page.on("requestfailed", (r) => {
        const reason = r.failure()?.errorText ?? "no reason given";
        if (!cancelledByPageOrBrowser(reason)) problems.push(`request failed: ${r.url()} (${reason})`);
      });
      page.on("response", (r) => {
        if (r.status() >= 400) problems.push(`HTTP ${r.status()}: ${r.url()}`);
      });
      await page.addInitScript(trackPageTimers, SOON_MS);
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

// Timers the page sets for soon (debounces, delays of a few hundred
// milliseconds) are counted until they fire or are cleared, so that a test
// can wait until the page has done what it put off. Timers with code text
// pass through untouched, as do longer ones (a notice's fading, a check
// minutes later).
const SOON_MS = 1000;

/** An init script (it runs in the page: no names from here): keeps the ids of the page's pending timers for soon. */
export function trackPageTimers(soonMs = 1000) {
  const pending = new Set();
  const set = window.setTimeout.bind(window);
  const clear = window.clearTimeout.bind(window);
  window.setTimeout = (fn, ms = 0, ...args) => {
    if (typeof fn !== "function" || !(Number(ms) <= soonMs)) return set(fn, ms, ...args);
    const id = set(() => {
      pending.delete(id);
      fn(...args);
    }, ms);
    pending.add(id);
    return id;
  };
  window.clearTimeout = (id) => {
    pending.delete(id);
    clear(id);
  };
  window.__pendingPageTimers = () => pending.size;
}

/** How long a wait for the page gives it before the test fails, naming what it waited for. */
export const WAIT_MS = 15000;

/**
 * Waits until `probe(arg)`, run in the page at every frame, gives a truthy
 * value and returns it; fails after `timeoutMs` with "timed out after … s
 * waiting for <what>".
 */
export async function waitInPage(page, what, probe, arg, timeoutMs = WAIT_MS) {
  try {
    return await (await page.waitForFunction(probe, arg, { timeout: timeoutMs })).jsonValue();
  } catch (e) {
    if (e.name === "TimeoutError") throw new Error(`timed out after ${timeoutMs / 1000} s waiting for ${what}`);
    throw e;
  }
}

/**
 * Waits until the page has drawn `count` more frames: what a change set off
 * in observers and microtasks has run by then, and what waits for the next
 * frame too.
 */
export const waitForFrames = (page, count = 1, timeoutMs = WAIT_MS) =>
  page.evaluate(
    ([count, timeoutMs]) =>
      new Promise((done, fail) => {
        const limit = setTimeout(() => fail(new Error(`timed out after ${timeoutMs / 1000} s waiting for ${count} frame(s) of the page`)), timeoutMs);
        const step = (left) => (left ? requestAnimationFrame(() => step(left - 1)) : (clearTimeout(limit), done()));
        step(count);
      }),
    [count, timeoutMs],
  );

/**
 * Waits until the timers the page has set for soon have fired (and no new
 * ones were set meanwhile), then for a frame: what a change put off by a
 * debounce or a short delay (a history step, the selection bar's sync, the
 * labels chosen anew, a row's highlight) is done by then. `what` names it.
 */
export async function waitForPageTimers(page, what = "what the page put off", timeoutMs = WAIT_MS) {
  if (!(await page.evaluate(() => typeof window.__pendingPageTimers === "function"))) throw new Error("the page counts no timers: open it with trackPageTimers as an init script");
  await waitInPage(page, `the page's pending timers (${what})`, () => window.__pendingPageTimers() === 0, undefined, timeoutMs);
  await waitForFrames(page, 1, timeoutMs);
}

/**
 * Gives the page a new viewport and waits until it has answered the
 * resize: the window has its new size and the resize listeners the page
 * had before (the engine's layout among them) have run.
 */
export async function resizeAndWaitForLayout(page, { width, height }) {
  const changes = await page.evaluate(({ width, height }) => {
    if (innerWidth === width && innerHeight === height) return false;
    window.__resizeAnswered = false;
    addEventListener("resize", () => (window.__resizeAnswered = innerWidth === width && innerHeight === height), { once: true });
    return true;
  }, { width, height });
  await page.setViewportSize({ width, height });
  if (changes) await waitInPage(page, `the page's answer to the resize to ${width}×${height}`, () => window.__resizeAnswered === true);
}

/**
 * Waits until the autosave entry holds the working state and selection
 * the page has now, that is until the delayed write after the last change
 * has happened.
 */
export const waitForAutosave = (page, timeoutMs = WAIT_MS) =>
  waitInPage(
    page,
    "the autosave entry to hold the current working state",
    () => {
      const text = localStorage.getItem("zelvo_html");
      if (!text) return false;
      const saved = JSON.parse(text);
      const now = zelvoStudioBridge.capture();
      return JSON.stringify(saved.state) === JSON.stringify(now.state) && JSON.stringify(saved.auswahl) === JSON.stringify(now.auswahl);
    },
    undefined,
    timeoutMs,
  );
