// The version dialog with a stand-in host bridge: the version shown, the
// release history from changelog.json, the silent and the visible check,
// the install flow; without a bridge nothing at all.
import { before, after } from "node:test";
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { test, startSuite, checkClean, pageDir, waitForPageTimers, trackPageTimers, waitInPage } from "./harness.js";

let suite;
before(async () => (suite = await startSuite()));
after(async () => suite && (await suite.close()));

const changelog = JSON.parse(readFileSync(join(pageDir, "changelog.json"), "utf8")).versionen;
const HOLD = { hold: true };
const offer = (version, notes) => ({ ok: { version, notes } });

// A page whose host bridge answers from `plan`: per command a list of
// answers ({ok}, {err}, {hold}: wait for __release), used in turn, the last
// one repeated. Every call is recorded in __hostCalls.
async function openWithHost(plan = {}, { width = 1400, height = 900, before, timezoneId } = {}) {
  const context = await suite.browser.newContext({ viewport: { width, height }, ...(timezoneId && { timezoneId }) });
  const page = await context.newPage();
  const problems = [];
  page.on("pageerror", (e) => problems.push(`page error: ${e.message}`));
  page.on("console", (m) => {
    if (m.type() === "error" || /Content.Security.Policy|Refused to/i.test(m.text())) problems.push(`console ${m.type()}: ${m.text()}`);
  });
  page.on("response", (r) => {
    if (r.status() >= 400) problems.push(`HTTP ${r.status()}: ${r.url()}`);
  });
  await page.addInitScript(trackPageTimers);
  await page.addInitScript((plan) => {
    window.__violations = [];
    document.addEventListener("securitypolicyviolation", (e) => window.__violations.push(`${e.violatedDirective}: ${e.blockedURI}`));
    window.__hostCalls = [];
    window.__held = [];
    window.__release = (answer) => {
      const next = window.__held.shift();
      if (answer.err !== undefined) next.reject(answer.err);
      else next.resolve(answer.ok);
    };
    const queues = { app_version: [{ ok: "1.0.14" }], check_updates: [{ ok: null }], install_update: [HELD], ...plan };
    function HELD() {}
    window.zelvoHost = {
      invoke(command, args) {
        window.__hostCalls.push(command);
        window.__callTimes = window.__callTimes || [];
        window.__callTimes.push([command, performance.now()]);
        const queue = queues[command];
        if (!queue) return Promise.reject(`Command ${command} not found`);
        const answer = queue.length > 1 ? queue.shift() : queue[0];
        if (answer === HELD || answer.hold) return new Promise((resolve, reject) => window.__held.push({ resolve, reject }));
        return answer.err !== undefined ? Promise.reject(answer.err) : Promise.resolve(answer.ok);
      },
    };
  }, plan);
  if (before) await before(page);
  await page.goto(suite.server.url + "index.html");
  page.problems = problems;
  page.closeAll = () => context.close();
  await page.waitForFunction(() => !!window.zelvoStudioBridge && !!document.getElementById("zelvo-version-button"));
  return page;
}

// What the card and the button show.
const card = (page) =>
  page.evaluate(() => {
    const $ = (id) => document.getElementById(id);
    return {
      button: $("zelvo-version-button").getAttribute("data-state"),
      label: document.querySelector("#zelvo-version-button .vb-label").textContent,
      state: $("zvd-upd-status").getAttribute("data-state"),
      msg: $("zvd-upd-msg").textContent,
      note: $("zvd-upd-note").hidden ? null : $("zvd-upd-note").textContent,
      check: $("zelvo-update-check").textContent,
      install: $("zelvo-update-install").hidden ? null : $("zelvo-update-install").textContent,
      busy: $("zelvo-update-check").disabled,
      meta: $("zvd-upd-meta").textContent,
    };
  });

const history = (page) =>
  page.evaluate(() =>
    [...document.querySelectorAll("#zvd-history > li")].map((li) => ({
      cls: li.className,
      version: li.querySelector(".zvd-ver b").textContent,
      date: li.querySelector(".zvd-ver time").textContent,
      tag: li.querySelector(".zvd-tag")?.textContent ?? null,
      kurz: li.querySelector(":scope > p")?.textContent ?? null,
      bullets: [...li.querySelectorAll(":scope > ul > li")].map((b) => b.textContent),
    })),
  );

const hostCalls = (page) => page.evaluate(() => window.__hostCalls);
// The dialog follows the host's answers in promise callbacks and timers of its own.
const settle = (page) => waitForPageTimers(page, "the version dialog following the host's answer");

test("without the host bridge nothing is installed and nothing is asked", async () => {
  // The server keeps the requests of the whole file: only this page's count.
  const seen = suite.server.requests.length;
  const page = await suite.open();
  // A fixed wait on purpose: without the bridge nothing may be installed or asked in this time.
  await page.waitForTimeout(300);
  assert.deepEqual(
    await page.evaluate(() => [
      !!document.getElementById("zelvo-version-button"),
      !!document.getElementById("zelvo-version-dialog"),
      "zelvoVersionInfo" in window,
      document.querySelector("#studioRail .studio-logo")?.title ?? null,
    ]),
    [false, false, false, "Zelvo Studio"],
  );
  assert.ok(suite.server.requests.slice(seen).includes("/index.html"), "the server saw this page");
  assert.ok(!suite.server.requests.slice(seen).includes("/changelog.json"), "changelog.json was not fetched");
  await checkClean(page);
});

test("the installed version and the release history from changelog.json", async () => {
  const page = await openWithHost();
  await page.waitForFunction(() => document.querySelectorAll("#zvd-history > li").length > 0);
  const head = await page.evaluate(() => {
    const b = document.getElementById("zelvo-version-button");
    return {
      parent: b.parentElement.id,
      last: b === b.parentElement.lastElementChild,
      attrs: [b.type, b.getAttribute("aria-haspopup"), b.title, b.hasAttribute("data-floating")],
      label: b.querySelector(".vb-label").textContent,
      vernum: document.getElementById("zvd-vernum").textContent,
      rail: document.querySelector("#studioRail .studio-logo").title,
      global: Object.keys(window.zelvoVersionInfo),
      dialogOpen: document.getElementById("zelvo-version-dialog").open,
    };
  });
  assert.deepEqual(head, {
    parent: "sbHead",
    last: true,
    attrs: ["button", "dialog", "Version und Updates anzeigen", false],
    label: "Version 1.0.14",
    vernum: "1.0.14",
    rail: "Zelvo Builder 1.0.14 – Version",
    global: ["open"],
    dialogOpen: false,
  });

  const months = ["Januar", "Februar", "März", "April", "Mai", "Juni", "Juli", "August", "September", "Oktober", "November", "Dezember"];
  const longDate = (datum) => {
    const [year, month, day] = datum.split("-");
    return `${day}. ${months[month - 1]} ${year}`;
  };
  const expected = (entries) =>
    entries.map((e, i) => ({
      cls: e.version === "1.0.14" ? "is-current" : "",
      version: "Version " + e.version,
      date: longDate(e.datum),
      tag: e.version === "1.0.14" ? "installiert" : null,
      kurz: e.kurz,
      bullets: i < 2 ? e.punkte : [],
    }));
  assert.deepEqual(await history(page), expected(changelog.slice(0, 4)));
  assert.equal(await page.isVisible("#zvd-more"), false, "the dialog is closed");
  assert.equal(await page.evaluate(() => document.getElementById("zvd-more").hidden), changelog.length <= 4);

  await page.click("#zelvo-version-button");
  await page.click("#zvd-more");
  assert.deepEqual(await history(page), expected(changelog));
  assert.equal(await page.evaluate(() => document.getElementById("zvd-more").hidden), true);
  await checkClean(page);
});

test("release dates show the day of release in every time zone", async () => {
  const versionen = [
    { version: "1.0.14", datum: "2026-03-01", kurz: "a", punkte: [] },
    { version: "1.0.13", datum: "2026-01-01", kurz: "b", punkte: [] },
    { version: "1.0.12", datum: "2025-12-31", kurz: "c", punkte: [] },
  ];
  const body = JSON.stringify({ versionen });
  for (const [timezoneId, offset] of [["America/New_York", 300], ["Pacific/Honolulu", 600], ["Pacific/Kiritimati", -840]]) {
    const page = await openWithHost(
      {},
      { timezoneId, before: (p) => p.route("**/changelog.json", (r) => r.fulfill({ status: 200, contentType: "application/json", body })) },
    );
    await page.waitForFunction(() => document.querySelectorAll("#zvd-history > li").length === 3);
    assert.equal(await page.evaluate(() => new Date(2026, 2, 1).getTimezoneOffset()), offset, timezoneId);
    const dates = (await history(page)).map((e) => e.date);
    assert.deepEqual(dates, ["01. März 2026", "01. Januar 2026", "31. Dezember 2025"], timezoneId);
    await checkClean(page);
    await page.closeAll();
  }
});

test("a failed app_version and an unreadable changelog leave the dialog usable", async () => {
  const page = await openWithHost(
    { app_version: [{ err: "kaputt" }], check_updates: [HOLD, offer("1.0.15", "")] },
    { before: (p) => p.route("**/changelog.json", (r) => r.fulfill({ status: 200, contentType: "application/json", body: "{kein json" })) },
  );
  // The silent check's answer sets the label anew: it is held until the
  // label after the failed app_version has been read, however long the
  // page took to load.
  await settle(page);
  assert.equal(await page.textContent("#zelvo-version-button .vb-label"), "Version unbekannt");
  assert.equal(await page.textContent("#zvd-vernum"), "…");
  await waitInPage(page, "the silent check", () => window.__hostCalls.includes("check_updates"));
  await page.evaluate((answer) => window.__release(answer), offer("1.0.15", ""));
  await page.click("#zelvo-version-button");
  await page.waitForFunction(() => document.getElementById("zvd-upd-status").dataset.state === "available");
  const shown = await card(page);
  assert.match(shown.meta, /^Installiert: {2}· zuletzt geprüft \d\d:\d\d Uhr$/);
  // Only the offered update can show; with empty notes it has no note line.
  assert.deepEqual(await history(page), [
    { cls: "", version: "Version 1.0.15", date: "", tag: null, kurz: "Neue Version verfügbar.", bullets: [] },
  ]);
  assert.equal(shown.note, null);
  await checkClean(page);
});

test("the silent check four seconds after load: offer, nothing newer, failure", async () => {
  const cases = [
    [[offer("1.0.15", "Zelvo Builder 1.0.15 - Schnellere Suche")], { button: "available", label: "Update 1.0.15", msg: "Version 1.0.15 ist verfügbar.", note: "Schnellere Suche", install: "Auf 1.0.15 aktualisieren", check: "Erneut prüfen" }],
    [[{ ok: null }], { button: "current", label: "Version 1.0.14", msg: "Du verwendest die aktuellste Version.", note: null, install: null, check: "Erneut prüfen" }],
    [[{ err: "Update-Prüfung fehlgeschlagen: offline" }], { button: "idle", label: "Version 1.0.14", msg: "Noch nicht geprüft", note: null, install: null, check: "Jetzt prüfen" }],
  ];
  for (const [answers, want] of cases) {
    const page = await openWithHost({ check_updates: answers });
    await page.waitForFunction(() => window.__hostCalls.includes("check_updates"), null, { timeout: 8000 });
    await settle(page);
    // app_version goes out as the script runs; the check four seconds later.
    const times = Object.fromEntries(await page.evaluate(() => window.__callTimes));
    const delay = times.check_updates - times.app_version;
    assert.ok(delay >= 3990 && delay < 4800, `silent check after ${delay} ms`);
    const shown = await card(page);
    for (const [key, value] of Object.entries(want)) assert.equal(shown[key], value, `${key} after ${JSON.stringify(answers)}`);
    assert.equal(shown.state, want.button);
    assert.equal(shown.meta === "", want.button === "idle");
    assert.equal(await page.evaluate(() => document.getElementById("zelvo-version-dialog").open), false);
    await checkClean(page);
  }
});

test("a visible check at every opening and on the check button", async () => {
  // The silent check is let through first: four seconds after load it would
  // otherwise take one of the held answers below on a slow machine.
  const page = await openWithHost({ check_updates: [{ ok: null }, HOLD] });
  await page.waitForFunction(() => window.__hostCalls.includes("check_updates"), null, { timeout: 8000 });
  await settle(page);
  await page.click("#zelvo-version-button");
  assert.equal(await page.getAttribute("#zelvo-version-button", "aria-expanded"), "true");
  let shown = await card(page);
  assert.deepEqual([shown.state, shown.msg, shown.busy], ["checking", "Suche nach einer neuen Version …", true]);
  // Busy: a second request does nothing.
  await page.evaluate(() => window.zelvoVersionInfo.open());
  assert.deepEqual((await hostCalls(page)).filter((c) => c === "check_updates").length, 2, "the silent check and this one");

  await page.evaluate(() => window.__release({ err: "Update-Prüfung fehlgeschlagen: error sending request" }));
  await settle(page);
  shown = await card(page);
  assert.deepEqual(
    [shown.state, shown.button, shown.msg, shown.note, shown.check, shown.busy],
    ["error", "error", "Update-Prüfung nicht möglich.", "Update-Prüfung fehlgeschlagen: error sending request", "Noch einmal versuchen", false],
  );

  // The history keeps the offered entry until the next answer is in.
  await page.click("#zelvo-update-check");
  await page.evaluate(() => window.__release({ ok: { version: "1.0.16", notes: "Zelvo Builder 1.0.16 – Neue Ebenen\n  eingerückt" } }));
  await settle(page);
  shown = await card(page);
  assert.deepEqual([shown.state, shown.note, shown.install], ["available", "Neue Ebenen\n  eingerückt", "Auf 1.0.16 aktualisieren"]);
  const entries = await history(page);
  assert.deepEqual(entries[0], { cls: "is-new", version: "Version 1.0.16", date: "", tag: "neu verfügbar", kurz: "Neue Ebenen\n  eingerückt", bullets: [] });
  assert.deepEqual(entries[1].bullets, changelog[0].punkte, "with the offer first only the second entry has bullets");
  assert.deepEqual(entries[2].bullets, []);

  await page.click("#zelvo-update-check");
  shown = await card(page);
  assert.deepEqual([shown.state, shown.install], ["checking", null], "the install button goes at once");
  assert.equal((await history(page))[0].version, "Version 1.0.16");
  await page.evaluate(() => window.__release({ ok: null }));
  await settle(page);
  shown = await card(page);
  assert.deepEqual([shown.state, shown.msg, shown.check], ["current", "Du verwendest die aktuellste Version.", "Erneut prüfen"]);
  assert.match(shown.meta, /^Installiert: 1\.0\.14 · zuletzt geprüft \d\d:\d\d Uhr$/);
  assert.equal((await history(page))[0].version, "Version 1.0.14");
  await checkClean(page);
});

test("an offered version the history lists is marked new, not repeated", async () => {
  const page = await openWithHost({ app_version: [{ ok: "1.0.12" }], check_updates: [offer("1.0.14", "egal")] });
  await page.click("#zelvo-version-button");
  await page.waitForFunction(() => document.getElementById("zvd-upd-status").dataset.state === "available");
  const entries = await history(page);
  assert.deepEqual(entries.map((e) => [e.version, e.cls, e.tag]), [
    ["Version 1.0.14", "is-new", "neu verfügbar"],
    ["Version 1.0.13", "is-new", "neu verfügbar"],
    ["Version 1.0.12", "is-current", "installiert"],
    ["Version 1.0.11", "", null],
  ]);
  await checkClean(page);
});

test("install: the texts while it runs, a failure and a second try", async () => {
  const page = await openWithHost({ check_updates: [offer("1.0.15", "")], install_update: [HOLD] });
  await page.click("#zelvo-version-button");
  await page.waitForSelector("#zelvo-update-install:not([hidden])");
  await page.click("#zelvo-update-install");
  let shown = await card(page);
  assert.deepEqual(
    [shown.state, shown.button, shown.msg, shown.install, shown.busy],
    ["installing", "installing", "Update wird geladen und installiert – die App startet danach neu …", "Installation läuft …", true],
  );
  await page.evaluate(() => window.__release({ err: "the signature of the update package is not valid" }));
  await settle(page);
  shown = await card(page);
  assert.deepEqual(
    [shown.state, shown.msg, shown.note, shown.install, shown.busy],
    ["error", "Update konnte nicht installiert werden.", "the signature of the update package is not valid", "Erneut versuchen", false],
  );
  await page.click("#zelvo-update-install");
  assert.equal((await card(page)).state, "installing");
  assert.deepEqual((await hostCalls(page)).filter((c) => c === "install_update").length, 2);
  // Closing the dialog stops nothing.
  await page.click(".zvd-close");
  assert.equal(await page.evaluate(() => window.__held.length), 1);
  await checkClean(page);
});

// The installation's end: the card leaves the installing state.
const settled = (page) => page.waitForFunction(() => document.getElementById("zvd-upd-status").dataset.state !== "installing");

test("install: Abbrechen while it downloads asks the host to stop, and the offer stands", async () => {
  const page = await openWithHost({ check_updates: [offer("1.0.15", "Schnellere Suche")], install_update: [HOLD], cancel_update_download: [{ ok: null }] });
  await page.click("#zelvo-version-button");
  await page.waitForSelector("#zelvo-update-install:not([hidden])");
  const cancel = () => page.evaluate(() => {
    const b = document.getElementById("zelvo-update-cancel");
    return b.hidden ? null : { text: b.textContent, disabled: b.disabled };
  });
  assert.equal(await cancel(), null, "nothing to cancel before the installation");
  await page.click("#zelvo-update-install");
  assert.deepEqual(await cancel(), { text: "Abbrechen", disabled: false }, "offered while the installation runs");
  await page.click("#zelvo-update-cancel");
  assert.deepEqual(await cancel(), { text: "Wird abgebrochen …", disabled: true });
  assert.deepEqual((await hostCalls(page)).filter((c) => c === "cancel_update_download").length, 1);
  // The installation's call settles once the host has stopped its download.
  await page.evaluate(() => window.__release({ err: "the download of the update package was cancelled" }));
  await settled(page);
  const shown = await card(page);
  assert.deepEqual(
    [shown.state, shown.msg, shown.note, shown.install, shown.busy],
    ["available", "Download abgebrochen – Version 1.0.15 bleibt verfügbar.", "Schnellere Suche", "Auf 1.0.15 aktualisieren", false],
  );
  assert.equal(await cancel(), null);
  // A failure without a cancel is still a failure.
  await page.click("#zelvo-update-install");
  await page.evaluate(() => window.__release({ err: "the signature of the update package is not valid" }));
  await settled(page);
  assert.deepEqual([(await card(page)).state, await cancel()], ["error", null]);
  await checkClean(page);
});

test("opening from the rail logo, closing by button, Escape and backdrop", async () => {
  const page = await openWithHost();
  const isOpen = () => page.evaluate(() => document.getElementById("zelvo-version-dialog").open);
  const afterClose = async () => {
    // The dialog's close event comes a task later than the closing itself.
    await page.waitForFunction(() => document.getElementById("zelvo-version-button").getAttribute("aria-expanded") === "false");
    return page.evaluate(() => [
      document.getElementById("zelvo-version-dialog").open,
      document.getElementById("zelvo-version-button").getAttribute("aria-expanded"),
      document.activeElement?.id,
    ]);
  };
  assert.equal(await page.evaluate(() => getComputedStyle(document.querySelector("#studioRail .studio-logo")).cursor), "pointer");
  await page.click("#studioRail .studio-logo");
  assert.equal(await isOpen(), true);
  await page.click(".zvd-close");
  assert.deepEqual(await afterClose(), [false, "false", "zelvo-version-button"]);

  await page.click("#zelvo-version-button");
  await page.keyboard.press("Escape");
  assert.deepEqual(await afterClose(), [false, "false", "zelvo-version-button"]);

  await page.click("#zelvo-version-button");
  // Inside the dialog nothing closes it; on the backdrop it closes.
  await page.click("#zvd-hist-h");
  assert.equal(await isOpen(), true);
  await page.mouse.click(5, 5);
  assert.deepEqual(await afterClose(), [false, "false", "zelvo-version-button"]);
  await checkClean(page);
});

test("without sbHead the button floats at the lower right", async () => {
  const withoutHead = async (route) => {
    const response = await route.fetch();
    const html = (await response.text()).replace('id="sbHead"', 'id="sbHeadElsewhere"');
    await route.fulfill({ response, body: html });
  };
  const page = await openWithHost({}, { before: (p) => p.route(/index\.html$/, withoutHead) });
  const placed = await page.evaluate(() => {
    const b = document.getElementById("zelvo-version-button");
    const r = b.getBoundingClientRect();
    return { parent: b.parentElement.tagName, floating: b.hasAttribute("data-floating"), position: getComputedStyle(b).position, right: innerWidth - r.right, bottom: innerHeight - r.bottom };
  });
  assert.deepEqual(placed, { parent: "BODY", floating: true, position: "fixed", right: 14, bottom: 12 });
  await page.click("#zelvo-version-button");
  assert.equal(await page.evaluate(() => document.getElementById("zelvo-version-dialog").open), true);
  await checkClean(page);
});
