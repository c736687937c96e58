// The map state of the engine and the one way to change it. Every change
// replaces the state object; `commit` takes a change of the feature
// modules, `replaceWhole` a whole state (a restore, an opened project, a
// fresh start). Every event of the engine goes out from here, to the
// listeners in the order they came; the map's own pieces listen first:
//   "settings"  a whole state's map settings, for the controls, before the
//               map is drawn from them;
//   "draw"      the map is to be drawn anew: {state, territories (whether
//               they changed), selection (the unit keys selected afterwards,
//               or undefined to keep the units still drawn)};
//   "drawn"     after the map's unit and territory paths were drawn anew;
//   "state"     after every change of the map state: {whole} (true when a
//               whole state replaced it) and, for a change that keeps the
//               drawing, {repaint}: true or the unit keys whose fill changed;
//   "selection" after a change of the selection;
//   "view"      the view, after it moved;
//   "place"     map coordinates of a click with the placement tool.

import { withIdsOf } from "./ids.js";

/**
 * The one object the feature modules get: they read the state and the drawn
 * map through it, render from the state (never from other modules'
 * controls), and change the state only through commit or replaceWhole.
 * @typedef {object} Engine
 * @property {object} geo the decoded geodata (geodata.js)
 * @property {object} raw the geodata as stored
 * @property {object} lookup postal-code figures (state/lookup.js)
 * @property {SVGSVGElement} svg the map
 * @property {object} view pan and zoom (view.js)
 * @property {{units: SVGGElement, territories: SVGGElement, circles: SVGGElement,
 *   labels: SVGGElement, sites: SVGGElement}} groups the map groups the features draw into or read
 * @property {object} state the map state (state/defaults.js); read only
 * @property {object} givenIds the highest id of each list this run has held
 *   (state/ids.js): new territories, groups and sites get ids above them
 * @property {Set<string>} selection keys of the selected units and territories; read only
 * @property {object} base units of the current base map (basemaps.js)
 * @property {string} tool the tool on now
 * @property {() => Map<string, object>} territories "G:<id>" -> {territory, members, path, bbox} of the drawn territory shapes
 * @property {(key: string) => SVGPathElement} pathOf the path of a drawn unit or territory
 * @property {(key: string) => boolean} isDrawn
 * @property {() => string[]} drawnKeys
 * @property {() => string[]} selectedPlzs postal keys of the selected units and territories
 * @property {(keys: Iterable<string>, mode?: "replace"|"add"|"remove") => void} selectKeys
 * @property {(keys: Iterable<string>) => void} zoomToPlz
 * @property {(key: string) => string[]} unitPlzs the postal keys of a drawn unit or territory (the list itself: do not change it)
 * @property {(box: number[]) => void} zoomToBox
 * @property {(next: object, options?: CommitOptions) => void} commit
 * @property {(state: object, selection?: Iterable<string>) => void} replaceWhole a whole map state (checked already) and the selection
 * @property {() => void} endPlacement puts back the tool that was on before the placement tool was armed
 * @property {(fn: () => any) => any} atFinestDetail runs fn with the stored geometry drawn (the paths may be simplified otherwise)
 * @property {(event: string, fn: (arg: any) => void) => void} on
 */

/**
 * @typedef {object} CommitOptions
 * @property {boolean} [territories] the territories changed: the map is drawn anew
 * @property {Iterable<string>} [selection] with territories, the unit keys selected
 *   afterwards (else the units still drawn stay selected)
 * @property {true|string[]|null} [repaint] every fill, or the unit keys whose fill changed
 * @property {boolean} [quiet] no event: members that no feature renders from (the map settings)
 */

/**
 * @param {{state: object, save: () => void}} parts `save` keeps the working
 *   state: once for every change of the state, the selection or the view
 */
export function createStore({ state, save }) {
  let current = state;
  let given = withIdsOf(state);
  const listeners = new Map();
  const emit = (event, arg) => {
    for (const fn of listeners.get(event) ?? []) fn(arg);
  };
  // A change saves once at its end, also where it changed the selection.
  let changing = false;
  function change(run) {
    changing = true;
    try {
      run();
    } finally {
      changing = false;
    }
    save();
  }
  function draw(territories, selection) {
    emit("draw", { state: current, territories, selection });
    emit("drawn");
  }
  return {
    get state() {
      return current;
    },
    get givenIds() {
      return given;
    },
    on(event, fn) {
      if (!listeners.has(event)) listeners.set(event, []);
      listeners.get(event).push(fn);
    },
    /** `next` replaces the state, then the map renders what the change touches. */
    commit(next, { territories = false, selection, repaint = null, quiet = false } = {}) {
      change(() => {
        current = next;
        given = withIdsOf(next, given);
        if (territories) {
          draw(true, selection);
          emit("state", { whole: false });
        } else if (!quiet) {
          emit("state", { whole: false, repaint });
        }
      });
    },
    /** Replaces the whole map state (already checked) and the selection, and renders all of it. */
    replaceWhole(next, selection) {
      change(() => {
        emit("settings", next);
        current = next;
        given = withIdsOf(next, given);
        draw(true, selection);
        emit("state", { whole: true });
      });
    },
    /** Draws the base map the controls name, with the state's territories. */
    drawMap: () => draw(false, undefined),
    selectionChanged() {
      emit("selection");
      if (!changing) save();
    },
    viewChanged(view) {
      emit("view", view);
      save();
    },
    /** A click with the placement tool, at a point in map units. */
    placed: (point) => emit("place", point),
    /**
     * The start's events for the feature modules, installed after the first
     * map: they get them in the order a later change sends them.
     */
    announceStart(view) {
      emit("drawn");
      emit("state", { whole: true });
      emit("view", view);
    },
  };
}

/**
 * The Engine object over the store, the renderer (render/base-map-renderer.js),
 * the selection (state/selection.js) and the tools (tools.js).
 * @returns {Engine}
 */
export function createEngine({ geo, raw, lookup, svg, view, groups, store, renderer, selection, tools, zoomToPlz }) {
  return {
    geo, raw, lookup, svg, view,
    groups: { units: groups.units, territories: groups.territories, circles: groups.circles, labels: groups.labels, sites: groups.sites },
    get state() {
      return store.state;
    },
    get givenIds() {
      return store.givenIds;
    },
    get selection() {
      return selection.keys;
    },
    get base() {
      return renderer.base;
    },
    get tool() {
      return tools.tool;
    },
    territories: () => renderer.territories,
    pathOf: renderer.pathOf,
    isDrawn: renderer.isDrawn,
    drawnKeys: renderer.drawnKeys,
    selectedPlzs: selection.plzs,
    selectKeys: selection.select,
    zoomToPlz,
    unitPlzs: (key) => renderer.territories.get(key)?.territory.plzs ?? renderer.base.plzLists[renderer.base.groupOf.get(key)] ?? [],
    zoomToBox: (box) => view.fitBox(box, 0.15, 2500),
    commit: store.commit,
    replaceWhole: store.replaceWhole,
    endPlacement: tools.endPlacement,
    atFinestDetail: renderer.atFinestDetail,
    on: store.on,
  };
}
