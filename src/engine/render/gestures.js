// Pointer gestures on the map: drag to pan, Ctrl+drag (or the rectangle
// tool) for a rectangle, click on a unit, wheel zoom. Every listener sits on
// the map element itself in the target and bubbling phase, never in the
// capture phase, so that capture listeners of other scripts on the map can
// stop an event before the engine sees it.
//
// Single clicks come from `click` events (which another script may stop);
// drags from pointer events. The pointer is captured only once a press has
// moved, so that a plain click keeps the unit under it as its target.

const DRAG_START_PX = 4;

/**
 * @param {SVGSVGElement} svg the map
 * @param {object} hooks
 *   tool(): the current tool name; view: the view (view.js);
 *   click(key, event): a click on the unit with that key;
 *   place(x, y, event): a click anywhere on the map while the placement
 *   tool is on (element pixels), instead of a unit click;
 *   rectangle(x0, y0, x1, y1, remove): a finished rectangle, element pixels;
 *   rubberBand(x0, y0, x1, y1) / rubberBand(null): show or hide it;
 *   hover(event) / leave(): pointer moves without a button;
 *   gesture: optional {begin(), end(), step()}, told when a pan starts and
 *   ends and of every wheel turn, before the view changes.
 */
export function bindMapGestures(svg, hooks) {
  let drag = null;
  let swallowClick = false;
  // A press on the gesture picture, which gave way to the paths at once.
  let pressOnPicture = false;
  // Pointer moves come faster than frames (high-rate mice send several per
  // frame); a pan adds them up and writes the view once per animation frame.
  let panDx = 0, panDy = 0, panFrame = 0;
  const flushPan = () => {
    if (panFrame) cancelAnimationFrame(panFrame);
    panFrame = 0;
    if (panDx || panDy) hooks.view.panBy(panDx, panDy);
    panDx = panDy = 0;
  };
  const queuePan = (dx, dy) => {
    panDx += dx;
    panDy += dy;
    if (!panFrame) panFrame = requestAnimationFrame(() => ((panFrame = 0), flushPan()));
  };

  const local = (e) => {
    const r = svg.getBoundingClientRect();
    return [e.clientX - r.left, e.clientY - r.top];
  };

  const gesture = hooks.gesture ?? { begin() {}, end() {}, step() {}, pending: false };

  svg.addEventListener("pointerdown", (e) => {
    if (e.button !== 0) return;
    // A press after a wheel turn finds the paths under it again; its click
    // then looks for the unit under the pointer itself, since the press was
    // aimed at the picture.
    pressOnPicture = gesture.pending;
    if (gesture.pending) gesture.end();
    swallowClick = false;
    const tool = hooks.tool();
    const mode = e.ctrlKey || tool === "rect" ? "rect" : tool === "standort" ? "none" : "pan";
    const [x, y] = local(e);
    drag = { id: e.pointerId, mode, x0: x, y0: y, x, y, moved: false, alt: e.altKey };
  });

  svg.addEventListener("pointermove", (e) => {
    if (!drag || e.pointerId !== drag.id) {
      hooks.hover(e);
      return;
    }
    const [x, y] = local(e);
    if (!drag.moved && Math.hypot(x - drag.x0, y - drag.y0) > DRAG_START_PX) {
      drag.moved = true;
      svg.setPointerCapture(e.pointerId);
      if (drag.mode === "pan") {
        // The picture stands in first: while it does, the grabbing cursor
        // restyles only the map, not every path (engine.css).
        gesture.begin();
        svg.classList.add("panning");
      }
      hooks.leave();
    }
    if (drag.moved && drag.mode === "pan") queuePan(x - drag.x, y - drag.y);
    if (drag.moved && drag.mode === "rect") hooks.rubberBand(drag.x0, drag.y0, x, y);
    drag.x = x;
    drag.y = y;
  });

  function end(e, apply) {
    if (!drag || e.pointerId !== drag.id) return;
    const d = drag;
    drag = null;
    // The drag's last moves land before anything else reads the view.
    flushPan();
    svg.classList.remove("panning");
    if (d.moved && d.mode === "pan") gesture.end();
    if (svg.hasPointerCapture(e.pointerId)) svg.releasePointerCapture(e.pointerId);
    if (!d.moved) return;
    // The click that follows a drag is no click on a unit.
    swallowClick = true;
    if (d.mode === "rect") {
      hooks.rubberBand(null);
      if (apply) hooks.rectangle(d.x0, d.y0, d.x, d.y, d.alt || e.altKey);
    }
  }
  svg.addEventListener("pointerup", (e) => end(e, true));
  svg.addEventListener("pointercancel", (e) => end(e, false));
  svg.addEventListener("pointerleave", () => hooks.leave());

  svg.addEventListener("click", (e) => {
    if (swallowClick) {
      swallowClick = false;
      return;
    }
    if (hooks.tool() === "standort") {
      const [x, y] = local(e);
      hooks.place(x, y, e);
      return;
    }
    const target = pressOnPicture ? document.elementFromPoint(e.clientX, e.clientY) : e.target;
    const path = target?.closest?.("path[data-k]");
    if (path) hooks.click(path.getAttribute("data-k"), e, path);
  });

  svg.addEventListener(
    "wheel",
    (e) => {
      e.preventDefault();
      const [x, y] = local(e);
      gesture.step();
      hooks.view.zoomAt(Math.pow(1.0018, -e.deltaY), x, y);
    },
    { passive: false },
  );
}
