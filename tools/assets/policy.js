// The page's content-security policy and the script digests that unlock its
// scripts. One source for the host's asset table and for the test server, so
// that tests run the page under exactly the policy the desktop program sends.
import { createHash } from "node:crypto";
import { readFileSync } from "node:fs";
import { join } from "node:path";

// The IPC origin and the asset scheme of other shells have no equivalent
// here (the script message handler is not subject to the policy), so
// connect-src and img-src name only what this shell serves.
export const POLICY_DIRECTIVES = [
  "default-src 'self'",
  "connect-src 'self'",
  "img-src 'self' data: blob:",
  "style-src 'self' 'unsafe-inline'",
  "script-src 'self' 'unsafe-inline'",
  "font-src 'self' data:",
  "worker-src 'self' blob:",
  "object-src 'none'",
  "frame-src 'none'",
  "base-uri 'none'",
  "form-action 'none'",
];

export const POLICY = POLICY_DIRECTIVES.join("; ");

// Directives that are never amended with digests.
export const POLICY_UNAMENDED = ["style-src"];

// The page's script files, in the order their digests are served.
export const SCRIPT_FILES = ["/studio.js", "/studio-history.js", "/native-export.js", "/update-status.js"];

/** "'sha256-…'" of a script text, after CR LF pairs became LF. */
export function scriptDigest(text) {
  const normal = String(text).replace(/\r\n/g, "\n");
  return "'sha256-" + createHash("sha256").update(normal, "utf8").digest("base64") + "'";
}

/**
 * Texts of the inline script elements of an HTML page, in document order:
 * from just behind the opening tag to just before its end tag. Tag names
 * match in any case, as the browser's parser matches them; elements with a
 * src attribute are files, not inline scripts.
 */
export function inlineScripts(html) {
  const out = [];
  const open = /<script(?=[\s>/])([^>]*)>/gi;
  const close = /<\/script[\s>/]/gi;
  let m;
  while ((m = open.exec(html))) {
    const start = m.index + m[0].length;
    close.lastIndex = start;
    const end = close.exec(html);
    if (!end) break;
    if (!/(?:^|[\s/])src\s*=/i.test(m[1])) out.push(html.slice(start, end.index));
    open.lastIndex = end.index + end[0].length;
  }
  return out;
}

/** The policy with script-src extended by the given digest sources. */
export function amendedPolicy(digests) {
  return POLICY_DIRECTIVES.map((d) =>
    d.startsWith("script-src ") && digests.length ? d + " " + digests.join(" ") : d,
  ).join("; ");
}

/** Digests of the script files present in pageDir, then the inline ones of htmlFile. */
export function pagePolicy(pageDir, htmlFile = "index.html") {
  const fileDigests = [];
  for (const f of SCRIPT_FILES) {
    try {
      fileDigests.push(scriptDigest(readFileSync(join(pageDir, f), "utf8")));
    } catch (e) {
      if (e.code !== "ENOENT") throw e;
    }
  }
  const html = readFileSync(join(pageDir, htmlFile), "utf8");
  return amendedPolicy([...fileDigests, ...inlineScripts(html).map(scriptDigest)]);
}
