// The deliverable's two logo drawings, made from the builder's logo file so
// that the pin, its grid and its dot stay one drawing: the page icon (the
// logo in the deliverable's green-blue, as a data URL, since a deliverable
// links no file) and the sidebar's inline logo.

const GREEN = "#4ff0a3";
const BLUE = "#73d7ff";
const INK = "#090b0a";

// The builder draws the logo in violet on dark ink.
const RECOLOUR = [
  ["#8a4bff", GREEN],
  ["#c8b5ff", BLUE],
  ["#0b0416", INK],
];

function need(match, what) {
  if (!match) throw new Error(`logo file: ${what} not found`);
  return match;
}

/** The shapes of the logo file: pin outline, grid lines, the dot's centre. */
export function logoShapes(svg) {
  const pin = need(svg.match(/<clipPath id="zelvoFPin">\s*<path d="([^"]+)"/), "the pin's clip path")[1];
  const grid = need(svg.match(/<g clip-path="url\(#zelvoFPin\)"[^>]*>\s*<path d="([^"]+)"/), "the grid")[1];
  const dot = need(svg.match(/<circle cx="([\d.]+)" cy="([\d.]+)"/), "the dot");
  const gradient = need(svg.match(/<linearGradient id="zelvoF"([^>]*)>/), "the gradient")[1];
  const ends = ["x1", "y1", "x2", "y2"].map((a) => need(gradient.match(new RegExp(`\\s${a}="([^"]+)"`)), `gradient ${a}`)[1]);
  return { pin, grid, dot: { cx: dot[1], cy: dot[2] }, gradient: ends };
}

/** The page icon: the logo file recoloured, without its comments, as a Base64 data URL. */
export function viewerIcon(svg) {
  let text = svg.replace(/<!--[\s\S]*?-->/g, "");
  for (const [from, to] of RECOLOUR) {
    if (!text.includes(from)) throw new Error(`logo file: colour ${from} not found`);
    text = text.split(from).join(to);
  }
  for (const id of ["zelvoF", "zelvoFPin"]) if (!text.includes(`id="${id}"`)) throw new Error(`logo file: id ${id} not found`);
  text = text.replace(/>\s+</g, "><").trim();
  return `data:image/svg+xml;base64,${Buffer.from(text, "utf8").toString("base64")}`;
}

/** The sidebar's logo, 30 px: the pin drawn as a glowing outline in the gradient. */
export function sidebarLogo(svg) {
  const { pin, grid, dot, gradient: [x1, y1, x2, y2] } = logoShapes(svg);
  return (
    `<svg width="30" height="30" viewBox="0 0 48 48" fill="none" aria-hidden="true">` +
    `<defs><linearGradient id="sbLogo" gradientUnits="userSpaceOnUse" x1="${x1}" y1="${y1}" x2="${x2}" y2="${y2}">` +
    `<stop offset="0" stop-color="${GREEN}"/><stop offset="1" stop-color="${BLUE}"/></linearGradient>` +
    `<clipPath id="sbPin"><path d="${pin}"/></clipPath></defs>` +
    `<path d="${pin}" fill="url(#sbLogo)" fill-opacity=".1"/>` +
    `<g clip-path="url(#sbPin)" stroke="url(#sbLogo)" stroke-width="1.1" opacity=".5"><path d="${grid}"/></g>` +
    `<path d="${pin}" stroke="url(#sbLogo)" stroke-width="2.4" stroke-linejoin="round"/>` +
    `<circle cx="${dot.cx}" cy="${dot.cy}" r="3.1" fill="${GREEN}"/></svg>`
  );
}
