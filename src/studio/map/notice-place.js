// The notice line stands over the map, centred on it, just above the
// panels at its foot (the tool group and, while shown, the selection bar),
// so that a notice never hides the controls that the user just used.
import { $ } from "../dom.js";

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
  const toast = $("toast");
  if (!toast) return;
  const follow = () => {
    if (toast.classList.contains("show")) place(toast);
  };
  // A notice is placed when it shows and again whenever the panels or the
  // window change under it.
  new MutationObserver(follow).observe(toast, { attributes: true, attributeFilter: ["class"], childList: true, characterData: true, subtree: true });
  const bar = $("studioSelection");
  if (bar) new MutationObserver(follow).observe(bar, { attributes: true, attributeFilter: ["hidden"] });
  new ResizeObserver(follow).observe($("mapwrap") ?? document.body);
  window.addEventListener("resize", follow);
  follow();
}
