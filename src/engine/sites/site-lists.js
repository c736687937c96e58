// The lists of the panel "Standorte": the groups, the sites that pass the
// filter with their count, and the status field.
import { renderRows } from "../panels/territory-list.js";
import { $ } from "../../common/dom.js";
import { fmtInt, countText } from "../../common/numbers.js";
import { siteCountText } from "./texts.js";
import { filterNeedle, siteMatches, sitesPerGroup } from "./site-list.js";

const G = globalThis;

/**
 * @param {{engine: object, current: {groupId: number|null, siteId: number|null},
 *   names: object, zoomToSite: (site: object) => void}} panel
 *   current: the current group and site, which a click on a row changes
 */
export function renderGroups(panel) {
  const st = panel.engine.state;
  const counts = sitesPerGroup(st.orte);
  renderRows($("grpListe"), st.gruppen, {
    row: (g) => ({
      id: g.id, colour: g.farbe, name: g.name, meta: String(counts.get(g.id) ?? 0),
      title: g.sichtbar ? g.name : `${g.name} (ausgeblendet)`, faded: !g.sichtbar,
    }),
    currentId: panel.current.groupId,
    choose(id) {
      panel.current.groupId = id;
      renderGroups(panel);
    },
    open: (id) => G.openGrpDialog(id),
  });
}

export function renderSites(panel) {
  const { engine, names } = panel;
  const st = engine.state;
  const groups = new Map(st.gruppen.map((g) => [g.id, g]));
  const groupNames = new Map(st.gruppen.map((g) => [g.id, g.name]));
  const needle = filterNeedle($("soFilter").value);
  const matches = (s) => siteMatches([names.name(s), s.plz, names.plzShown(s), groupNames.get(s.g) ?? ""], needle);
  const shown = st.orte.filter(matches);
  renderRows($("soListe"), shown, {
    row: (s) => ({
      id: s.id, colour: groups.get(s.g)?.farbe ?? "#7f8c99", name: names.name(s), meta: names.plzShown(s),
      title: names.tip(s, groups.get(s.g) ?? { name: "" }),
    }),
    currentId: panel.current.siteId,
    choose(id) {
      panel.current.siteId = id;
      renderSites(panel);
    },
    open(id) {
      const s = engine.state.orte.find((x) => x.id === id);
      if (s) panel.zoomToSite(s);
    },
  });
  $("soCount").textContent = siteCountText(shown.length, st.orte.length, !!needle);
}

export function renderSiteStatus(st) {
  const field = $("stStandorte");
  field.textContent = "Standorte: ";
  const b1 = document.createElement("b");
  b1.textContent = fmtInt.format(st.orte.length);
  const b2 = document.createElement("b");
  b2.textContent = countText(st.gruppen.length, "Gruppe", "Gruppen");
  field.append(b1, " · ", b2);
}
