// Dragging a label. The press is taken on the label and goes no further,
// so the map does not pan; the pointer is captured by the label until it
// is released. A deliverable shows the labels where the baked state has
// them, so there nothing moves.
import { moveTextElement } from "./label-elements.js";

/**
 * @param {{group: Element, toMap: (e: PointerEvent) => number[],
 *   onMoved: (key: string, x: number, y: number) => void,
 *   onCancelled: () => void}} inputs
 * @returns {{active: () => boolean}}
 */
export function bindLabelDrag({ group, toMap, onMoved, onCancelled }) {
  let drag = null;

  group.addEventListener("pointerdown", (e) => {
    const t = e.target.closest?.("text[data-label]");
    if (!t || e.button !== 0 || document.body.classList.contains("viewer")) return;
    e.stopPropagation();
    const [mx, my] = toMap(e);
    const x = Number(t.getAttribute("x")), y = Number(t.getAttribute("y"));
    drag = { t, id: e.pointerId, dx: x - mx, dy: y - my, x, y, moved: false };
    t.setPointerCapture(e.pointerId);
  });
  group.addEventListener("pointermove", (e) => {
    if (!drag || e.pointerId !== drag.id) return;
    e.stopPropagation();
    const [mx, my] = toMap(e);
    drag.x = mx + drag.dx;
    drag.y = my + drag.dy;
    drag.moved = true;
    moveTextElement(drag.t, drag.x, drag.y);
  });
  function endDrag(e, apply) {
    if (!drag || e.pointerId !== drag.id) return;
    e.stopPropagation();
    const d = drag;
    drag = null;
    if (d.t.hasPointerCapture?.(e.pointerId)) d.t.releasePointerCapture(e.pointerId);
    if (!d.moved) return;
    if (apply) onMoved(d.t.getAttribute("data-label"), d.x, d.y);
    else onCancelled();
  }
  group.addEventListener("pointerup", (e) => endDrag(e, true));
  group.addEventListener("pointercancel", (e) => endDrag(e, false));
  return { active: () => drag !== null };
}
