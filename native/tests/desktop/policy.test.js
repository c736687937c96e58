// The page runs under its content-security policy: only the page's own
// scripts run, styles of every kind apply, nothing leaves the app origin.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { start } from "./harness.js";

let app;
before(async () => (app = await start()));
after(async () => app && (await app.close()));

// Runs `body` (async), waits for a violation of the `expected` directive
// (reported after the refusal, in a task of its own; 10 s at most), runs
// `cleanup` and gives the result together with the policy violations seen.
const withViolations = (body, expected, cleanup = "") =>
  app.eval(`
    const seen = [];
    const note = (e) => seen.push(e.effectiveDirective || e.violatedDirective);
    document.addEventListener("securitypolicyviolation", note);
    try {
      const result = await (async () => { ${body} })();
      const until = Date.now() + 10000;
      while (!seen.some((d) => d.startsWith(${JSON.stringify(expected)})) && Date.now() < until) await new Promise((r) => setTimeout(r, 20));
      ${cleanup}
      return { result, violations: seen };
    } finally {
      document.removeEventListener("securitypolicyviolation", note);
    }`);

test("the page's own inline scripts ran and the load raised no policy violation", async () => {
  assert.equal(await app.eval("return typeof RAW !== 'undefined'"), true);
  assert.doesNotMatch(app.stdout, /Content Security Policy|Refused to/);
});

test("the start page carries the policy with digests in script-src only", async () => {
  const csp = await app.eval(`
    const r = await fetch("index.html", { cache: "no-store" });
    return { status: r.status, type: r.headers.get("Content-Type"), csp: r.headers.get("Content-Security-Policy") };`);
  assert.equal(csp.status, 200);
  assert.match(csp.type, /^text\/html/);
  const directives = Object.fromEntries(csp.csp.split(";").map((d) => d.trim().split(/\s+/)).map(([k, ...v]) => [k, v]));
  assert.deepEqual(directives["style-src"], ["'self'", "'unsafe-inline'"]);
  assert.deepEqual(directives["connect-src"], ["'self'"]);
  const digests = directives["script-src"].filter((s) => s.startsWith("'sha256-"));
  assert.ok(digests.length >= 2, "the inline scripts' digests: " + csp.csp);
  assert.deepEqual(directives["script-src"].slice(0, 2), ["'self'", "'unsafe-inline'"]);
});

test("script code the page did not ship is refused", async () => {
  const cases = {
    "an added inline script": `
      const s = document.createElement("script");
      s.textContent = "window.__ran = 'inline'";
      document.body.append(s);`,
    "an inline event-handler attribute": `
      const d = document.createElement("div");
      d.setAttribute("onclick", "window.__ran = 'handler'");
      document.body.append(d);
      d.click();
      d.remove();`,
    "eval": `try { eval("window.__ran = 'eval'"); } catch (e) { return e.name; }`,
    "the function constructor": `try { new Function("window.__ran = 'function'")(); } catch (e) { return e.name; }`,
    "a timer with code text": `setTimeout("window.__ran = 'timer'", 0);`,
  };
  for (const [what, body] of Object.entries(cases)) {
    await app.eval("delete window.__ran");
    const { violations } = await withViolations(body, "script-src");
    assert.equal(await app.eval("return window.__ran ?? null"), null, what);
    assert.ok(violations.some((d) => d.startsWith("script-src")), `${what}: ${JSON.stringify(violations)}`);
  }
  const evalError = await app.eval(`try { eval("1"); return "ran"; } catch (e) { return e.name; }`);
  assert.equal(evalError, "EvalError");
});

test("inline styles apply", async () => {
  const colours = await app.eval(`
    const d = document.createElement("div");
    d.id = "__styled";
    d.setAttribute("style", "color: rgb(1, 2, 3)");
    document.body.append(d);
    const s = document.createElement("style");
    s.textContent = "#__styled { background-color: rgb(4, 5, 6); }";
    document.head.append(s);
    d.style.borderTopColor = "rgb(7, 8, 9)";
    d.style.borderTopStyle = "solid";
    const cs = getComputedStyle(d);
    const out = [cs.color, cs.backgroundColor, cs.borderTopColor];
    d.remove(); s.remove();
    return out;`);
  assert.deepEqual(colours, ["rgb(1, 2, 3)", "rgb(4, 5, 6)", "rgb(7, 8, 9)"]);
});

test("requests to other origins are refused, same-origin ones are served", async () => {
  const other = await withViolations(`
    try { await fetch("https://example.com/data.json"); return "fetched"; } catch (e) { return "refused"; }`, "connect-src");
  assert.equal(other.result, "refused");
  assert.ok(other.violations.includes("connect-src"), JSON.stringify(other.violations));

  const same = await app.eval(`
    const r = await fetch("index.html?x=1#y", { cache: "no-store" });
    return [r.status, (await r.text()).length > 0];`);
  assert.deepEqual(same, [200, true]);
});

test("data and blob images load; frames and objects are refused", async () => {
  const images = await app.eval(`
    const load = (src) => new Promise((r) => { const i = new Image(); i.onload = () => r("loaded"); i.onerror = () => r("failed"); i.src = src; });
    const png = "data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAQAAAC1HAwCAAAAC0lEQVR42mNkYAAAAAYAAjCB0C8AAAAASUVORK5CYII=";
    const bytes = Uint8Array.from(atob(png.slice(png.indexOf(",") + 1)), (c) => c.charCodeAt(0));
    const blob = new Blob([bytes], { type: "image/png" });
    return [await load(png), await load(URL.createObjectURL(blob))];`);
  assert.deepEqual(images, ["loaded", "loaded"]);

  const frame = await withViolations(`
    const f = document.createElement("iframe");
    f.src = "index.html";
    document.body.append(f);
    window.__probe = f;`, "frame-src", "window.__probe.remove();");
  assert.ok(frame.violations.includes("frame-src"), JSON.stringify(frame.violations));
  const object = await withViolations(`
    const o = document.createElement("object");
    o.data = "zelvo-logo.svg";
    document.body.append(o);
    window.__probe = o;`, "object-src", "window.__probe.remove();");
  assert.ok(object.violations.includes("object-src"), JSON.stringify(object.violations));
});
