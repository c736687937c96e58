// Puts the deliverable's template together: the viewer markup and style
// block, the same geodata script as the builder page, and one engine script
// that ends in the viewer-mode block. Pure, so that tests can run it on
// small inputs.
import { assemblePage } from "./assemble.js";

// The host replaces every occurrence of these; each must stand exactly once,
// as the whole initial value of its constant in the viewer-mode block.
export const STATE_PLACEHOLDER = "/*__ZELVO_STATE__*/ null";
export const WM_PLACEHOLDER = '/*__ZELVO_WM__*/ ""';
const MARKERS = ["/*__ZELVO_STATE__*/", "/*__ZELVO_WM__*/"];

const count = (text, part) => text.split(part).length - 1;

/**
 * @param {{markup: string, style: string, rawText: string, engine: string, viewerMode: string}} parts
 *   markup and style: the viewer's (viewer-markup.js); engine: the engine's viewer build
 * @returns {string} the template text: CR LF line ends, no byte-order mark
 */
export function assembleViewer({ markup, style, rawText, engine, viewerMode }) {
  // A marker anywhere else would be filled by the host too and break the page.
  for (const [what, text] of [["markup", markup], ["style", style], ["geodata", rawText], ["engine", engine]]) {
    const m = MARKERS.find((mk) => text.includes(mk));
    if (m) throw new Error(`${what} holds the placeholder text ${m}`);
  }
  for (const p of [STATE_PLACEHOLDER, WM_PLACEHOLDER]) {
    if (count(viewerMode, p) !== 1) throw new Error(`the viewer-mode block must hold ${p} exactly once`);
  }
  const html = assemblePage({ template: markup, style, rawText, engine: `${engine.trim()}\n${viewerMode.trim()}`, present: [] });

  // The markup and style link no file, so a deliverable opens from any folder.
  const pageOnly = html.slice(0, html.indexOf("<script>")) + html.slice(html.lastIndexOf("</script>"));
  const link = pageOnly.match(/<!--@[\s\S]*?-->|\b(?:src|href)\s*=\s*"(?!data:|#)[^"]*"|url\((?!["']?(?:data:|#))[^)]*\)|@import/);
  if (link) throw new Error(`viewer page links a file: ${link[0].slice(0, 80)}`);

  // One line end throughout; in scripts a CR LF reads as the LF it replaces,
  // also inside template literals.
  const text = html.replace(/\r\n|\r|\n/g, "\r\n");
  if (text.charCodeAt(0) === 0xfeff) throw new Error("viewer page starts with a byte-order mark");
  for (const p of [STATE_PLACEHOLDER, WM_PLACEHOLDER]) {
    if (count(text, p) !== 1) throw new Error(`viewer page holds ${p} ${count(text, p)} times`);
  }
  return text;
}
