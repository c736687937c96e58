// Outlines of groups of postal-code units by edge parity: an edge that occurs
// an even number of times within the group is an inner border (or a doubled
// edge of a pinched ring) and goes; the edges left meet in pairs at every
// vertex and are walked into closed rings. The result is filled with the
// even-odd rule, so any pairing of the edges at a vertex of degree four or
// more gives the same shape; the walk closes a ring as soon as it comes back
// to a vertex on its own path, so every ring it gives is simple.
//
// The work per group is linear in the group's edges: scratch arrays the size
// of the whole index are reset only where they were touched.
//
// Bad data (a vertex with an odd count of outline edges, a loose end) can
// not hang the walk: every step either uses up an edge or steps back along
// the path, and the edges of a dead end are dropped and counted in `loose`.

/**
 * Who holds each edge: `seen` how many times it occurs over all units (3
 * for three or more), the first and the last unit that has it.
 * @param index the edge index of edge-index.js
 */
export function edgeHolders({ unitEdgeStart, unitEdges, edgeCount }) {
  const seen = new Uint8Array(edgeCount);
  const firstUnit = new Int32Array(edgeCount);
  const lastUnit = new Int32Array(edgeCount);
  for (let u = 0; u < unitEdgeStart.length - 1; u++) {
    for (let j = unitEdgeStart[u], end = unitEdgeStart[u + 1]; j < end; j++) {
      const e = unitEdges[j];
      const s = seen[e];
      if (s === 0) firstUnit[e] = u;
      lastUnit[e] = u;
      seen[e] = s < 3 ? s + 1 : 3;
    }
  }
  return { seen, firstUnit, lastUnit };
}

/**
 * @param index the edge index of edge-index.js
 * @param {{runsAbove?: number}} options groups of more edges than this make
 *   the border runs (below) if they are not made yet; 0 makes them at once
 */
export function createDissolver(index, { runsAbove = 100000 } = {}) {
  const { edgeA, edgeB, unitEdgeStart, unitEdges, vertexCount, edgeCount, vx, vy } = index;
  const count = new Uint8Array(edgeCount);
  const degree = new Int32Array(vertexCount);
  const adjStart = new Int32Array(vertexCount);
  const adjNext = new Int32Array(vertexCount);
  const onPath = new Int32Array(vertexCount).fill(-1);
  let touched = new Int32Array(1024);
  let odd = new Int32Array(1024);
  let adj = new Int32Array(2048);
  let used = new Uint8Array(1024);
  let verts = new Int32Array(2048);
  let path = new Int32Array(1024);

  const grow = (a, need) => {
    if (a.length >= need) return a;
    let len = a.length;
    while (len < need) len *= 2;
    const b = new a.constructor(len);
    return b;
  };

  // A unit's edges in ring order fall into runs: the stretch of border it
  // shares with one other unit (its partner), and stretches of edges that
  // occur once over all units (SOLO: the outer border) or in some other way
  // (MANY: three or more times, or twice in one unit). Within a group, a
  // run whose partner is a member is inner border, even, and skipped whole
  // without a look at its edges; a run whose partner is not, and a SOLO
  // run, holds edges seen once, odd; only MANY edges need counting. Most
  // edges of a group lie on inner borders, so this saves most of the work.
  // Making the runs costs about as much as dissolving a whole country by
  // counting, so they are made for the first group above `runsAbove` edges,
  // or earlier when the page is idle; until then every edge is counted.
  // Both ways give the same outline, ring for ring.
  const SOLO = -1, MANY = -2;
  let runs = null;
  if (typeof globalThis.requestIdleCallback === "function") globalThis.requestIdleCallback(() => (runs ??= findRuns()));
  function findRuns() {
    const units = unitEdgeStart.length - 1;
    const { seen, firstUnit, lastUnit } = edgeHolders(index);
    const unitRunStart = new Int32Array(units + 1);
    // At most one run per edge position; cut to size at the end.
    const runEnd = new Int32Array(unitEdges.length);
    const runPartner = new Int32Array(unitEdges.length);
    let r = 0;
    for (let u = 0; u < units; u++) {
      unitRunStart[u] = r;
      let last = 0;
      for (let j = unitEdgeStart[u], end = unitEdgeStart[u + 1]; j < end; j++) {
        const e = unitEdges[j];
        const s = seen[e];
        const a = firstUnit[e], b = lastUnit[e];
        const p = s === 1 ? SOLO : s === 2 && a !== b ? (a === u ? b : a) : MANY;
        if (r > unitRunStart[u] && p === last) {
          runEnd[r - 1] = j + 1;
          continue;
        }
        runEnd[r] = j + 1;
        runPartner[r] = p;
        last = p;
        r++;
      }
    }
    unitRunStart[units] = r;
    return { unitRunStart, runEnd: runEnd.slice(0, r), runPartner: runPartner.slice(0, r) };
  }
  const member = new Uint8Array(unitEdgeStart.length - 1);

  // Both fill `touched` with the group's edges that may be odd, each at its
  // first sight, in the order of the members' edges: an edge seen once as
  // itself, one to be counted as ~e, and return how many. Counting is
  // branch-free: whether an edge is new or seen is a coin toss the
  // processor can not predict. A count byte that wraps keeps its parity;
  // the edge is then listed twice and the second listing, its count reset
  // by the first, adds nothing.
  function oddByCounts(members, from, to) {
    let t = 0;
    for (let i = from; i < to; i++) {
      const u = members[i];
      for (let j = unitEdgeStart[u], end = unitEdgeStart[u + 1]; j < end; j++) {
        const e = unitEdges[j];
        const c = count[e];
        count[e] = c + 1;
        touched[t] = ~e;
        t += c === 0 ? 1 : 0;
      }
    }
    return t;
  }

  // A unit listed twice in the group makes every edge one to be counted.
  function oddByRuns(members, from, to) {
    const { unitRunStart, runEnd, runPartner } = runs;
    let twice = false;
    for (let i = from; i < to; i++) {
      if (member[members[i]]) twice = true;
      member[members[i]] = 1;
    }
    let t = 0;
    for (let i = from; i < to; i++) {
      const u = members[i];
      for (let r = unitRunStart[u], rEnd = unitRunStart[u + 1]; r < rEnd; r++) {
        const p = twice ? MANY : runPartner[r];
        if (p >= 0 && member[p] === 1) continue;
        const jEnd = runEnd[r];
        let j = r > unitRunStart[u] ? runEnd[r - 1] : unitEdgeStart[u];
        if (p !== MANY) {
          for (; j < jEnd; j++) touched[t++] = unitEdges[j];
        } else {
          for (; j < jEnd; j++) {
            const e = unitEdges[j];
            const c = count[e];
            count[e] = c + 1;
            touched[t] = ~e;
            t += c === 0 ? 1 : 0;
          }
        }
      }
    }
    for (let i = from; i < to; i++) member[members[i]] = 0;
    return t;
  }

  /**
   * Dissolves the units `members` (an array or typed array of unit indices,
   * from `from` to `to`) and hands each ring to `ring(vertexIds, start, end)`
   * with the ring's vertex numbers at vertexIds[start..end).
   * @returns {{rings: number, loose: number}}
   */
  function dissolve(members, from = 0, to = members.length, ring) {
    let total = 0;
    for (let i = from; i < to; i++) total += unitEdgeStart[members[i] + 1] - unitEdgeStart[members[i]];
    if (total > runsAbove) runs ??= findRuns();
    touched = grow(touched, total);
    const t = runs ? oddByRuns(members, from, to) : oddByCounts(members, from, to);
    odd = grow(odd, t);
    let m = 0;
    for (let i = 0; i < t; i++) {
      const x = touched[i];
      if (x >= 0) {
        odd[m++] = x;
      } else {
        odd[m] = ~x;
        m += count[~x] & 1;
        count[~x] = 0;
      }
    }

    // Compact adjacency of the odd edges: per vertex a run in `adj`.
    verts = grow(verts, 2 * m);
    let nv = 0;
    for (let i = 0; i < m; i++) {
      const a = edgeA[odd[i]], b = edgeB[odd[i]];
      if (degree[a]++ === 0) verts[nv++] = a;
      if (degree[b]++ === 0) verts[nv++] = b;
    }
    let s = 0;
    for (let i = 0; i < nv; i++) {
      const v = verts[i];
      adjStart[v] = s;
      adjNext[v] = s;
      s += degree[v];
    }
    adj = grow(adj, 2 * m);
    used = grow(used, m);
    used.fill(0, 0, m);
    for (let i = 0; i < m; i++) {
      const a = edgeA[odd[i]], b = edgeB[odd[i]];
      adj[adjNext[a]++] = i;
      adj[adjNext[b]++] = i;
    }
    // adjNext now marks the end of each run; reuse it as the read cursor.
    for (let i = 0; i < nv; i++) adjNext[verts[i]] = adjStart[verts[i]];

    path = grow(path, m + 1);
    let rings = 0;
    let loose = 0;
    for (let i = 0; i < m; i++) {
      if (used[i]) continue;
      let len = 0;
      const v0 = edgeA[odd[i]];
      path[len++] = v0;
      onPath[v0] = 0;
      while (len > 0) {
        const u = path[len - 1];
        // Next edge at u not yet walked.
        let e = -1;
        const end = adjStart[u] + degree[u];
        while (adjNext[u] < end) {
          const c = adj[adjNext[u]++];
          if (!used[c]) {
            e = c;
            break;
          }
        }
        if (e < 0) {
          // Nothing left at u: either the walk is complete (u alone on the
          // path) or u is a loose end whose edge is dropped.
          if (len > 1) loose++;
          onPath[u] = -1;
          len--;
          continue;
        }
        used[e] = 1;
        const w = edgeA[odd[e]] === u ? edgeB[odd[e]] : edgeA[odd[e]];
        const at = onPath[w];
        if (at >= 0) {
          // Back at a vertex of the path: path[at..len) is a closed ring.
          if (len - at >= 3) {
            ring(path, at, len);
            rings++;
          } else {
            loose += len - at;
          }
          for (let k = at + 1; k < len; k++) onPath[path[k]] = -1;
          len = at + 1;
        } else {
          onPath[w] = len;
          path[len++] = w;
        }
      }
    }
    for (let i = 0; i < nv; i++) degree[verts[i]] = 0;
    return { rings, loose };
  }

  return { dissolve, vx, vy };
}
