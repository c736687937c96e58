// Draws one view of a geodata set: units filled by state (or each unit in a
// colour of its own), thin unit borders, state borders, the background layers
// lightly, cities as dots and, on zoomed views, the codes at label points.

import { decodeFlat } from "../../../src/geo/codec.js";
import { outlineSegments } from "../validate/topology.js";
import { Raster } from "./raster.js";
import { drawText, textWidth } from "./font.js";

// Distinct, light colours: hues a golden angle apart, three lightness steps.
export function stateColour(index) {
  return hsl((index * 137.508) % 360, 0.55, 0.6 + (index % 3) * 0.08);
}

export function unitColour(key) {
  let h = 2166136261;
  for (let i = 0; i < key.length; i++) h = Math.imul(h ^ key.charCodeAt(i), 16777619);
  return hsl((h >>> 0) % 360, 0.5, 0.68 + ((h >>> 9) % 3) * 0.06);
}

function hsl(h, s, l) {
  const c = (1 - Math.abs(2 * l - 1)) * s;
  const x = c * (1 - Math.abs(((h / 60) % 2) - 1));
  const m = l - c / 2;
  const [r, g, b] = h < 60 ? [c, x, 0] : h < 120 ? [x, c, 0] : h < 180 ? [0, c, x] : h < 240 ? [0, x, c] : h < 300 ? [x, 0, c] : [c, 0, x];
  return [Math.round((r + m) * 255), Math.round((g + m) * 255), Math.round((b + m) * 255), 255];
}

const STYLE = {
  background: [246, 246, 242, 255],
  unitBorder: [50, 50, 50, 90],
  stateBorder: [40, 40, 40, 200],
  aqua: [110, 160, 215, 170],
  rivers: [70, 120, 200, 150],
  roadsP: [190, 70, 50, 110],
  roadsS: [200, 140, 50, 90],
  city: [20, 20, 20, 230],
};

const overlaps = (box, [x0, y0, x1, y1]) => box[0] <= x1 && box[2] >= x0 && box[1] <= y1 && box[3] >= y0;

function boxOf(flats) {
  const box = [Infinity, Infinity, -Infinity, -Infinity];
  for (const f of flats) {
    for (let i = 0; i < f.length; i += 2) {
      box[0] = Math.min(box[0], f[i]);
      box[1] = Math.min(box[1], f[i + 1]);
      box[2] = Math.max(box[2], f[i]);
      box[3] = Math.max(box[3], f[i + 1]);
    }
  }
  return box;
}

// options: region [x0, y0, x1, y1] in map units (default the plane), width in
// pixels, colour "state" | "unit", labels (codes at label points).
export function renderView(raw, options = {}) {
  const region = options.region ?? [0, 0, raw.W, raw.H];
  const [rx0, ry0, rx1, ry1] = region;
  const width = options.width ?? 1200;
  const scale = (2 * width) / (rx1 - rx0);
  const height = Math.round(((ry1 - ry0) * scale) / 2);
  const canvas = new Raster(2 * width, 2 * height, STYLE.background);
  const px = (flat) => {
    const out = new Float64Array(flat.length);
    for (let i = 0; i < flat.length; i += 2) {
      out[i] = (flat[i] - rx0) * scale;
      out[i + 1] = (flat[i + 1] - ry0) * scale;
    }
    return out;
  };

  const units = [];
  for (const [key, entry] of Object.entries(raw.plz)) {
    const rings = entry[6].map(decodeFlat);
    if (!overlaps(boxOf(rings), region)) continue;
    units.push({ key, entry, rings });
  }
  const colour = options.colour === "unit" ? (u) => unitColour(u.key) : (u) => stateColour(u.entry[1]);
  for (const u of units) canvas.fillEvenOdd(u.rings.map(px), colour(u));

  const aqua = raw.aqua.map(decodeFlat).filter((f) => overlaps(boxOf([f]), region));
  canvas.fillEvenOdd(aqua.map(px), STYLE.aqua);

  for (const u of units) for (const r of u.rings) canvas.strokePath(px(r), STYLE.unitBorder, 1, true);

  // State borders: the outline of each state's units, dissolved as the map
  // dissolves them, a little wider.
  const byState = new Map();
  for (const u of units) {
    if (!byState.has(u.entry[1])) byState.set(u.entry[1], []);
    byState.get(u.entry[1]).push(u);
  }
  const stateWidth = options.colour === "unit" ? 3 : 2;
  for (const group of byState.values()) {
    for (const s of outlineSegments(group)) {
      const [a, b] = [px([s[0], s[1]]), px([s[2], s[3]])];
      canvas.strokeSegment(a[0], a[1], b[0], b[1], STYLE.stateBorder, stateWidth);
    }
  }

  for (const layer of ["rivers", "roadsS", "roadsP"]) {
    for (const text of raw[layer]) {
      const flat = decodeFlat(text);
      if (overlaps(boxOf([flat]), region)) canvas.strokePath(px(flat), STYLE[layer], layer === "roadsP" ? 2 : 1);
    }
  }
  for (const [, x, y] of raw.cities) {
    const [cx, cy] = px([x, y]);
    for (let dy = -3; dy <= 3; dy++) for (let dx = -3; dx <= 3; dx++) if (dx * dx + dy * dy <= 9) canvas.blend(Math.round(cx + dx), Math.round(cy + dy), STYLE.city);
  }

  const out = canvas.halved();
  if (options.labels) {
    // Codes only where they fit: the unit must be wider than its label, and
    // no label may cover another (larger units first).
    const placed = [];
    const bySize = [...units].sort((a, b) => b.entry[7] - a.entry[7]);
    for (const u of bySize) {
      const box = boxOf(u.rings);
      const code = u.key.slice(1);
      const w = textWidth(code, 2) + 4;
      if (((box[2] - box[0]) * scale) / 2 < w) continue;
      const cx = ((u.entry[5][0] - rx0) * scale) / 2;
      const cy = ((u.entry[5][1] - ry0) * scale) / 2;
      const label = [cx - w / 2, cy - 7, cx + w / 2, cy + 7];
      if (placed.some((p) => p[0] < label[2] && p[2] > label[0] && p[1] < label[3] && p[3] > label[1])) continue;
      placed.push(label);
      drawText(out, code, cx, cy, 2);
    }
  }
  return out;
}

// The box around all units whose state is named `state`, with a margin.
export function stateRegion(raw, state, margin = 0.08) {
  const index = raw.bl.indexOf(state);
  if (index < 0) throw new Error(`no state named ${state}`);
  return regionOf(Object.values(raw.plz).filter((e) => e[1] === index), margin);
}

// The box around all units of a country letter ("D", "A" or "C").
export function countryRegion(raw, letter, margin = 0.04) {
  const entries = Object.entries(raw.plz).filter(([k]) => k[0] === letter).map(([, e]) => e);
  if (!entries.length) throw new Error(`no units of country ${letter}`);
  return regionOf(entries, margin);
}

function regionOf(entries, margin) {
  const flats = entries.flatMap((e) => e[6].map(decodeFlat));
  const [x0, y0, x1, y1] = boxOf(flats);
  const mx = (x1 - x0) * margin;
  const my = (y1 - y0) * margin;
  return [x0 - mx, y0 - my, x1 + mx, y1 + my];
}
