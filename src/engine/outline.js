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

export function createDissolver(index) {
  const { edgeA, edgeB, unitEdgeStart, unitEdges, vertexCount, edgeCount, vx, vy } = index;
  const parity = new Uint8Array(edgeCount);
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

  /**
   * Dissolves the units `members` (an array or typed array of unit indices,
   * from `from` to `to`) and hands each ring to `ring(vertexIds, start, end)`
   * with the ring's vertex numbers at vertexIds[start..end).
   * @returns {{rings: number, loose: number}}
   */
  function dissolve(members, from = 0, to = members.length, ring) {
    let total = 0;
    for (let i = from; i < to; i++) total += unitEdgeStart[members[i] + 1] - unitEdgeStart[members[i]];
    touched = grow(touched, total);
    let t = 0;
    for (let i = from; i < to; i++) {
      const u = members[i];
      for (let j = unitEdgeStart[u]; j < unitEdgeStart[u + 1]; j++) {
        const e = unitEdges[j];
        if (parity[e] === 0) {
          parity[e] = 1;
          touched[t++] = e;
        } else if (parity[e] === 1) {
          parity[e] = 2;
        } else {
          parity[e] = 1;
        }
      }
    }
    // parity: 1 odd, 2 even (0 means not yet seen).
    odd = grow(odd, t);
    let m = 0;
    for (let i = 0; i < t; i++) {
      const e = touched[i];
      if (parity[e] === 1) odd[m++] = e;
      parity[e] = 0;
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
