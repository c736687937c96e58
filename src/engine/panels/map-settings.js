// The map settings of the side panel (base map, countries, lines,
// background, layers) and the members of the map state they stand for.
// The controls write the state as they change, and a whole state puts its
// settings back into them. The map follows the controls at once; the state
// follows them quietly: nothing else renders from these members.
import { $ } from "../../common/dom.js";
import { COUNTRIES } from "../state/geodata.js";

/**
 * [control id, member of the map state, what of the control holds it, live]:
 * a live control writes the state while it is moved, the others when a
 * change is made.
 */
export const MAP_SETTINGS = [
  ["selBasis", "basis", "value", false],
  ["ccD", "laender.D", "checked", false],
  ["ccA", "laender.A", "checked", false],
  ["ccC", "laender.C", "checked", false],
  ["lineW", "linien.breite", "number", true],
  ["lineC", "linien.farbe", "value", false],
  ["lineO", "linien.deckkraft", "number", true],
  ["selBg", "hintergrund", "value", false],
  ["lyAqua", "ebenen.aqua", "checked", false],
  ["lyRivers", "ebenen.rivers", "checked", false],
  ["lyRoadsP", "ebenen.roadsP", "checked", false],
  ["lyRoadsS", "ebenen.roadsS", "checked", false],
  ["lyCities", "ebenen.cities", "checked", false],
  ["lyBLBorder", "ebenen.landesgrenzen", "checked", false],
  ["lyCityN", "ebenen.staedte", "number", true],
  ["lyRoadW", "ebenen.strassenBreite", "number", true],
];

const SWITCHES = { D: "ccD", A: "ccA", C: "ccC" };
const LINE_LAYERS = { aqua: "lyAqua", rivers: "lyRivers", roadsP: "lyRoadsP", roadsS: "lyRoadsS" };

const memberOf = (st, path) => path.split(".").reduce((o, m) => o[m], st);

/** The state with the settings `read(id, how)` gives for each control of the table. */
export function settingsOf(st, read) {
  const next = { ...st };
  for (const [id, path, how] of MAP_SETTINGS) {
    const [top, member] = path.split(".");
    if (member === undefined) {
      next[top] = read(id, how);
      continue;
    }
    if (next[top] === st[top]) next[top] = { ...st[top] };
    next[top][member] = read(id, how);
  }
  return next;
}

/** [control id, what of the control, its value] for each control of the table, from a state. */
export function controlValues(st) {
  return MAP_SETTINGS.map(([id, path, how]) => {
    const v = memberOf(st, path);
    return [id, how, how === "number" ? String(v) : v];
  });
}

function readControl(id, how) {
  const el = $(id);
  if (how === "checked") return el.checked;
  return how === "number" ? Number(el.value) : el.value;
}

/** What the map controls name: the base map, the countries and whether state borders show. */
export function readMapControls() {
  return {
    countriesOn() {
      const out = {};
      for (const c of COUNTRIES) out[c] = $(SWITCHES[c]).checked;
      return out;
    },
    basis: () => $("selBasis").value,
    /** The label of the base map chosen. */
    basisLabel() {
      const sel = $("selBasis");
      return sel.options[sel.selectedIndex]?.text ?? sel.value;
    },
    bordersOn: () => $("lyBLBorder").checked,
  };
}

/**
 * Binds the controls: a base map or country switched draws the map anew
 * (`store.drawMap`), the settings of the state follow every control, and a
 * whole state's settings (the store's "settings") go into the controls.
 * @param {{controls: ReturnType<typeof readMapControls>}} parts
 */
export function bindMapSettings({ svg, view, renderer, layers, borders, controls, store }) {
  const on = (ids, types, fn) => {
    for (const id of ids) for (const type of types) $(id).addEventListener(type, fn);
  };
  const BOTH = ["input", "change"];
  const applyLines = () => {
    const w = Number($("lineW").value);
    $("lineWv").textContent = String(w);
    renderer.setLineStyle($("lineC").value, $("lineO").value);
    renderer.setLineWidth(w);
  };
  const applyCities = () => {
    $("lyCityNv").textContent = $("lyCityN").value;
    layers.showCities($("lyCities").checked, Number($("lyCityN").value));
    layers.scaleCities(view.scale);
  };
  const applyRoadWidth = () => layers.setRoadWidth(Number($("lyRoadW").value));
  const applyBorders = () => {
    const shown = $("lyBLBorder").checked;
    if (shown) borders.draw(controls.countriesOn());
    borders.show(shown);
  };

  // The map follows first; the state after it.
  on(["selBasis", ...Object.values(SWITCHES)], ["change"], store.drawMap);
  on(["selBg"], ["change"], () => svg.setAttribute("data-bg", $("selBg").value));
  on(["lineW", "lineC", "lineO"], BOTH, applyLines);
  for (const [name, id] of Object.entries(LINE_LAYERS)) on([id], ["change"], () => layers.show(name, $(id).checked));
  on(["lyCities"], ["change"], applyCities);
  on(["lyCityN"], BOTH, applyCities);
  on(["lyRoadW"], BOTH, applyRoadWidth);
  on(["lyBLBorder"], ["change"], applyBorders);
  const write = () => store.commit(settingsOf(store.state, readControl), { quiet: true });
  for (const [id, , , live] of MAP_SETTINGS) on([id], live ? BOTH : ["change"], write);

  /** Puts the settings of a map state into the controls and shows them (no base map yet). */
  function show(st) {
    for (const [id, how, v] of controlValues(st)) $(id)[how === "checked" ? "checked" : "value"] = v;
    svg.setAttribute("data-bg", st.hintergrund);
    applyLines();
    for (const name of Object.keys(LINE_LAYERS)) layers.show(name, st.ebenen[name]);
    applyCities();
    applyRoadWidth();
    borders.show(st.ebenen.landesgrenzen);
  }
  store.on("settings", show);
  return { show };
}
