// The dialogs `dlgSo` (one site) and `dlgGrp` (one site group). Opening
// fills the fields from the map state; "Übernehmen" checks them, applies
// them through the state operations and closes; "Abbrechen" and "✕" close
// without applying (the engine closes every `data-close` dialog). A field
// that cannot be read keeps the dialog open with a notice.
import { formatNumber } from "../io/numbers.js";
import { normaliseColour } from "../state/colours.js";
import { updateSite, updateGroup } from "../state/sites.js";
import { SYMBOLS, RANGES } from "../state/defaults.js";
import { readSiteFields } from "./site-fields.js";
import { guarded } from "../guarded.js";
import { SITE_GONE, GROUP_GONE, SITE_CHANGED, GROUP_CHANGED } from "./texts.js";
import { $ } from "../../common/dom.js";

const G = globalThis;

function show(dialog) {
  if (!dialog.open) dialog.showModal();
}

/**
 * @param {object} engine
 * @param {object} on
 * @param {(next: object, done: string) => void} on.apply commits a state and shows the notice
 */
export function createSiteDialogs(engine, on) {
  let siteId = null;
  let groupId = null;

  function openSite(id) {
    const site = engine.state.orte.find((s) => s.id === Number(id));
    if (!site) {
      G.k(SITE_GONE, true);
      return;
    }
    siteId = site.id;
    const sel = $("dsGruppe");
    sel.replaceChildren(...engine.state.gruppen.map((g) => new Option(g.name, String(g.id), false, g.id === site.g)));
    $("dsName").value = site.name;
    $("dsPlz").value = site.plz;
    $("dsLon").value = formatNumber(site.lon);
    $("dsLat").value = formatNumber(site.lat);
    $("dsRadius").value = formatNumber(site.radius);
    show($("dlgSo"));
  }

  function applySite() {
    // "Übernehmen" of a closed dialog (a script's click) applies nothing.
    if (siteId === null || !$("dlgSo").open) return;
    const fields = readSiteFields({ plz: $("dsPlz").value, lon: $("dsLon").value, lat: $("dsLat").value, radius: $("dsRadius").value }, engine.lookup);
    if (fields.error) {
      G.k(fields.error, true);
      return;
    }
    const patch = { ...fields, g: Number($("dsGruppe").value), name: $("dsName").value.trim() };
    // A refused patch leaves the dialog open with the reason (guarded).
    const next = updateSite(engine.state, siteId, patch);
    siteId = null;
    $("dlgSo").close();
    on.apply(next, SITE_CHANGED);
  }

  function openGroup(id) {
    const group = engine.state.gruppen.find((g) => g.id === Number(id));
    if (!group) {
      G.k(GROUP_GONE, true);
      return;
    }
    groupId = group.id;
    $("dgName").value = group.name;
    $("dgSymbol").value = group.symbol;
    $("dgFarbe").value = normaliseColour(group.farbe) ?? "#e9823d";
    $("dgSize").value = String(group.groesse);
    $("dgShow").checked = group.sichtbar;
    show($("dlgGrp"));
  }

  function applyGroup() {
    if (groupId === null || !$("dlgGrp").open) return;
    const symbol = $("dgSymbol").value;
    const patch = {
      name: $("dgName").value,
      symbol: SYMBOLS.includes(symbol) ? symbol : SYMBOLS[0],
      farbe: $("dgFarbe").value,
      groesse: Number($("dgSize").value) || RANGES.dgSize[3],
      sichtbar: $("dgShow").checked,
    };
    const next = updateGroup(engine.state, groupId, patch);
    groupId = null;
    $("dlgGrp").close();
    on.apply(next, GROUP_CHANGED);
  }

  $("dsOk").addEventListener("click", guarded(applySite));
  $("dgOk").addEventListener("click", guarded(applyGroup));
  // Closed in any way: a later "Übernehmen" has nothing to apply. The
  // close event comes a task later, maybe after the dialog was opened
  // again for another item, which must keep its item.
  $("dlgSo").addEventListener("close", () => {
    if (!$("dlgSo").open) siteId = null;
  });
  $("dlgGrp").addEventListener("close", () => {
    if (!$("dlgGrp").open) groupId = null;
  });

  return { openSite, openGroup };
}
