// Puts index.html together from its parts. Pure, so that tests can run it
// on small inputs.
import { PAGE_FILES } from "./page-files.js";

/**
 * @param {{template: string, style: string, rawText: string, engine: string, present: string[]}} parts
 *   present: names of the page files that exist (PAGE_FILES)
 */
export function assemblePage({ template, style, rawText, engine, present }) {
  const has = new Set(present);
  // Blocks that reference an optional page file stay only when it exists.
  let html = template.replace(/<!--@(file|nofile) ([\w.-]+)-->([\s\S]*?)<!--@end-->/g, (_, when, name, body) =>
    has.has(name) === (when === "file") ? body : "",
  );
  if (/<script\b/i.test(html)) throw new Error("the markup template must not hold scripts");
  if (/\son[a-z]+\s*=/i.test(html.replace(/<!--[\s\S]*?-->/g, ""))) throw new Error("the markup template holds an inline event handler");

  const css = style.trim();
  if (/<\/style/i.test(css)) throw new Error("the style block must not close itself");

  const json = oneLine(rawText);
  // "</script" would end the inline script early, and "<!--" can start the
  // parser's escaped script state. The bundler leaves them only inside
  // string, template and regular-expression literals (the XLSX library
  // carries "<!--"), where "\x3C" means the same character.
  const engineText = engine.trim().replace(/<(!--|\/script)/gi, "\\x3C$1");
  for (const [what, text] of [["geodata", json], ["engine", engineText]]) {
    if (/<\/script|<!--/i.test(text)) throw new Error(`${what} script holds "</script" or "<!--"`);
  }

  const scriptFiles = PAGE_FILES.filter((f) => f.script && has.has(f.name)).map((f) => `<script src="${f.name}"></script>`);
  const scripts = [`<script>const RAW=${json};</script>`, `<script>${engineText}</script>`, ...scriptFiles].join("\n");

  const once = (text, marker, value) => {
    const at = text.indexOf(marker);
    if (at < 0 || text.indexOf(marker, at + 1) >= 0) throw new Error(`template needs exactly one ${marker}`);
    return text.slice(0, at) + value + text.slice(at + marker.length);
  };
  html = once(html, "<!--@style-->", `<style>${css}</style>`);
  html = once(html, "<!--@scripts-->", scripts);
  return html;
}

// The stored form has no white space between tokens; a pretty-printed file
// (a hand-made fixture) is brought onto one line.
function oneLine(text) {
  const t = text.trim();
  return /[\r\n]/.test(t) ? JSON.stringify(JSON.parse(t)) : t;
}
