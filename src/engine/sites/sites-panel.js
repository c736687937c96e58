// The panel "Standorte": site groups and sites, their lists, the new-site
// row, placement by a click on the map, the two dialogs, the drawing on the
// map, the legend and the status field. Everything renders from the map
// state; every change goes through the site operations and engine.commit.
import { createSiteDrawing } from "./site-drawing.js";
import { renderLegend } from "./site-legend.js";
import { createSiteDialogs } from "./site-dialogs.js";
import { shortLabel } from "../labels/label-text.js";
import { $ } from "../../common/dom.js";
import { siteNaming } from "./site-names.js";
import { renderGroups, renderSites, renderSiteStatus } from "./site-lists.js";
import { zoomToSite, placeAt, bindGroupButtons, bindSiteButtons } from "./site-actions.js";

const G = globalThis;

export function installSites(engine) {
  const names = siteNaming(engine);
  const panel = {
    engine,
    names,
    current: { groupId: null, siteId: null },
    zoomToSite: (site) => zoomToSite(engine, site),
  };
  const drawing = createSiteDrawing(engine, {
    pick(id) {
      panel.current.siteId = id;
      renderSites(panel);
      $("soListe").querySelector(".gitem.cur")?.scrollIntoView({ block: "nearest" });
    },
    open: (id) => G.openSoDialog(id),
    // The map shows a long name cut; the tooltip and the lists keep it whole.
    label: (site) => shortLabel(names.label(site)),
    tip: names.tip,
  });
  const dialogs = createSiteDialogs(engine, {
    apply(next, notice) {
      engine.commit(next);
      G.k(notice);
    },
  });
  G.openSoDialog = (id) => dialogs.openSite(id);
  G.openGrpDialog = (id) => dialogs.openGroup(id);

  // The parts of the state the drawing and the lists were last made from:
  // commits of other features leave them alone and cost nothing here.
  let renderedFrom = null;
  function render(force = false) {
    const st = engine.state;
    const from = { st, gruppen: st.gruppen, orte: st.orte, anzeige: st.standortAnzeige };
    // A whole state renders even where its parts are the earlier ones, but
    // once: its redraw may have rendered the very same state already.
    if (renderedFrom && (force ? renderedFrom.st === st : renderedFrom.gruppen === from.gruppen && renderedFrom.orte === from.orte && renderedFrom.anzeige === from.anzeige)) return;
    renderedFrom = from;
    const { current } = panel;
    if (!st.gruppen.some((g) => g.id === current.groupId)) current.groupId = null;
    if (!st.orte.some((s) => s.id === current.siteId)) current.siteId = null;
    drawing.render(st);
    renderLegend(st);
    renderGroups(panel);
    renderSites(panel);
    renderSiteStatus(st);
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
  engine.on("place", (point) => placeAt(panel, point));
  bindGroupButtons(panel);
  bindSiteButtons(panel);
}
