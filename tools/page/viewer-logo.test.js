import { test } from "node:test";
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { viewerIcon, sidebarLogo, logoShapes } from "./viewer-logo.js";

const logo = readFileSync(new URL("../../src/page/zelvo-logo.svg", import.meta.url), "utf8");
const decode = (url) => Buffer.from(url.replace(/^data:image\/svg\+xml;base64,/, ""), "base64").toString("utf8");

test("the icon is the logo's drawing in the deliverable's colours, as a data URL", () => {
  const url = viewerIcon(logo);
  assert.match(url, /^data:image\/svg\+xml;base64,[A-Za-z0-9+/]+=*$/);
  const svg = decode(url);
  const { pin, grid } = logoShapes(logo);
  for (const part of ['id="zelvoF"', 'id="zelvoFPin"', 'stop-color="#4ff0a3"', 'stop-color="#73d7ff"', 'stroke="#090b0a"', 'r="3.4" fill="#090b0a"',
    'stroke-width="1.2" opacity=".33"', pin, grid]) {
    assert.ok(svg.includes(part), part);
  }
  assert.doesNotMatch(svg, /#8a4bff|#c8b5ff|#0b0416|<!--/i, "no violet and no comment left");
});

test("the sidebar logo: the same pin, outlined and faintly filled in the gradient, a green dot", () => {
  const svg = sidebarLogo(logo);
  const { pin, grid } = logoShapes(logo);
  assert.match(svg, /^<svg width="30" height="30" viewBox="0 0 48 48"/);
  for (const part of ['<linearGradient id="sbLogo"', 'x1="8" y1="4" x2="40" y2="44"', `<clipPath id="sbPin"><path d="${pin}"/>`,
    `<path d="${pin}" fill="url(#sbLogo)" fill-opacity=".1"/>`, `stroke="url(#sbLogo)" stroke-width="1.1" opacity=".5"><path d="${grid}"/>`,
    `<path d="${pin}" stroke="url(#sbLogo)" stroke-width="2.4" stroke-linejoin="round"/>`, '<circle cx="24" cy="18" r="3.1" fill="#4ff0a3"/>']) {
    assert.ok(svg.includes(part), part);
  }
});

test("a logo file without its expected shapes or colours stops the build", () => {
  // [what, changed logo, which function]
  const cases = [
    ["clip path", logo.replace('id="zelvoFPin"', 'id="other"'), sidebarLogo],
    ["grid", logo.replace(/<g clip-path[^>]*>/, "<g>"), sidebarLogo],
    ["colour #8a4bff", logo.replaceAll("#8a4bff", "#123456"), viewerIcon],
    ["id zelvoF", logo.replaceAll('id="zelvoF"', 'id="g"'), viewerIcon],
  ];
  for (const [what, changed, fn] of cases) assert.throws(() => fn(changed), new RegExp(what.replace(/[#]/g, "\\$&")), what);
});
