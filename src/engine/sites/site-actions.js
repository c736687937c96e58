// What the panel "Standorte" changes: a new site from the fields or by a
// click on the map, zooming to a site, and the buttons of groups and sites.
//
// A new site goes into the current group, or into the group "Standorte"
// (made when missing) while no group is current. With both a postal code
// and coordinates a site stands at its coordinates and keeps the code.
import { unproject, PLANE } from "../../geo/codec.js";
import { COUNTRIES } from "../state/geodata.js";
import { addGroup, ensureGroup, deleteGroup, addSite, deleteSite, deleteAllSites } from "../state/sites.js";
import { DEFAULT_GROUP_NAME } from "../state/defaults.js";
import { readSiteFields } from "./site-fields.js";
import { sitePoint, radiusCircle, plzAt } from "./site-geometry.js";
import { guarded } from "../guarded.js";
import { chosenItem, withChosen } from "../panels/chosen-item.js";
import { $ } from "../../common/dom.js";
import { confirmed } from "../../common/confirm.js";
import { reportFailure } from "../../common/failure.js";
import {
  NO_GROUP_CHOSEN, NO_SITE_CHOSEN, NO_POSITION_GIVEN, NO_SITE_POSITION, NO_SITES, AT_COORDINATES, OFF_MAP,
  siteAdded, groupAdded, groupDeleted, siteDeleted, deleteAllSitesQuestion, sitesDeleted,
} from "./texts.js";
import { renderSites } from "./site-lists.js";

const G = globalThis;
// Half the width of the view that "Zoom" shows around a site without a
// radius, in map units (about 15 km).
const ZOOM_HALF = 1500;
const SITE_FIELDS = ["soPlz", "soName", "soLon", "soLat", "soRadius"];
const on = (id, type, fn) => $(id).addEventListener(type, fn);

export function zoomToSite(engine, site) {
  const p = sitePoint(site, engine.geo);
  if (!p) {
    G.k(NO_SITE_POSITION, true);
    return;
  }
  let box = [p[0] - ZOOM_HALF, p[1] - ZOOM_HALF, p[0] + ZOOM_HALF, p[1] + ZOOM_HALF];
  if (site.radius) {
    const [lon, lat] = site.lon !== null ? [site.lon, site.lat] : unproject(p[0], p[1]);
    box = radiusCircle(lon, lat, site.radius).box;
  }
  engine.zoomToBox(box);
}

/** The group a new site goes into: the current one, else "Standorte". */
function targetGroup(panel, st) {
  const g = st.gruppen.find((x) => x.id === panel.current.groupId);
  return g ? { state: st, group: g } : ensureGroup(st, DEFAULT_GROUP_NAME, panel.engine.givenIds);
}

const offPlane = ([x, y]) => x < 0 || y < 0 || x > PLANE.W || y > PLANE.H;

// The new site becomes the current one, in its group.
function commitNewSite(panel, t, r, extra = "") {
  panel.current.groupId = t.group.id;
  panel.current.siteId = r.site.id;
  panel.engine.commit(r.state);
  G.k(siteAdded(panel.names.name(r.site), t.group, extra));
}

function addFromFields(panel) {
  const { engine } = panel;
  const fields = readSiteFields({ plz: $("soPlz").value, lon: $("soLon").value, lat: $("soLat").value, radius: $("soRadius").value }, engine.lookup);
  if (fields.error) {
    G.k(fields.error, true);
    return;
  }
  if (!fields.plzKey && fields.lon === null) {
    G.k(NO_POSITION_GIVEN, true);
    return;
  }
  const t = targetGroup(panel, engine.state);
  const r = addSite(t.state, { ...fields, g: t.group.id, name: $("soName").value.trim() }, engine.givenIds);
  let extra = "";
  if (fields.plzKey && fields.lon !== null) extra = AT_COORDINATES;
  if (offPlane(sitePoint(r.site, engine.geo))) extra += OFF_MAP;
  for (const id of SITE_FIELDS) $(id).value = "";
  commitNewSite(panel, t, r, extra);
}

/** A click with the placement tool, at a point in map units. */
export function placeAt(panel, [x, y]) {
  const { engine } = panel;
  try {
    const [lon, lat] = unproject(x, y);
    const countriesOn = engine.state.laender;
    // A site placed on the map has a position and no postal code; it is
    // named after the place under the point.
    const under = plzAt(engine.geo, x, y, (c) => countriesOn[COUNTRIES[c]]);
    const name = under ? engine.geo.names[engine.geo.index.get(under)] ?? "" : "";
    const t = targetGroup(panel, engine.state);
    commitNewSite(panel, t, addSite(t.state, { g: t.group.id, name, lon, lat }, engine.givenIds));
  } catch (e) {
    reportFailure(e);
  } finally {
    engine.endPlacement();
  }
}

export function bindGroupButtons(panel) {
  const { engine } = panel;
  const currentGroup = () => chosenItem(engine.state.gruppen, panel.current.groupId, NO_GROUP_CHOSEN);
  on("btnGrpAdd", "click", guarded(() => {
    const r = addGroup(engine.state, {}, engine.givenIds);
    panel.current.groupId = r.group.id;
    engine.commit(r.state);
    G.k(groupAdded(r.group.name));
  }));
  on("btnGrpEdit", "click", withChosen(currentGroup, (g) => G.openGrpDialog(g.id)));
  // No question here: the studio shell asks before it clicks this button
  // for a group with sites, and asking twice would be one time too many.
  on("btnGrpDel", "click", guarded(withChosen(currentGroup, (g) => {
    const n = engine.state.orte.filter((s) => s.g === g.id).length;
    engine.commit(deleteGroup(engine.state, g.id));
    G.k(groupDeleted(g.name, n));
  })));
}

export function bindSiteButtons(panel) {
  const { engine } = panel;
  const currentSite = () => chosenItem(engine.state.orte, panel.current.siteId, NO_SITE_CHOSEN);
  on("btnSoAdd", "click", guarded(() => addFromFields(panel)));
  for (const id of SITE_FIELDS) {
    on(id, "keydown", (e) => {
      if (e.key === "Enter") guarded(() => addFromFields(panel))();
    });
  }
  on("soFilter", "input", () => renderSites(panel));
  on("btnSoZoom", "click", withChosen(currentSite, (s) => zoomToSite(engine, s)));
  on("btnSoEdit", "click", withChosen(currentSite, (s) => G.openSoDialog(s.id)));
  on("btnSoDel", "click", guarded(withChosen(currentSite, (s) => {
    engine.commit(deleteSite(engine.state, s.id));
    G.k(siteDeleted(panel.names.name(s)));
  })));
  on("btnSoDelAll", "click", guarded(async () => {
    const n = engine.state.orte.length;
    if (!n) {
      G.k(NO_SITES);
      return;
    }
    if (!(await confirmed(deleteAllSitesQuestion(n)))) return;
    engine.commit(deleteAllSites(engine.state));
    G.k(sitesDeleted(n));
  }));
  const display = (member, id) => {
    const st = engine.state;
    engine.commit({ ...st, standortAnzeige: { ...st.standortAnzeige, [member]: $(id).checked } });
  };
  on("soLabels", "change", () => display("beschriftung", "soLabels"));
  on("soLegend", "change", () => display("legende", "soLegend"));
}
