// The panel "Gebiete bauen": the territory list with its current territory,
// and the buttons that make territories of the selection or act on the
// current one. The list is rendered anew when the territories or the
// current one change, not on every change of the map state: readers
// decorate its rows and watch it for changes of the work.
import { renderTerritoryRows, sizeText } from "./territory-list.js";
import { guarded } from "../guarded.js";
import { chosenItem, withChosen } from "./chosen-item.js";
import { createColourOffer } from "../state/territory-colour.js";
import {
  createTerritory, addToTerritory, removeFromTerritory, deleteTerritory, dissolveAllTerritories, territoryKey,
} from "../state/index.js";
import { $ } from "../../common/dom.js";
import { confirmed } from "../../common/confirm.js";
import { fmtInt } from "../../common/numbers.js";
import {
  NOTHING_SELECTED, NO_TERRITORY_CHOSEN, NO_PLZ_OF_TERRITORY, NO_TERRITORIES, ALL_TERRITORIES_DISSOLVED,
  territoryCreated, territoryExtended, plzRemoved, territoryDissolved, dissolveAllQuestion,
} from "./texts.js";

function setStatus(gebiete) {
  let plz = 0;
  for (const t of gebiete) plz += t.plzs.length;
  const el = $("stGebiete");
  el.textContent = "Gebiete: ";
  [fmtInt.format(gebiete.length), sizeText(plz)].forEach((v, i) => {
    if (i) el.append(" · ");
    const b = document.createElement("b");
    b.textContent = v;
    el.append(b);
  });
}

const G = globalThis;
const onClick = (id, fn) => $(id).addEventListener("click", fn);

/**
 * The territory list and its current territory: rendered anew when the
 * territories or the current one change.
 * @returns {{current: () => object|undefined, choose: (id: number) => void}}
 *   current(): the current territory, or a notice that none is chosen
 */
function createTerritoryList(engine) {
  let currentId = null;
  let rendered = null; // the territory list and current id last rendered

  function render(force = false) {
    const { gebiete } = engine.state;
    if (!gebiete.some((t) => t.id === currentId)) currentId = null;
    if (!force && rendered && rendered.gebiete === gebiete && rendered.currentId === currentId) return;
    rendered = { gebiete, currentId };
    renderTerritoryRows($("gebListe"), gebiete, currentId, {
      choose(id) {
        currentId = id;
        render(true);
      },
      open(id) {
        const t = engine.state.gebiete.find((x) => x.id === id);
        if (t) engine.zoomToPlz(t.plzs);
      },
    });
    setStatus(gebiete);
  }
  engine.on("state", () => render());
  return {
    current: () => chosenItem(engine.state.gebiete, currentId, NO_TERRITORY_CHOSEN),
    /** Makes a territory the current one at the next rendering. */
    choose(id) {
      currentId = id;
    },
  };
}

// The buttons that make a territory of the selection or move the selection into or out of the current one.
function bindSelectionButtons(engine, list, colour) {
  onClick("btnGebCreate", guarded(() => {
    const plzs = engine.selectedPlzs();
    if (!plzs.length) {
      G.k(NOTHING_SELECTED, true);
      return;
    }
    const farbe = colour.take(engine.state.gebiete);
    const r = createTerritory(engine.state, plzs, { name: $("inpGebName").value, farbe }, engine.givenIds);
    list.choose(r.territory.id);
    $("inpGebName").value = "";
    engine.commit(r.state, { territories: true, selection: [] });
    // A chosen colour holds for one territory; the next gets the palette's.
    colour.offer(r.state.gebiete, { fresh: true });
    G.k(territoryCreated(r));
  }));

  onClick("btnGebAddSel", guarded(withChosen(list.current, (t) => {
    const own = territoryKey(t.id);
    const plzs = [];
    for (const key of engine.selection) if (key !== own) plzs.push(...engine.unitPlzs(key));
    if (!plzs.length) {
      G.k(NOTHING_SELECTED, true);
      return;
    }
    const r = addToTerritory(engine.state, t.id, plzs);
    engine.commit(r.state, { territories: true, selection: [own] });
    G.k(territoryExtended(t.name, r));
  })));

  onClick("btnGebRemoveSel", guarded(withChosen(list.current, (t) => {
    const r = removeFromTerritory(engine.state, t.id, engine.selectedPlzs());
    if (!r.count) {
      G.k(NO_PLZ_OF_TERRITORY);
      return;
    }
    engine.commit(r.state, { territories: true, selection: [] });
    G.k(plzRemoved(r.count, t.name));
  })));
}

// The buttons that act on the current territory, and the one that dissolves all.
function bindTerritoryButtons(engine, list) {
  onClick("btnGebZoom", withChosen(list.current, (t) => engine.zoomToPlz(t.plzs)));
  onClick("btnGebSelect", withChosen(list.current, (t) => engine.selectKeys([territoryKey(t.id)], "replace")));
  onClick("btnGebEdit", withChosen(list.current, (t) => G.openUnitDialog(territoryKey(t.id))));
  onClick("btnGebDelete", guarded(withChosen(list.current, (t) => {
    engine.commit(deleteTerritory(engine.state, t.id), { territories: true });
    G.k(territoryDissolved(t.name));
  })));
  onClick("btnGebReset", guarded(async () => {
    const n = engine.state.gebiete.length;
    if (!n) {
      G.k(NO_TERRITORIES);
      return;
    }
    if (!(await confirmed(dissolveAllQuestion(n)))) return;
    engine.commit(dissolveAllTerritories(engine.state), { territories: true });
    G.k(ALL_TERRITORIES_DISSOLVED);
  }));
}

export function installTerritoryPanel(engine) {
  const list = createTerritoryList(engine);
  const colour = createColourOffer($("inpGebColor"));
  // A loaded or restored project may already use the colour on offer.
  engine.on("state", () => colour.offer(engine.state.gebiete));
  bindSelectionButtons(engine, list, colour);
  bindTerritoryButtons(engine, list);
}
