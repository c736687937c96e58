// Outlines known before the start: the page build dissolves the units of
// the base map the page opens with (tools/page/start-outlines.js) and hands
// the engine their rings at the coarse detail levels, each point with the
// coarsest level that keeps it, and the bounding box of every postal-code
// unit. The first map is then drawn without decoding the geodata's rings or
// building the edge index; both are made later, off the first frame, for
// whatever else needs them, finer levels and the stored geometry among it.
//
// A group's outline depends on nothing but its members in their order, so
// a known outline serves every write of exactly those members, whichever
// base map or territory asks; the path data is that of the outline writer
// (render/detail-levels.js) at every level, point for point.
import { ALPHABET, decodeFlat, decodeInts, encodeInt } from "../../geo/codec.js";
import { createLevelCache, basePathsBy, outlineTextBy } from "./level-paths.js";
import { FINEST } from "../render/detail-levels.js";

/** One character per point: the count of levels (from 0 up) that keep it. */
export const keepChar = (levels) => ALPHABET[levels];
// The counts run from 0 to 13: the first letters of the alphabet.
function levelsOf(text) {
  const out = new Uint8Array(text.length);
  for (let i = 0; i < text.length; i++) out[i] = text.charCodeAt(i) - 65;
  return out;
}

/**
 * The boxes [x0, y0, x1, y1] of n units as one text of integers: x0 and y0
 * as steps from the unit before, then width and height.
 */
export function encodeBoxes(bbox) {
  let out = "";
  let px = 0, py = 0;
  for (let i = 0; i < bbox.length; i += 4) {
    out += encodeInt(bbox[i] - px) + encodeInt(bbox[i + 1] - py) + encodeInt(bbox[i + 2] - bbox[i]) + encodeInt(bbox[i + 3] - bbox[i + 1]);
    px = bbox[i];
    py = bbox[i + 1];
  }
  return out;
}

export function decodeBoxes(text) {
  const ints = decodeInts(text);
  const out = new Int32Array(ints.length);
  let px = 0, py = 0;
  for (let i = 0; i < ints.length; i += 4) {
    px += ints[i];
    py += ints[i + 1];
    out[i] = px;
    out[i + 1] = py;
    out[i + 2] = px + ints[i + 2];
    out[i + 3] = py + ints[i + 3];
  }
  return out;
}

/**
 * @param data the page build's object: {units, minLevel, boxes, groups:
 *   [{first, count, rings: [geometry string], keep: [one character per
 *   point]}]}; the members of each group are the units first..first +
 *   count - 1; the rings hold the points of the levels from minLevel up
 * @returns null without data; `units` is the count of postal-code units
 *   the data was made for, which the reader compares with its own
 */
export function readStartOutlines(data) {
  if (!data) return null;
  const byFirst = new Map();
  for (const g of data.groups) byFirst.set(g.first, g);
  const boxes = decodeBoxes(data.boxes);

  /** The known group whose members are exactly members[from..to), or null. */
  function groupOf(members, from, to) {
    const g = byFirst.get(members[from]);
    if (!g || g.count !== to - from) return null;
    for (let j = from + 1; j < to; j++) if (members[j] !== members[j - 1] + 1) return null;
    return g;
  }

  // Decoded when first drawn: per ring its points and their levels.
  const decoded = new WeakMap();
  let scratch = new Int32Array(1024);
  function write(sink, g, level) {
    if (!(level >= data.minLevel)) throw new Error(`start outlines: no level ${level}`);
    let rings = decoded.get(g);
    if (!rings) {
      rings = g.rings.map((text, r) => ({ flat: decodeFlat(text), keep: levelsOf(g.keep[r]) }));
      decoded.set(g, rings);
    }
    for (const { flat, keep } of rings) {
      if (scratch.length < flat.length) scratch = new Int32Array(2 * flat.length);
      let n = 0;
      for (let q = 0; q < keep.length; q++) {
        if (keep[q] > level) {
          scratch[2 * n] = flat[2 * q];
          scratch[2 * n + 1] = flat[2 * q + 1];
          n++;
        }
      }
      sink.ringFlat(scratch, 0, n);
    }
  }

  /** Whether the data carries the outlines at this level. */
  const carries = (level) => level !== FINEST && level >= data.minLevel;

  return { units: data.units, boxes, groupOf, carries, write };
}

/**
 * The outline writer's interface (write, text, basePaths, shapePath) with
 * the known outlines answered from `start` and everything else from the
 * writer that `writer()` makes when first needed.
 */
export function withStartOutlines(writer, start) {
  if (!start) {
    let w = null;
    const real = () => (w ??= writer());
    return {
      write: (...a) => real().write(...a),
      text: (...a) => real().text(...a),
      basePaths: (...a) => real().basePaths(...a),
      shapePath: (...a) => real().shapePath(...a),
    };
  }
  let w = null;
  const real = () => (w ??= writer());

  function write(sink, members, from, to, level = FINEST) {
    const g = from < to && start.carries(level) ? start.groupOf(members, from, to) : null;
    if (!g) return real().write(sink, members, from, to, level);
    start.write(sink, g, level);
    return 0;
  }
  const text = (members, level = FINEST) => outlineTextBy(write, members, level);
  const ofBase = createLevelCache();
  const ofShape = createLevelCache();
  const known = (b) => {
    for (let g = 0; g < b.count; g++) if (!start.groupOf(b.members, b.memberStart[g], b.memberStart[g + 1])) return false;
    return b.count > 0;
  };

  return {
    write,
    text,
    basePaths: (b, level) => ofBase(b, level, () => (start.carries(level) && known(b) ? basePathsBy(write, b, level) : real().basePaths(b, level))),
    shapePath: (members, level) => ofShape(members, level, () => text(members, level)),
  };
}
