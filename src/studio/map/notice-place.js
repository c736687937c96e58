// The notice line stands over the map, centred on it, just above the
// panels at its foot (the tool group and, while shown, the selection bar),
// so that a notice never hides the controls that the user just used.
import { $, watch } from "../dom.js";
import { onSignal, noticeLine, isNoticeShown } from "../engine-signals.js";

const GAP_PX = 10;
const SIDE_PX = 20;

function place(toast) {
  const wrap = $("mapwrap")?.getBoundingClientRect();
  if (!wrap || !wrap.width) return;
  let top = wrap.bottom;
  for (const id of ["studioTools", "studioSelection"]) {
    const panel = $(id);
    if (!panel?.getClientRects().length) continue;
    top = Math.min(top, panel.getBoundingClientRect().top);
  }
  toast.style.left = `${wrap.left + wrap.width / 2}px`;
  toast.style.bottom = `${Math.max(GAP_PX, window.innerHeight - top + GAP_PX)}px`;
  toast.style.maxWidth = `${Math.max(160, wrap.width - 2 * SIDE_PX)}px`;
}

export function installNoticePlace() {
  const toast = noticeLine();
  if (!toast) return;
  const follow = () => {
    if (isNoticeShown()) place(toast);
  };
  // A notice is placed when it shows and again whenever the panels or the
  // window change under it.
  onSignal("notice", follow);
  watch($("studioSelection"), { attributes: true, attributeFilter: ["hidden"] }, follow);
  new ResizeObserver(follow).observe($("mapwrap") ?? document.body);
  window.addEventListener("resize", follow);
  follow();
}
