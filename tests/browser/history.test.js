// The undo history in the built page: stack limit, redo, equal snapshots,
// one step per burst of user actions, muted restores, a throwing restore,
// its event and flags, the start of the page, and the pages where it must
// not run at all.
import { before, after } from "node:test";
import assert from "node:assert/strict";
import { test, startSuite, checkClean, trackPageTimers, waitForPageTimers } from "./harness.js";

const SCRIPT = "studio-history.js";

let suite;
before(async () => (suite = await startSuite()));
after(() => suite?.close());

/**
 * A page like the harness's, with a chance to change the served markup,
 * to serve extra script files and to run an init script first. Ready
 * once the page's load event has fired.
 */
async function openWith({ html, files = {}, init, initArg } = {}) {
  const context = await suite.browser.newContext({ viewport: { width: 1400, height: 900 } });
  const page = await context.newPage();
  const problems = [];
  const requests = [];
  page.on("pageerror", (e) => problems.push(`page error: ${e.message}`));
  page.on("console", (m) => {
    if (m.type() === "error" || /Content.Security.Policy|Refused to/i.test(m.text())) problems.push(`console ${m.type()}: ${m.text()}`);
  });
  page.on("request", (r) => requests.push(new URL(r.url()).pathname));
  await page.addInitScript(trackPageTimers);
  await page.addInitScript(() => {
    window.__violations = [];
    document.addEventListener("securitypolicyviolation", (e) => window.__violations.push(`${e.violatedDirective}: ${e.blockedURI}`));
  });
  if (init) await page.addInitScript(init, initArg);
  if (html) {
    await page.route(suite.server.url + "index.html", async (route) => {
      const response = await route.fetch();
      await route.fulfill({ response, body: html(await response.text()) });
    });
  }
  for (const [name, body] of Object.entries(files)) {
    await page.route(suite.server.url + name, (route) => route.fulfill({ body, contentType: "text/javascript; charset=utf-8" }));
  }
  await page.goto(suite.server.url + "index.html");
  page.problems = problems;
  page.requests = requests;
  page.closeAll = () => context.close();
  return page;
}

/** The page's script tags of `name`, as the page build writes them. */
const scriptTag = (name) => new RegExp(`<script src="${name.replace(/[.]/g, "\\.")}"[^>]*></script>`);

// ---- helpers that run in the page -------------------------------------------------------------------

/** Resolves with the flags seen at the next history event, or null after `ms`. */
const NEXT_EVENT = (ms) =>
  new Promise((done) => {
    const t = setTimeout(() => done(null), ms);
    window.addEventListener(
      "zelvo-history-change",
      () => {
        clearTimeout(t);
        done({ undo: zelvoStudioHistory.canUndo(), redo: zelvoStudioHistory.canRedo() });
      },
      { once: true },
    );
  });

/** Records every history event with the flags at that moment. */
async function recordEvents(page) {
  await page.evaluate(() => {
    window.__historyEvents = [];
    window.addEventListener("zelvo-history-change", (e) =>
      window.__historyEvents.push({ undo: zelvoStudioHistory.canUndo(), redo: zelvoStudioHistory.canRedo(), bubbles: e.bubbles, at: performance.now() }),
    );
  });
}
const events = (page) => page.evaluate(() => window.__historyEvents);
const capture = (page) => page.evaluate(() => JSON.stringify(zelvoStudioBridge.capture()));
const flags = (page) => page.evaluate(() => ({ undo: zelvoStudioHistory.canUndo(), redo: zelvoStudioHistory.canRedo() }));
// The history records a step a moment after the last trigger; by the time
// the page's timers for soon have run, any step due has been recorded.
const settle = (page) => waitForPageTimers(page, "the history's step delay");

/** Selects the i-th German unit alone, through the bridge (the selection count changes). */
const selectNth = (page, i) =>
  page.evaluate((i) => {
    const units = zelvoStudioBridge.units().filter((u) => u.key.startsWith("D"));
    zelvoStudioBridge.selectKeys([units[i].key], "replace");
  }, i);

/** Makes a territory of two units by the engine's own button. */
const makeTerritory = (page, name, from = 0) =>
  page.evaluate(
    ([name, from]) => {
      const keys = zelvoStudioBridge.units().filter((u) => u.key.startsWith("D")).slice(from, from + 2).map((u) => u.key);
      zelvoStudioBridge.selectKeys(keys, "replace");
      document.getElementById("inpGebName").value = name;
      document.getElementById("btnGebCreate").click();
    },
    [name, from],
  );

/** One edit per call, each waited for until the history recorded it; returns the capture after each. */
async function stepsOf(page, n, edit) {
  const texts = [];
  for (let i = 0; i < n; i++) {
    const seen = page.evaluate(NEXT_EVENT, 10000);
    await edit(i);
    assert.ok(await seen, `edit ${i} recorded`);
    texts.push(await capture(page));
  }
  return texts;
}

// ---- start ------------------------------------------------------------------------------------------

// What the shell's start does to a fresh light start: the background
// becomes "paper" with a bubbling change, while its script runs.
const FRESH_START = `(() => {
  const saved = localStorage.getItem("zelvo_html");
  if (!saved && localStorage.getItem("zelvo_studio_theme") !== "dark") {
    const bg = document.getElementById("selBg");
    bg.value = "paper";
    bg.dispatchEvent(new Event("change", { bubbles: true }));
  }
})();`;

test("at load nothing can be undone or redone, also after a fresh light start set the background", async (t) => {
  const cases = [
    { name: "the page as built", open: () => suite.open() },
    {
      name: "a start script after the history puts the map on paper",
      open: () =>
        openWith({
          html: (h) => h.replace(scriptTag("studio.js"), "").replace(scriptTag(SCRIPT), (m) => m + '<script src="test-fresh-start.js"></script>'),
          files: { "test-fresh-start.js": FRESH_START },
        }),
      paper: true,
    },
  ];
  for (const c of cases) {
    await t.test(c.name, async () => {
      const page = await c.open();
      await page.waitForFunction(() => !!window.zelvoStudioHistory);
      await recordEvents(page);
      await settle(page);
      if (c.paper) assert.equal(await page.evaluate(() => document.getElementById("selBg").value), "paper");
      assert.deepEqual(await flags(page), { undo: false, redo: false });
      assert.deepEqual(await events(page), []);
      // The start's state is where undo leads back to.
      const start = await capture(page);
      await stepsOf(page, 1, () => selectNth(page, 3));
      await page.evaluate(() => zelvoStudioHistory.undo());
      assert.equal(await capture(page), start);
      assert.equal((await flags(page)).undo, false);
      await checkClean(page);
    });
  }
});

// ---- stacks -----------------------------------------------------------------------------------------

test("31 changes leave 30 undo steps; undo and redo bring back the recorded snapshots", async () => {
  const page = await suite.open();
  await page.waitForFunction(() => !!window.zelvoStudioHistory);
  await settle(page);
  const start = await capture(page);
  // Selections, territories and a base-map change, each a step of its own.
  const edits = [
    ...Array.from({ length: 26 }, (_, i) => () => selectNth(page, i)),
    () => makeTerritory(page, "Nord", 40),
    () => makeTerritory(page, "Süd", 50),
    () => page.evaluate(() => document.getElementById("btnGebDelete").click()),
    () => page.evaluate(() => {
      const s = document.getElementById("selBasis");
      s.value = "bl";
      s.dispatchEvent(new Event("change", { bubbles: true }));
    }),
    () => page.evaluate(() => document.getElementById("btnSelAll").click()),
  ];
  assert.equal(edits.length, 31);
  const after = await stepsOf(page, edits.length, (i) => edits[i]());
  assert.notEqual(after[0], start);

  // Back: each undo gives the capture recorded one step earlier; the start is out of reach.
  for (let i = after.length - 2; i >= 0; i--) {
    await page.evaluate(() => zelvoStudioHistory.undo());
    assert.equal(await capture(page), after[i], `undo to step ${i + 1}`);
  }
  assert.deepEqual(await flags(page), { undo: false, redo: true });
  await page.evaluate(() => zelvoStudioHistory.undo());
  assert.equal(await capture(page), after[0], "no 31st undo");
  // Forward again to the last edit.
  for (let i = 1; i < after.length; i++) {
    await page.evaluate(() => zelvoStudioHistory.redo());
    assert.equal(await capture(page), after[i], `redo to step ${i + 1}`);
  }
  assert.deepEqual(await flags(page), { undo: true, redo: false });
  await checkClean(page);
});

test("a new change after undo clears redo; every step, undo and redo sends the event with its flags", async () => {
  const page = await suite.open();
  await page.waitForFunction(() => !!window.zelvoStudioHistory);
  await settle(page);
  await recordEvents(page);
  await stepsOf(page, 2, (i) => selectNth(page, i));
  await page.evaluate(() => zelvoStudioHistory.undo());
  await page.evaluate(() => zelvoStudioHistory.undo());
  await page.evaluate(() => zelvoStudioHistory.redo());
  await settle(page);
  await stepsOf(page, 1, () => makeTerritory(page, "Neu"));
  await settle(page);
  const seen = (await events(page)).map(({ undo, redo, bubbles }) => ({ undo, redo, bubbles }));
  const f = (undo, redo) => ({ undo, redo, bubbles: false });
  assert.deepEqual(seen, [
    f(true, false), // step 1
    f(true, false), // step 2
    f(true, true), // undo
    f(false, true), // undo
    f(true, true), // redo
    f(true, false), // the new step emptied redo
  ]);
  // Undo and redo with nothing to do send nothing.
  await page.evaluate(() => zelvoStudioHistory.redo());
  await settle(page);
  assert.equal((await events(page)).length, 6);
  await checkClean(page);
});

// ---- triggers and debounce ----------------------------------------------------------------------------

/** The centre of the drawn unit `key` in page pixels, for a real mouse click. */
const unitCentre = (page, key) =>
  page.evaluate((key) => {
    const path = document.querySelector(`#map path[data-k="${CSS.escape(key)}"]`);
    const r = path.getBoundingClientRect();
    return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
  }, key);

test("each user action burst records exactly one step, 80 ms after its last trigger", async (t) => {
  const cases = [
    {
      name: "a change event alone (a script sets the background)",
      act: (page) =>
        page.evaluate(() => {
          const bg = document.getElementById("selBg");
          bg.value = bg.value === "white" ? "dark" : "white";
          bg.dispatchEvent(new Event("change", { bubbles: true }));
        }),
      steps: 1,
    },
    {
      name: "a click on a checkbox (click and change)",
      act: (page) => page.evaluate(() => document.getElementById("lyRivers").click()),
      steps: 1,
    },
    {
      name: "a selection through the bridge alone (the count changes)",
      act: (page) => selectNth(page, 7),
      steps: 1,
    },
    {
      // Well inside the 80 ms, so that a loaded machine's late timer does not
      // split the burst.
      name: "four selections 20 ms apart",
      act: (page) =>
        page.evaluate(async () => {
          const units = zelvoStudioBridge.units().filter((u) => u.key.startsWith("D"));
          for (let i = 0; i < 4; i++) {
            zelvoStudioBridge.selectKeys([units[10 + i].key], "add");
            await new Promise((r) => setTimeout(r, 20));
          }
        }),
      steps: 1,
    },
    {
      name: "a real mouse click on a unit with the select tool (pointer up, click, count)",
      act: async (page) => {
        // The tool switch and the zoom alone are no step.
        const key = await page.evaluate(() => {
          document.getElementById("btnToolSelect").click();
          const key = zelvoStudioBridge.units().find((u) => u.key.startsWith("D")).key;
          zelvoStudioBridge.zoomToPlz(zelvoStudioBridge.unitPlzs(key));
          return key;
        });
        await waitForPageTimers(page, "the zoomed view's drawing");
        const { x, y } = await unitCentre(page, key);
        await page.mouse.click(x, y);
      },
      steps: 1,
    },
    {
      name: "a click that changes nothing",
      act: (page) => page.evaluate(() => document.getElementById("btnSelNone").click()),
      steps: 0,
    },
  ];
  for (const c of cases) {
    await t.test(c.name, async () => {
      const page = await suite.open();
      await page.waitForFunction(() => !!window.zelvoStudioHistory);
      await settle(page);
      // Every trigger the history listens to, with its time.
      await page.evaluate(() => {
        window.__lastTrigger = 0;
        const mark = () => (window.__lastTrigger = performance.now());
        for (const type of ["click", "change", "pointerup"]) document.addEventListener(type, mark);
        const mo = new MutationObserver(mark);
        for (const id of ["selCount", "gebListe", "soListe"]) {
          const el = document.getElementById(id);
          if (el) mo.observe(el, { childList: true, characterData: true, subtree: true });
        }
      });
      await recordEvents(page);
      const before = await capture(page);
      await c.act(page);
      // The step comes 80 ms after the burst, later on a loaded machine;
      // then nothing more may follow.
      if (c.steps) await page.waitForFunction((n) => window.__historyEvents.length >= n, c.steps, { timeout: 5000 });
      await settle(page);
      const seen = await events(page);
      assert.equal(seen.length, c.steps, "events");
      if (c.steps) {
        const last = await page.evaluate(() => window.__lastTrigger);
        // This test's listeners run after the page's own (the history's among
        // them), which on a loaded machine can take some milliseconds; a
        // debounce much shorter than 80 ms still shows.
        assert.ok(seen[0].at - last >= 60, `recorded ${(seen[0].at - last).toFixed(1)} ms after the last trigger`);
        assert.notEqual(await capture(page), before);
        await page.evaluate(() => zelvoStudioHistory.undo());
        assert.equal(await capture(page), before, "one undo takes the whole burst back");
        assert.equal((await flags(page)).undo, false);
      } else {
        assert.deepEqual(await flags(page), { undo: false, redo: false });
      }
      await checkClean(page);
    });
  }
});

// ---- restore ------------------------------------------------------------------------------------------

test("the re-rendering after undo and redo records no step of its own", async () => {
  const page = await suite.open();
  await page.waitForFunction(() => !!window.zelvoStudioHistory);
  await settle(page);
  // Territories, whose list the engine renders anew on every restore.
  const after = await stepsOf(page, 3, (i) => makeTerritory(page, `Gebiet ${i + 1}`, 2 * i));
  await recordEvents(page);
  for (const [op, expect] of [
    ["undo", after[1]],
    ["undo", after[0]],
    ["redo", after[1]],
  ]) {
    await page.evaluate((op) => zelvoStudioHistory[op](), op);
    await settle(page);
    assert.equal(await capture(page), expect, op);
  }
  assert.equal((await events(page)).length, 3, "one event per undo and redo, none from their rendering");
  assert.deepEqual(await flags(page), { undo: true, redo: true });
  await checkClean(page);
});

test("a restore that throws leaves the stacks as they were and the history recording", async () => {
  const page = await suite.open();
  await page.waitForFunction(() => !!window.zelvoStudioHistory);
  await settle(page);
  const after = await stepsOf(page, 2, (i) => selectNth(page, i));
  await recordEvents(page);
  const error = await page.evaluate(() => {
    const bridge = zelvoStudioBridge;
    const restore = bridge.restore;
    bridge.restore = () => {
      bridge.restore = restore;
      throw new Error("restore kaputt");
    };
    try {
      zelvoStudioHistory.undo();
      return null;
    } catch (e) {
      return e.message;
    }
  });
  assert.equal(error, "restore kaputt", "the failure reaches the caller");
  assert.equal(await capture(page), after[1]);
  assert.deepEqual(await flags(page), { undo: true, redo: false });
  await settle(page);
  assert.deepEqual(await events(page), [], "a failed undo is no step");
  // Still recording: a new edit is a step, and undo works again.
  await stepsOf(page, 1, () => selectNth(page, 5));
  await page.evaluate(() => zelvoStudioHistory.undo());
  assert.equal(await capture(page), after[1]);
  await page.evaluate(() => zelvoStudioHistory.undo());
  assert.equal(await capture(page), after[0]);
  await checkClean(page);
});

// ---- where it must not run ------------------------------------------------------------------------------

// Counts what code of the history script does to the page: listeners,
// observers and bridge calls whose stack runs through that script.
function probe({ script, hideBridge }) {
  window.__historyCalls = [];
  const fromHistory = () => (new Error().stack || "").includes(script);
  const note = (what) => fromHistory() && window.__historyCalls.push(what);
  const add = EventTarget.prototype.addEventListener;
  EventTarget.prototype.addEventListener = function (type, ...rest) {
    note(`listener ${type}`);
    return add.call(this, type, ...rest);
  };
  const observe = MutationObserver.prototype.observe;
  MutationObserver.prototype.observe = function (...args) {
    note("observer");
    return observe.apply(this, args);
  };
  let bridge;
  Object.defineProperty(window, "zelvoStudioBridge", {
    configurable: true,
    get: () => bridge,
    set(v) {
      if (hideBridge) return;
      const capture = v.capture;
      v.capture = function () {
        note("capture");
        return capture.apply(this, arguments);
      };
      bridge = v;
    },
  });
}

test("with no engine bridge or in the viewer nothing of the history runs", async (t) => {
  const withoutShell = (h) => h.replace(scriptTag("studio.js"), "");
  const cases = [
    { name: "the builder page (the probe sees the history at work)", runs: true },
    { name: "no engine bridge", hideBridge: true },
    { name: "body class viewer", viewer: true },
  ];
  for (const c of cases) {
    await t.test(c.name, async () => {
      const page = await openWith({
        html: (h) => {
          const out = withoutShell(h);
          return c.viewer ? out.replace(/<body(?=[\s>])/, '<body class="viewer"') : out;
        },
        init: probe,
        initArg: { script: SCRIPT, hideBridge: !!c.hideBridge },
      });
      assert.ok(page.requests.includes("/" + SCRIPT), "the history script was loaded");
      await page.evaluate(() => {
        document.body.click();
        document.dispatchEvent(new Event("change", { bubbles: true }));
      });
      await settle(page);
      const calls = await page.evaluate(() => window.__historyCalls);
      const installed = await page.evaluate(() => typeof window.zelvoStudioHistory);
      if (c.runs) {
        assert.equal(installed, "object");
        assert.ok(calls.includes("capture") && calls.includes("observer") && calls.includes("listener click"), calls.join(", "));
      } else {
        assert.equal(installed, "undefined");
        assert.deepEqual(calls, []);
      }
      await checkClean(page);
    });
  }
});
