// Shared borders within one country. Units that touch must share their
// border vertex for vertex, so that dissolving any group of them by edge
// parity leaves closed rings. This module dissolves groups the way the map
// does (an edge occurring an even number of times is an inner border) and
// looks for what breaks that: loose ends, T-junctions, enclaves written in
// two different ways.
//
// Assumes: rings are flat Int32Arrays of whole map units, implicitly closed,
// with no point equal to the one before it (checked earlier).

import { doubleArea, pointInRing } from "./geometry.js";

// Vertices get small integer ids so that an edge fits one exact number.
class VertexTable {
  constructor() {
    this.ids = new Map();
    this.xs = [];
    this.ys = [];
  }
  id(x, y) {
    const k = (x + 1048576) * 2097152 + (y + 1048576);
    let id = this.ids.get(k);
    if (id === undefined) {
      id = this.xs.length;
      this.ids.set(k, id);
      this.xs.push(x);
      this.ys.push(y);
    }
    return id;
  }
}

const EDGE = 2 ** 24;
const edgeKey = (a, b) => (a < b ? a * EDGE + b : b * EDGE + a);
const ends = (e) => [Math.floor(e / EDGE), e % EDGE];

// units: [{ key, rings: [Int32Array] }]. Returns the odd edges with the index
// of the unit that wrote each first, and every ring as a list of vertex ids.
function countEdges(units, table) {
  const count = new Map();
  const owner = new Map();
  const ringIds = [];
  units.forEach((unit, u) => {
    unit.rings.forEach((flat, ring) => {
      const ids = [];
      for (let i = 0; i < flat.length; i += 2) ids.push(table.id(flat[i], flat[i + 1]));
      ringIds.push({ unit: u, ring, ids });
      for (let i = 0; i < ids.length; i++) {
        const e = edgeKey(ids[i], ids[(i + 1) % ids.length]);
        count.set(e, (count.get(e) ?? 0) + 1);
        if (!owner.has(e)) owner.set(e, u);
      }
    });
  });
  const odd = [];
  for (const [e, n] of count) if (n % 2 === 1) odd.push(e);
  return { odd, owner, ringIds };
}

// Walks the odd edges into rings. Where a vertex has an odd degree the walk
// ends there: that vertex is a loose end.
function walk(odd, table) {
  const adjacent = new Map();
  for (const e of odd) {
    const [a, b] = ends(e);
    for (const [p, q] of [[a, b], [b, a]]) {
      let list = adjacent.get(p);
      if (!list) adjacent.set(p, (list = []));
      list.push({ to: q, e });
    }
  }
  const looseEnds = [];
  for (const [v, list] of adjacent) if (list.length % 2 === 1) looseEnds.push(v);
  const walked = new Set();
  const rings = [];
  const open = [];
  for (const [start, list] of adjacent) {
    for (const first of list) {
      if (walked.has(first.e)) continue;
      const path = [start];
      let step = first;
      while (step) {
        walked.add(step.e);
        path.push(step.to);
        step = adjacent.get(step.to).find((s) => !walked.has(s.e));
      }
      if (path[path.length - 1] === start) {
        path.pop();
        const flat = new Float64Array(path.length * 2);
        path.forEach((v, i) => {
          flat[2 * i] = table.xs[v];
          flat[2 * i + 1] = table.ys[v];
        });
        rings.push({ points: path.length, area: Math.abs(doubleArea(flat)) / 2 });
      } else {
        open.push(path.length);
      }
    }
  }
  return { rings, looseEnds, open };
}

// A vertex of one unit strictly inside an edge of another: the neighbour
// split the border where this unit did not.
function tJunctions(odd, owner, table, units, limit) {
  const CELL = 256;
  const grid = new Map();
  const vertexOwner = new Map();
  const cell = (x, y) => Math.floor(x / CELL) * 65536 + Math.floor(y / CELL);
  for (const e of odd) {
    for (const v of ends(e)) {
      if (vertexOwner.has(v)) continue;
      vertexOwner.set(v, owner.get(e));
      const c = cell(table.xs[v], table.ys[v]);
      let list = grid.get(c);
      if (!list) grid.set(c, (list = []));
      list.push(v);
    }
  }
  const found = [];
  for (const e of odd) {
    const [a, b] = ends(e);
    const ax = table.xs[a], ay = table.ys[a], bx = table.xs[b], by = table.ys[b];
    const dx = bx - ax, dy = by - ay, length2 = dx * dx + dy * dy;
    const u = owner.get(e);
    for (let cx = Math.floor(Math.min(ax, bx) / CELL); cx <= Math.floor(Math.max(ax, bx) / CELL); cx++) {
      for (let cy = Math.floor(Math.min(ay, by) / CELL); cy <= Math.floor(Math.max(ay, by) / CELL); cy++) {
        for (const v of grid.get(cx * 65536 + cy) ?? []) {
          if (v === a || v === b || vertexOwner.get(v) === u) continue;
          const vx = table.xs[v] - ax, vy = table.ys[v] - ay;
          if (dx * vy - dy * vx !== 0) continue;
          const along = dx * vx + dy * vy;
          if (along <= 0 || along >= length2) continue;
          found.push(
            `vertex ${table.xs[v]},${table.ys[v]} of ${units[vertexOwner.get(v)].key} lies inside the edge ` +
              `${ax},${ay}-${bx},${by} of ${units[u].key}`,
          );
          if (found.length >= limit) return found;
        }
      }
    }
  }
  return found;
}

// A point strictly inside a ring (even-odd): the middle of the first span
// of a scan line that passes no vertex (vertices are whole numbers).
function interiorPoint(flat) {
  let top = Infinity;
  let bottom = -Infinity;
  for (let i = 1; i < flat.length; i += 2) {
    top = Math.min(top, flat[i]);
    bottom = Math.max(bottom, flat[i]);
  }
  if (bottom === top) return null;
  const y = Math.floor((top + bottom) / 2) + 0.3;
  const xs = [];
  for (let i = 0, j = flat.length - 2; i < flat.length; j = i, i += 2) {
    const yi = flat[i + 1], yj = flat[j + 1];
    if (yi > y !== yj > y) xs.push(flat[i] + ((y - yi) * (flat[j] - flat[i])) / (yj - yi));
  }
  xs.sort((a, b) => a - b);
  return [(xs[0] + xs[1]) / 2, y];
}

// Rings written by two units with the same vertices: an enclave and the hole
// around it. They must be the same text, character for character, so that
// the map draws the two exactly over each other; and one of the two must be
// a hole, else the same ground belongs to both units.
// texts[i] is the text of ringIds[i].
function enclaves(ringIds, texts, units) {
  const byVertices = new Map();
  ringIds.forEach((r, i) => {
    const k = [...r.ids].sort((a, b) => a - b).join(",");
    let list = byVertices.get(k);
    if (!list) byVertices.set(k, (list = []));
    list.push({ unit: r.unit, ring: r.ring, text: texts[i] });
  });
  const pairs = [];
  const differing = [];
  const doubled = [];
  for (const list of byVertices.values()) {
    if (list.length < 2 || new Set(list.map((r) => r.unit)).size < 2) continue;
    const written = list.map((r) => r.text);
    const names = list.map((r) => units[r.unit].key).join(" and ");
    if (new Set(written).size > 1) differing.push(`the rings shared by ${names} are written differently`);
    const shared = units[list[0].unit].rings[list[0].ring];
    // A sliver enclosing nothing covers no ground twice.
    const point = doubleArea(shared) === 0 ? null : interiorPoint(shared);
    const isHole = !point || list.some(({ unit, ring }) => {
      let inside = false;
      units[unit].rings.forEach((flat, k) => {
        if (k !== ring && pointInRing(point[0], point[1], flat)) inside = !inside;
      });
      return inside;
    });
    if (isHole) pairs.push(names);
    else doubled.push(`${names} both hold the ring at ${shared.slice(0, 2).join(",")} as their own ground`);
  }
  return { pairs, differing, doubled };
}

export function dissolveGroup(units) {
  const table = new VertexTable();
  const { odd } = countEdges(units, table);
  return walk(odd, table);
}

// The outline of a group as segments [ax, ay, bx, by], for drawing borders.
export function outlineSegments(units) {
  const table = new VertexTable();
  const { odd } = countEdges(units, table);
  return odd.map((e) => {
    const [a, b] = ends(e);
    return [table.xs[a], table.ys[a], table.xs[b], table.ys[b]];
  });
}

const describe = (v, table) => `${table.xs[v]},${table.ys[v]}`;

// units: sound units { key, entry, rings }. Reports per country and per state.
export function checkTopology(units, options, fault, figures) {
  const limits = { D: 150, A: 40, C: 40, ...(options.maxOutlineRings ?? {}) };
  const countries = {};
  for (const unit of units) (countries[unit.key[0]] ??= []).push(unit);
  figures.outline = {};
  figures.enclaves = [];

  for (const [letter, members] of Object.entries(countries).sort()) {
    const table = new VertexTable();
    const { odd, owner, ringIds } = countEdges(members, table);
    const result = walk(odd, table);
    // Closed rings alone keep every degree even, so a loose end means the
    // rings were not what this module assumes: kept as a guard.
    for (const v of result.looseEnds.slice(0, 20)) {
      fault("closed outline", `${letter}: loose end at ${describe(v, table)} (an odd number of outline edges meet there)`);
    }
    if (result.looseEnds.length > 20) fault("closed outline", `${letter}: ${result.looseEnds.length} loose ends in all`);
    for (const t of tJunctions(odd, owner, table, members, 20)) fault("shared borders", `${letter}: ${t}`);

    // countEdges lists rings in unit order, ring order: so do the texts.
    const texts = members.flatMap((m) => m.entry[6]);
    const { pairs, differing, doubled } = enclaves(ringIds, texts, members);
    for (const d of differing) fault("enclaves", `${letter}: ${d}`);
    for (const d of doubled) fault("same ground twice", `${letter}: ${d}`);
    figures.enclaves.push(...pairs);

    const areas = result.rings.map((r) => r.area).sort((a, b) => a - b);
    figures.outline[letter] = { rings: result.rings.length, smallest: areas.slice(0, 5), largest: areas[areas.length - 1] ?? 0 };
    if (result.rings.length > limits[letter]) {
      fault("outline rings", `${letter}: the country's outline has ${result.rings.length} rings, more than the limit ${limits[letter]}`);
    }
  }

  // States: any group must dissolve cleanly, not only whole countries.
  const states = new Map();
  for (const unit of units) {
    const s = unit.entry[1];
    if (!states.has(s)) states.set(s, []);
    states.get(s).push(unit);
  }
  figures.stateOutline = {};
  for (const [s, members] of [...states].sort((a, b) => a[0] - b[0])) {
    const result = dissolveGroup(members);
    const smallest = Math.min(...result.rings.map((r) => r.area));
    figures.stateOutline[s] = { rings: result.rings.length, smallest };
    if (result.looseEnds.length) fault("closed outline", `state ${s}: ${result.looseEnds.length} loose ends`);
  }
}
