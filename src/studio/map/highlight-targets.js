// Which map elements a list row stands for, read from the map state of a
// fresh capture: a territory's merged outline, one site's symbol, or the
// symbols of every site of a group. Positions count the list's rows from 0.

/**
 * {areas: [territory id]} or {sites: [site id, ...]} for a row of a list
 * whose highlight kind is `kind` ("area", "site" or "group"): territories
 * and groups by the row's `position` (their lists show every item in
 * state order), a site by the row's own `data-id` (`rowId`), since the
 * site list may be narrowed by its filter and several sites may share a
 * postal code or have none. Empty lists where the state holds nothing.
 */
export function targetsFor(kind, position, state, rowId) {
  if (kind === "area") {
    const t = state?.gebiete?.[position];
    return { areas: t ? [t.id] : [], sites: [] };
  }
  if (kind === "site") {
    const site = rowId == null ? undefined : (state?.orte ?? []).find((s) => String(s.id) === String(rowId));
    return { areas: [], sites: site ? [site.id] : [] };
  }
  const g = state?.gruppen?.[position];
  if (!g) return { areas: [], sites: [] };
  return { areas: [], sites: (state.orte ?? []).filter((s) => s.g === g.id).map((s) => s.id) };
}
