// The panel "Standorte": site groups and sites, their lists, the new-site
// row, placement by a click on the map, the two dialogs, the drawing on the
// map, the legend and the status field. Everything renders from the map
// state; every change goes through the site operations and engine.commit.
//
// A new site goes into the current group, or into the group "Standorte"
// (made when missing) while no group is current. With both a postal code
// and coordinates a site stands at its coordinates and keeps the code.
import { unproject, PLANE } from "../../geo/codec.js";
import { COUNTRIES } from "../state/geodata.js";
import { addGroup, ensureGroup, deleteGroup, addSite, deleteSite, deleteAllSites } from "../state/sites.js";
import { DEFAULT_GROUP_NAME } from "../state/defaults.js";
import { plzDisplay } from "../state/keys.js";
import { formatNumber } from "../io/numbers.js";
import { renderRows } from "../panels/territory-list.js";
import { createSiteDrawing } from "./site-drawing.js";
import { renderLegend } from "./site-legend.js";
import { createSiteDialogs } from "./site-dialogs.js";
import { readSiteFields } from "./site-fields.js";
import { sitePoint, siteKey, radiusCircle, plzAt } from "./site-geometry.js";
import { guarded } from "../guarded.js";
import { shortLabel } from "../labels/label-text.js";
import { $ } from "../../common/dom.js";
import { fmtInt, countText } from "../../common/numbers.js";
import { confirmed } from "../../common/confirm.js";
import { reportFailure } from "../../common/failure.js";
import {
  NO_GROUP_CHOSEN, NO_SITE_CHOSEN, NO_POSITION_GIVEN, NO_SITE_POSITION, NO_SITES, AT_COORDINATES, OFF_MAP,
  siteAdded, groupAdded, groupDeleted, siteDeleted, deleteAllSitesQuestion, sitesDeleted, siteCountText,
} from "./texts.js";
import { filterNeedle, siteMatches, sitesPerGroup } from "./site-list.js";

const G = globalThis;
// Half the width of the view that "Zoom" shows around a site without a
// radius, in map units (about 15 km).
const ZOOM_HALF = 1500;

export function installSites(engine) {
  let currentGroupId = null;
  let currentSiteId = null;
  // The parts of the state the drawing and the lists were last made from:
  // commits of other features leave them alone and cost nothing here.
  let renderedFrom = null;

  const placeOf = (site) => {
    const key = siteKey(site.plz, engine.geo);
    return key ? engine.lookup.placeName(key) : "";
  };
  const siteLabel = (site) => site.name.trim() || placeOf(site);
  const siteName = (site) => siteLabel(site) || `Standort ${site.id}`;
  const plzShown = (site) => {
    const key = siteKey(site.plz, engine.geo);
    return key ? plzDisplay(key) : site.plz;
  };

  function tip(site, group) {
    const parts = [siteName(site), group.name, plzShown(site)];
    if (site.radius) parts.push(`Umkreis ${formatNumber(site.radius)} km`);
    return parts.filter(Boolean).join(" · ");
  }

  const drawing = createSiteDrawing(engine, {
    pick(id) {
      currentSiteId = id;
      renderSites();
      $("soListe").querySelector(".gitem.cur")?.scrollIntoView({ block: "nearest" });
    },
    open: (id) => G.openSoDialog(id),
    // The map shows a long name cut; the tooltip and the lists keep it whole.
    label: (site) => shortLabel(siteLabel(site)),
    tip,
  });

  const dialogs = createSiteDialogs(engine, {
    apply(next, notice) {
      engine.commit(next);
      G.k(notice);
    },
  });
  G.openSoDialog = (id) => dialogs.openSite(id);
  G.openGrpDialog = (id) => dialogs.openGroup(id);

  // ---- lists, counts, status ----------------------------------------------
  function renderGroups() {
    const st = engine.state;
    const counts = sitesPerGroup(st.orte);
    renderRows($("grpListe"), st.gruppen, {
      row: (g) => ({
        id: g.id, colour: g.farbe, name: g.name, meta: String(counts.get(g.id) ?? 0),
        title: g.sichtbar ? g.name : `${g.name} (ausgeblendet)`, faded: !g.sichtbar,
      }),
      currentId: currentGroupId,
      choose(id) {
        currentGroupId = id;
        renderGroups();
      },
      open: (id) => G.openGrpDialog(id),
    });
  }

  const matches = (site, needle, groupNames) => siteMatches([siteName(site), site.plz, plzShown(site), groupNames.get(site.g) ?? ""], needle);

  function renderSites() {
    const st = engine.state;
    const groups = new Map(st.gruppen.map((g) => [g.id, g]));
    const groupNames = new Map(st.gruppen.map((g) => [g.id, g.name]));
    const needle = filterNeedle($("soFilter").value);
    const shown = st.orte.filter((s) => matches(s, needle, groupNames));
    renderRows($("soListe"), shown, {
      row: (s) => ({ id: s.id, colour: groups.get(s.g)?.farbe ?? "#7f8c99", name: siteName(s), meta: plzShown(s), title: tip(s, groups.get(s.g) ?? { name: "" }) }),
      currentId: currentSiteId,
      choose(id) {
        currentSiteId = id;
        renderSites();
      },
      open(id) {
        const s = engine.state.orte.find((x) => x.id === id);
        if (s) zoomToSite(s);
      },
    });
    const n = st.orte.length;
    $("soCount").textContent = siteCountText(shown.length, n, !!needle);
  }

  function renderStatus() {
    const st = engine.state;
    const field = $("stStandorte");
    field.textContent = "Standorte: ";
    const b1 = document.createElement("b");
    b1.textContent = fmtInt.format(st.orte.length);
    const b2 = document.createElement("b");
    b2.textContent = countText(st.gruppen.length, "Gruppe", "Gruppen");
    field.append(b1, " · ", b2);
  }

  function render(force = false) {
    const st = engine.state;
    const from = { st, gruppen: st.gruppen, orte: st.orte, anzeige: st.standortAnzeige };
    // A whole state renders even where its parts are the earlier ones, but
    // once: its redraw may have rendered the very same state already.
    if (renderedFrom && (force ? renderedFrom.st === st : renderedFrom.gruppen === from.gruppen && renderedFrom.orte === from.orte && renderedFrom.anzeige === from.anzeige)) return;
    renderedFrom = from;
    if (!st.gruppen.some((g) => g.id === currentGroupId)) currentGroupId = null;
    if (!st.orte.some((s) => s.id === currentSiteId)) currentSiteId = null;
    drawing.render(st);
    renderLegend(st);
    renderGroups();
    renderSites();
    renderStatus();
  }

  engine.on("state", ({ whole } = {}) => {
    if (whole) {
      const sa = engine.state.standortAnzeige;
      $("soLabels").checked = sa.beschriftung;
      $("soLegend").checked = sa.legende;
    }
    render(!!whole);
  });
  engine.on("drawn", () => render());
  engine.on("view", (v) => drawing.setScale(v.scale));
  drawing.setScale(engine.view.scale);

  // ---- changes ---------------------------------------------------------------
  function currentGroup() {
    const g = engine.state.gruppen.find((x) => x.id === currentGroupId);
    if (!g) G.k(NO_GROUP_CHOSEN, true);
    return g;
  }

  function currentSite() {
    const s = engine.state.orte.find((x) => x.id === currentSiteId);
    if (!s) G.k(NO_SITE_CHOSEN, true);
    return s;
  }

  /** The group a new site goes into: the current one, else "Standorte". */
  function targetGroup(st) {
    const g = st.gruppen.find((x) => x.id === currentGroupId);
    return g ? { state: st, group: g } : ensureGroup(st, DEFAULT_GROUP_NAME, engine.givenIds);
  }

  function offPlane([x, y]) {
    return x < 0 || y < 0 || x > PLANE.W || y > PLANE.H;
  }

  function addFromFields() {
    const fields = readSiteFields({ plz: $("soPlz").value, lon: $("soLon").value, lat: $("soLat").value, radius: $("soRadius").value }, engine.lookup);
    if (fields.error) {
      G.k(fields.error, true);
      return;
    }
    if (!fields.plzKey && fields.lon === null) {
      G.k(NO_POSITION_GIVEN, true);
      return;
    }
    const t = targetGroup(engine.state);
    const r = addSite(t.state, { ...fields, g: t.group.id, name: $("soName").value.trim() }, engine.givenIds);
    let extra = "";
    if (fields.plzKey && fields.lon !== null) extra = AT_COORDINATES;
    if (offPlane(sitePoint(r.site, engine.geo))) extra += OFF_MAP;
    currentGroupId = t.group.id;
    currentSiteId = r.site.id;
    for (const id of ["soPlz", "soName", "soLon", "soLat", "soRadius"]) $(id).value = "";
    engine.commit(r.state);
    G.k(siteAdded(siteName(r.site), t.group, extra));
  }

  function placeAt([x, y]) {
    try {
      const [lon, lat] = unproject(x, y);
      const on = engine.state.laender;
      // A site placed on the map has a position and no postal code; it is
      // named after the place under the point.
      const under = plzAt(engine.geo, x, y, (c) => on[COUNTRIES[c]]);
      const name = under ? engine.geo.names[engine.geo.index.get(under)] ?? "" : "";
      const t = targetGroup(engine.state);
      const r = addSite(t.state, { g: t.group.id, name, lon, lat }, engine.givenIds);
      currentGroupId = t.group.id;
      currentSiteId = r.site.id;
      engine.commit(r.state);
      G.k(siteAdded(siteName(r.site), t.group));
    } catch (e) {
      reportFailure(e);
    } finally {
      engine.endPlacement();
    }
  }
  engine.on("place", placeAt);

  function zoomToSite(site) {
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

  const on = (id, type, fn) => $(id).addEventListener(type, fn);

  on("btnGrpAdd", "click", guarded(() => {
    const r = addGroup(engine.state, {}, engine.givenIds);
    currentGroupId = r.group.id;
    engine.commit(r.state);
    G.k(groupAdded(r.group.name));
  }));
  on("btnGrpEdit", "click", () => {
    const g = currentGroup();
    if (g) G.openGrpDialog(g.id);
  });
  // No question here: the studio shell asks before it clicks this button
  // for a group with sites, and asking twice would be one time too many.
  on("btnGrpDel", "click", guarded(() => {
    const g = currentGroup();
    if (!g) return;
    const n = engine.state.orte.filter((s) => s.g === g.id).length;
    engine.commit(deleteGroup(engine.state, g.id));
    G.k(groupDeleted(g.name, n));
  }));

  on("btnSoAdd", "click", guarded(addFromFields));
  for (const id of ["soPlz", "soName", "soLon", "soLat", "soRadius"]) {
    on(id, "keydown", (e) => {
      if (e.key === "Enter") guarded(addFromFields)();
    });
  }
  on("soFilter", "input", renderSites);

  on("btnSoZoom", "click", () => {
    const s = currentSite();
    if (s) zoomToSite(s);
  });
  on("btnSoEdit", "click", () => {
    const s = currentSite();
    if (s) G.openSoDialog(s.id);
  });
  on("btnSoDel", "click", guarded(() => {
    const s = currentSite();
    if (!s) return;
    engine.commit(deleteSite(engine.state, s.id));
    G.k(siteDeleted(siteName(s)));
  }));
  on("btnSoDelAll", "click", guarded(async () => {
    const n = engine.state.orte.length;
    if (!n) {
      G.k(NO_SITES);
      return;
    }
    const ok = await confirmed(deleteAllSitesQuestion(n));
    if (!ok) return;
    engine.commit(deleteAllSites(engine.state));
    G.k(sitesDeleted(n));
  }));

  function display(member, id) {
    const st = engine.state;
    engine.commit({ ...st, standortAnzeige: { ...st.standortAnzeige, [member]: $(id).checked } });
  }
  on("soLabels", "change", () => display("beschriftung", "soLabels"));
  on("soLegend", "change", () => display("legende", "soLegend"));

}
