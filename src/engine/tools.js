// The map's tools (pan, select, rectangle, site placement) and what the
// pointer does with each; the toolbar's zoom buttons. The engine switches
// tools through the global setTool, which other scripts may replace.
import { $ } from "../common/dom.js";
import { bindMapGestures } from "./render/gestures.js";
import { createGestureRaster } from "./render/gesture-raster.js";
import { withSitePicture } from "./render/site-picture.js";
import { openUnitOnDoubleClick } from "./panels/unit-dialog.js";
import { keysInBox } from "./state/selection.js";

const G = globalThis;
const TOOL_BUTTON = { pan: "btnToolPan", select: "btnToolSelect", rect: "btnToolRect", standort: "btnSoKlick" };
const TOOL_CLASS = { select: "tool-select", rect: "tool-rect", standort: "tool-standort" };

export function createTools(svg) {
  let tool = "pan";
  let toolBeforePlacement = "pan";

  function setTool(name) {
    if (!(name in TOOL_BUTTON)) return;
    if (name === "standort" && tool !== "standort") toolBeforePlacement = tool;
    const changed = tool !== name;
    tool = name;
    if (changed) G.saveSoon();
    for (const [t, id] of Object.entries(TOOL_BUTTON)) $(id).classList.toggle("active", t === name);
    for (const [t, cls] of Object.entries(TOOL_CLASS)) svg.classList.toggle(cls, t === name);
  }

  $("btnToolPan").addEventListener("click", () => G.setTool("pan"));
  $("btnToolSelect").addEventListener("click", () => G.setTool("select"));
  $("btnToolRect").addEventListener("click", () => G.setTool("rect"));
  $("btnSoKlick").addEventListener("click", () => G.setTool(tool === "standort" ? toolBeforePlacement : "standort"));

  return {
    get tool() {
      return tool;
    },
    setTool,
    /** Puts back the tool that was on before the placement tool was armed. */
    endPlacement: () => G.setTool(toolBeforePlacement),
  };
}

/** Binds the pointer on the map and the zoom buttons to the tools. */
export function bindMapTools({ svg, view, groups, tools, renderer, selection, tooltip, geo, store }) {
  const mapRaster = createGestureRaster(svg, {
    view,
    groups: () => [groups.units, groups.territories, groups.aqua, groups.rivers, groups.roadsS, groups.roadsP, groups.border],
    pathsInView: renderer.pathsInView,
    boxOf: renderer.boxOf,
    zooming: (on) => renderer.holdStroke(on, "zoom"),
    standing: renderer.holdStroke,
  });
  renderer.writesFollowingZoom(mapRaster.followingZoom);
  const gestureRaster = withSitePicture(svg, view, groups, mapRaster);
  store.on("view", () => gestureRaster.viewChanged());
  const selRect = $("selRect");
  const mapPoint = (e) => {
    const r = svg.getBoundingClientRect();
    return [e.clientX - r.left, e.clientY - r.top];
  };
  const showRect = (x0, y0, x1, y1) => {
    const wrap = $("mapwrap").getBoundingClientRect();
    const m = svg.getBoundingClientRect();
    selRect.hidden = false;
    selRect.style.left = `${m.left - wrap.left + Math.min(x0, x1)}px`;
    selRect.style.top = `${m.top - wrap.top + Math.min(y0, y1)}px`;
    selRect.style.width = `${Math.abs(x1 - x0)}px`;
    selRect.style.height = `${Math.abs(y1 - y0)}px`;
  };

  bindMapGestures(svg, {
    view,
    gesture: gestureRaster,
    tool: () => tools.tool,
    click(key, e, path) {
      if (!renderer.holds(path)) return;
      key = renderer.keyAt(key, ...view.toMap(...mapPoint(e)));
      if (key === null) return;
      if (e.altKey) selection.select([key], "remove");
      else if (e.shiftKey) selection.select([key], "add");
      else selection.select([key], selection.keys.has(key) ? "remove" : "add");
    },
    place: (x, y) => store.placed(view.toMap(x, y)),
    rectangle(x0, y0, x1, y1, remove) {
      const [ax, ay] = view.toMap(Math.min(x0, x1), Math.min(y0, y1));
      const [bx, by] = view.toMap(Math.max(x0, x1), Math.max(y0, y1));
      selection.select(keysInBox(geo, renderer.drawing(), [ax, ay, bx, by]), remove ? "remove" : "add");
    },
    rubberBand: (x0, y0, x1, y1) => (x0 === null ? (selRect.hidden = true) : showRect(x0, y0, x1, y1)),
    hover: tooltip.hover,
    leave: tooltip.hide,
  });
  // Through the global, which the deliverable's viewer replaces.
  openUnitOnDoubleClick(svg, { isUnit: renderer.holds, tool: () => tools.tool, open: (key) => G.openUnitDialog(key) });

  $("zin").addEventListener("click", () => (gestureRaster.step(), view.zoomAt(1.6)));
  $("zout").addEventListener("click", () => (gestureRaster.step(), view.zoomAt(1 / 1.6)));
  $("tbFit").addEventListener("click", () => G.fitView());
  window.addEventListener("resize", () => view.resize());
}
