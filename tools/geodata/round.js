// Rounds the arcs of a topology to whole map units. Rounding happens per arc,
// after simplification, so the two units beside an arc still share it point
// for point. Consecutive points that become equal are merged.
// Assumes: arcs hold absolute (not delta-encoded) coordinates.
export function roundArcs(topo) {
  const arcs = topo.arcs.map((arc) => {
    const out = [];
    for (const [x, y] of arc) {
      const rx = Math.round(x), ry = Math.round(y);
      const last = out[out.length - 1];
      if (!last || last[0] !== rx || last[1] !== ry) out.push([rx, ry]);
    }
    return out;
  });
  return { ...topo, arcs };
}
