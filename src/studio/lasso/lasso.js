// The lasso: the one selection the shell makes itself. A freehand outline
// drawn over the map selects the units inside it through the engine bridge.
//
// Its listeners sit on the map in the capture phase: the engine listens on
// the map (and its paths) in the target and bubbling phase only, so while
// the lasso owns the pointer it can stop a press, its moves and the click
// that ends it before the engine would pan or pick a unit.
import { $, askBridge, clickId } from "../dom.js";
import { gestureMode, farEnough, pointsText } from "./geometry.js";
import { keysInside } from "./hits.js";
import { SVG_NS } from "../../common/dom.js";

function stop(e) {
  e.preventDefault();
  e.stopImmediatePropagation();
}

/**
 * The lasso, off at first: {set(flag), isOn(), onSwitch(fn)}, where `fn`
 * runs after every switch. Null where the page has no map to draw on.
 */
export function buildLasso() {
  const map = $("map");
  const wrap = $("mapwrap");
  if (!map || !wrap) return null;

  const overlay = document.createElementNS(SVG_NS, "svg");
  overlay.id = "studioLassoOverlay";
  overlay.setAttribute("aria-hidden", "true");
  const line = document.createElementNS(SVG_NS, "polyline");
  overlay.append(line);
  wrap.append(overlay);

  let on = false;
  let points = [];
  let mode = "replace";
  const switched = [];

  const clearLine = () => line.removeAttribute("points");
  const localOf = (e) => {
    const r = wrap.getBoundingClientRect();
    return [e.clientX - r.left, e.clientY - r.top];
  };

  function finish() {
    if (points.length < 3) {
      clearLine();
      return;
    }
    const r = wrap.getBoundingClientRect();
    const keys = keysInside(map, points, { left: r.left, top: r.top });
    // In "replace" a lasso around nothing empties the selection.
    askBridge("selectKeys", keys, mode);
    clearLine();
  }

  function set(flag) {
    on = !!flag;
    if (on) {
      // The engine waits in its pan tool while the lasso owns the pointer.
      clickId("btnToolPan");
      map.classList.add("tool-lasso");
    } else {
      points = [];
      clearLine();
      map.classList.remove("tool-lasso");
    }
    for (const fn of switched) fn();
  }

  map.addEventListener("pointerdown", (e) => {
    if (!on || e.button !== 0) return;
    stop(e);
    mode = gestureMode(e);
    points = [localOf(e)];
    try {
      map.setPointerCapture(e.pointerId);
    } catch {
      // A pointer that is already gone: the gesture ends with its cancel.
    }
    line.setAttribute("points", pointsText(points));
  }, true);

  map.addEventListener("pointermove", (e) => {
    if (!on || !points.length) return;
    stop(e);
    const p = localOf(e);
    if (!farEnough(points, p)) return;
    points.push(p);
    line.setAttribute("points", pointsText(points));
  }, true);

  map.addEventListener("pointerup", (e) => {
    if (!on || !points.length) return;
    stop(e);
    points.push(localOf(e));
    try {
      finish();
    } finally {
      points = [];
    }
  }, true);

  map.addEventListener("pointercancel", () => {
    points = [];
    clearLine();
  }, true);

  // Neither the engine nor the Alt-click removal sees a click while the lasso is on.
  map.addEventListener("click", (e) => {
    if (on) stop(e);
  }, true);

  return {
    set,
    isOn: () => on,
    onSwitch: (fn) => {
      switched.push(fn);
    },
  };
}
