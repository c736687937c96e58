// Gives every piece of the cut municipalities its code, joins cut-off
// fragments to a neighbour and merges the pieces per code.
// - A piece of a whole (or city) municipality takes that municipality's code;
//   a piece of a split municipality the code of the cell of that
//   municipality covering it; pieces outside every municipality are dropped.
// - Pieces of one code that touch form a component. A component is anchored
//   when it holds a whole municipality or one of the code's own seeds;
//   every other component (and every piece without a code) is a fragment
//   and joins the neighbouring code with which it shares the longest border.
// Assumes: the topology from mosaic.js, pieces' `src` listing the covering
// source features (municipalities first, then cells).
import { feature, merge } from "topojson-client";
import { pointInRing } from "../../measure.js";
import { distance, polygonsAreaKm2 } from "./ground.js";
import { polygonsOf } from "./municipalities.js";

const arcIndex = (a) => (a < 0 ? ~a : a);

function arcsOfGeometry(g) {
  return (g.type === "Polygon" ? g.arcs : g.arcs.flat()).flat();
}

function insidePolygons(p, polygons) {
  for (const poly of polygons) {
    let inside = false;
    for (const ring of poly) if (pointInRing(p[0], p[1], ring)) inside = !inside;
    if (inside) return true;
  }
  return false;
}

// municipalities: mun.list; plans: Map iso -> plan; cells: [{iso, code, own, point}]
export function assignPieces(topology, municipalities, plans, cells) {
  const n = municipalities.length;
  const all = topology.objects.pieces.geometries;
  const pieces = [];
  for (const g of all) {
    const src = g.properties?.src ?? [];
    const mi = src.find((i) => i < n);
    if (mi === undefined) continue;
    const m = municipalities[mi];
    const plan = plans.get(m.iso);
    let code = null;
    let anchored = false;
    if (plan.kind === "whole" || plan.kind === "city") { code = plan.code; anchored = true; }
    else if (plan.kind === "split") {
      const cell = src.filter((i) => i >= n).map((i) => cells[i - n]).find((c) => c.iso === m.iso);
      code = cell ? cell.code : null;
    }
    pieces.push({ geometry: g, m, plan, code, anchored, own: code });
  }

  // Border lengths between pieces, through their shared arcs.
  const arcLength = topology.arcs.map((arc) => {
    let len = 0;
    for (let i = 1; i < arc.length; i++) len += distance(arc[i - 1], arc[i]);
    return len;
  });
  const users = new Map();
  pieces.forEach((p, i) => {
    for (const a of arcsOfGeometry(p.geometry)) {
      const k = arcIndex(a);
      if (!users.has(k)) users.set(k, []);
      users.get(k).push(i);
    }
  });
  const neighbours = pieces.map(() => new Map());
  for (const [k, list] of users) {
    if (list.length < 2) continue;
    for (const i of list) for (const j of list) if (i !== j) {
      neighbours[i].set(j, (neighbours[i].get(j) ?? 0) + arcLength[k]);
    }
  }

  // A split's own seeds anchor its code there, but only in the connected
  // part of the code's pieces that holds most of them (ties: the larger
  // part): a seed cut off from its fellows by another code's cells would
  // otherwise leave a small island.
  const splitPieces = new Map();
  pieces.forEach((p, i) => {
    if (p.plan.kind !== "split") return;
    if (!splitPieces.has(p.m.iso)) splitPieces.set(p.m.iso, []);
    splitPieces.get(p.m.iso).push(i);
  });
  const ownCells = new Map();
  for (const c of cells) if (c.own) {
    if (!ownCells.has(c.iso)) ownCells.set(c.iso, []);
    ownCells.get(c.iso).push(c);
  }
  for (const [iso, list] of splitPieces) {
    const seedsIn = new Map();
    for (const i of list) pieces[i].polygons = polygonsOf(feature(topology, pieces[i].geometry).geometry);
    for (const s of ownCells.get(iso) ?? []) {
      const hit = list.find((i) => pieces[i].code === s.code && insidePolygons(s.point, pieces[i].polygons));
      if (hit !== undefined) seedsIn.set(hit, (seedsIn.get(hit) ?? 0) + 1);
    }
    const best = new Map();
    const seen = new Set();
    for (const i of list) {
      if (seen.has(i) || pieces[i].code === null) continue;
      const part = [i];
      seen.add(i);
      for (let k = 0; k < part.length; k++) {
        for (const j of neighbours[part[k]].keys()) {
          if (!seen.has(j) && pieces[j].m === pieces[i].m && pieces[j].code === pieces[i].code) { seen.add(j); part.push(j); }
        }
      }
      const seeds = part.reduce((sum, j) => sum + (seedsIn.get(j) ?? 0), 0);
      if (!seeds) continue;
      const area = part.reduce((a, j) => a + polygonsAreaKm2(pieces[j].polygons), 0);
      const b = best.get(pieces[i].code);
      if (!b || seeds > b.seeds || (seeds === b.seeds && area > b.area)) best.set(pieces[i].code, { seeds, area, part });
    }
    for (const { part } of best.values()) for (const j of part) pieces[j].anchored = true;
  }

  const joined = joinFragments(pieces, neighbours);
  return { pieces, joined };
}

function components(pieces, neighbours) {
  const comp = new Array(pieces.length).fill(-1);
  const list = [];
  for (let i = 0; i < pieces.length; i++) {
    if (comp[i] >= 0) continue;
    const members = [i];
    comp[i] = list.length;
    for (let k = 0; k < members.length; k++) {
      for (const j of neighbours[members[k]].keys()) {
        if (comp[j] < 0 && pieces[j].code !== null && pieces[j].code === pieces[i].code) {
          comp[j] = list.length;
          members.push(j);
        }
      }
    }
    list.push({ members, anchored: pieces[i].code !== null && members.some((j) => pieces[j].anchored) });
  }
  return { comp, list };
}

// Fragments join anchored neighbours only, so that two fragments never hand
// their area back and forth; the anchored area grows each round.
function joinFragments(pieces, neighbours) {
  let joined = 0;
  for (let round = 0; round < 100; round++) {
    const { comp, list } = components(pieces, neighbours);
    let changed = false;
    for (const c of list) {
      if (c.anchored) continue;
      const border = new Map();
      for (const i of c.members) for (const [j, len] of neighbours[i]) {
        if (comp[j] === comp[i] || !list[comp[j]].anchored) continue;
        const code = pieces[j].code;
        border.set(code, (border.get(code) ?? 0) + len);
      }
      if (!border.size) continue;
      const code = [...border].sort((a, b) => b[1] - a[1] || (a[0] < b[0] ? -1 : 1))[0][0];
      for (const i of c.members) pieces[i].code = code;
      joined += c.members.length;
      changed = true;
    }
    if (!changed) break;
  }
  return joined;
}

// Merges the pieces per code into one GeoJSON geometry each.
export function mergeByCode(topology, pieces) {
  const byCode = new Map();
  for (const p of pieces) {
    if (p.code === null) continue;
    if (!byCode.has(p.code)) byCode.set(p.code, []);
    byCode.get(p.code).push(p);
  }
  const out = new Map();
  for (const [code, list] of byCode) {
    const g = merge(topology, list.map((p) => p.geometry));
    out.set(code, g.coordinates.length === 1 ? { type: "Polygon", coordinates: g.coordinates[0] } : g);
  }
  return { geometries: out, piecesByCode: byCode };
}
