// The deliverable's markup and style block, made from the builder page's
// sources, so that later changes of the panels, dialogs and styles reach
// the deliverable without a second copy. Every step expects its piece of
// the builder markup exactly once and stops the build otherwise: a changed
// builder page then gets a look instead of a quietly wrong deliverable.

export const VIEWER_TITLE = "Zelvo HTML – Deutschlandkarte";
export const VIEWER_SUB = "Vertriebskarten · Gebiete · Standorte · D-A-CH";
// A deliverable cannot remove from the selection (no shell, so no Alt+click).
export const VIEWER_TIP =
  "Tipp: Klick = an/abwählen (im Markiermodus), Umschalt+Klick wählt immer zusätzlich aus. Strg+Ziehen = Rechteckauswahl in jedem Modus. PLZ-Präfixe: A- (Österreich), CH- (Schweiz).";
export const VIEWER_EDITION = "Zelvo HTML · Kartenansicht";
export const VIEWER_LOCAL = "Alle Daten &amp; Verarbeitung lokal im Browser.";

// The studio shell's placeholders in the map area; the deliverable has no shell.
const SHELL_PLACEHOLDERS = ["studioMapControls", "studioSelection", "studioTools", "studioAreaLegend"];
const ZOOM_BUTTONS = new Set(["zin", "zout"]);

/** Replaces the one match of `pattern` in `text` by `replace` (a string or function). */
function once(text, pattern, replace, what) {
  const all = text.match(new RegExp(pattern.source, pattern.flags.includes("g") ? pattern.flags : pattern.flags + "g"));
  if (!all || all.length !== 1) throw new Error(`builder markup: expected one ${what}, found ${all ? all.length : 0}`);
  return text.replace(pattern, replace);
}

/**
 * @param {string} markup the builder page's markup source (src/page/index.html)
 * @param {{icon: string, logo: string}} parts icon: the icon's data URL; logo: the sidebar's inline SVG
 * @returns {string} the viewer's markup source, with the same `<!--@style-->` and `<!--@scripts-->` slots
 */
export function viewerMarkup(markup, { icon, logo }) {
  let html = markup;
  const head = [
    `<meta charset="utf-8">`,
    `<meta name="viewport" content="width=device-width, initial-scale=1">`,
    `<meta name="color-scheme" content="dark">`,
    `<title>${VIEWER_TITLE}</title>`,
    `<link rel="icon" type="image/svg+xml" href="${icon}">`,
    `<!--@style-->`,
  ].join("\n");
  html = once(html, /<head>[\s\S]*?<\/head>/, () => `<head>\n${head}\n</head>`, "head");

  // The shell's empty elements: the rail and its placeholders in the map
  // area, and any that later shell work adds.
  once(html, /<nav id="studioRail"[^>]*><\/nav>/, "", "rail");
  for (const id of SHELL_PLACEHOLDERS) once(html, new RegExp(`<div id="${id}"[^>]*></div>`), "", `placeholder ${id}`);
  html = html.replace(/<(div|nav) id="studio\w*"[^>]*><\/\1>\n?/g, "");
  html = once(html, /(<div class="brand">)[\s\S]*?(<span class="wm">)/, (_, open, wm) => open + logo + wm, "brand");
  html = once(html, /(<div id="sbHead">[\s\S]*?<div class="sub">)[^<]*(<\/div>)/, (_, a, b) => a + VIEWER_SUB + b, "sidebar sub-line");
  html = once(html, /(<div class="hint">)Tipp: [^<]*(<\/div>)/, (_, a, b) => a + VIEWER_TIP + b, "selection tip");
  html = once(
    html,
    /(<div class="hint sbFoot">)([^]*?)(<\/div>)/,
    (_, a, body, b) => {
      const lines = body.split("<br>");
      if (lines.length < 4) throw new Error("builder markup: the footer lost its attribution lines");
      return a + [VIEWER_EDITION, VIEWER_LOCAL, ...lines.slice(-2)].join("<br>") + b;
    },
    "footer hint",
  );

  html = once(
    html,
    /(<div id="zoomBtns">\n?)([\s\S]*?)(<\/div>)/,
    (_, a, body, b) => {
      const kept = body.match(/<button\b[^>]*\bid="(\w+)"[^>]*>[^<]*<\/button>\n?/g)?.filter((btn) => ZOOM_BUTTONS.has(btn.match(/\bid="(\w+)"/)[1]));
      if (kept?.length !== ZOOM_BUTTONS.size) throw new Error("builder markup: zoom buttons zin and zout not found");
      return a + kept.join("") + b;
    },
    "zoom column",
  );

  // Boolean attributes stand bare: `checked="checked"` and `open=""` mean the same.
  html = html.replace(/<[a-z][^>]*>/g, (tag) => tag.replace(/\s(open|selected|checked)=("[^"]*"|'[^']*'|[^\s>]+)/g, " $1"));

  // A shell element with content would be the studio's, not the viewer's.
  const left = html.match(/\bid="studio[^"]*"/);
  if (left) throw new Error(`viewer markup still holds the studio's ${left[0]}`);
  return html;
}

/** The builder's inline style block less its page rule: a deliverable prints on the browser's own page size and margins. */
export function viewerStyle(css) {
  return once(css, /@page\s*\{[^}]*\}/, "", "@page rule");
}
