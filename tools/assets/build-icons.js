#!/usr/bin/env node
// Renders native/icons/icon.svg into the icon files of the program package.
// Run by hand after changing the drawing; the results are committed, so a
// build needs no SVG renderer. Needs rsvg-convert (Debian: librsvg2-bin).
//   node tools/assets/build-icons.js
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { buildIco } from "./icon-files.js";
import { isMain } from "./cpp-source.js";

// The order of the images in icon.ico: the 32-pixel one first, since it is
// also the window's default icon.
export const ICO_SIZES = [32, 16, 24, 48, 64, 256];
const ICON_PNG_SIZE = 512;

const iconsDir = join(dirname(fileURLToPath(import.meta.url)), "../../native/icons");

function render(svg, size, dir) {
  const out = join(dir, `${size}.png`);
  execFileSync("rsvg-convert", ["-w", String(size), "-h", String(size), "-o", out, svg]);
  return readFileSync(out);
}

export function buildIcons() {
  const svg = join(iconsDir, "icon.svg");
  const tmp = mkdtempSync(join(tmpdir(), "zelvo-icons-"));
  try {
    writeFileSync(join(iconsDir, "icon.ico"), buildIco(ICO_SIZES.map((s) => render(svg, s, tmp))));
    writeFileSync(join(iconsDir, "128x128.png"), render(svg, 128, tmp));
    writeFileSync(join(iconsDir, "icon.png"), render(svg, ICON_PNG_SIZE, tmp));
  } finally {
    rmSync(tmp, { recursive: true, force: true });
  }
}

if (isMain(import.meta.url)) buildIcons();
