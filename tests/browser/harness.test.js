// The harness's page-problem check: a request the page gave up itself is no
// problem, a request that failed is one and says why, and so is a page error.
import { before, after } from "node:test";
import assert from "node:assert/strict";
import { test, startSuite, checkClean, waitInPage } from "./harness.js";

let suite;
before(async () => (suite = await startSuite()));
after(() => suite?.close());

/** Fetches `name` from the page, aborting it at once when `abort` says so; resolves with how it ended. */
const fetchFromPage = (page, name, abort) =>
  page.evaluate(
    async ([name, abort]) => {
      const stop = new AbortController();
      const done = fetch(name, { signal: stop.signal }).then(
        () => "loaded",
        (e) => e.name,
      );
      if (abort) stop.abort();
      return done;
    },
    [name, abort],
  );

test("a request the page aborts itself leaves the page clean", async () => {
  const page = await suite.open();
  // Never answered: only the page's abort ends it.
  await page.route("**/stalled.json", () => {});
  assert.equal(await fetchFromPage(page, "stalled.json", true), "AbortError");
  await checkClean(page);
});

test("a failed request and a page error fail the check, the request with its reason", async () => {
  const cases = [
    ["refused connection", (page) => page.route("**/refused.json", (r) => r.abort("connectionrefused")).then(() => fetchFromPage(page, "refused.json")), /request failed: \S+\/refused\.json \(net::ERR_CONNECTION_REFUSED\)/],
    ["failed request", (page) => page.route("**/failed.json", (r) => r.abort("failed")).then(() => fetchFromPage(page, "failed.json")), /request failed: \S+\/failed\.json \(net::ERR_FAILED\)/],
    [
      "page error",
      async (page) => {
        await page.evaluate(() => setTimeout(() => { window.__thrown = true; throw new Error("kaputt"); }, 0));
        await waitInPage(page, "the page's own error", () => window.__thrown === true);
      },
      /page error: kaputt/,
    ],
  ];
  for (const [what, act, message] of cases) {
    const page = await suite.open();
    await act(page);
    await assert.rejects(checkClean(page), message, what);
  }
});
