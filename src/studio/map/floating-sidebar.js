// On a narrow window the sidebar floats over the map. It then reaches only
// over the map area, never over the table or the status bar under it, and
// the styles move the map's panels beside it. Its coming and going changes
// the map's free part without changing the map's size: an overview on the
// screen is fitted anew into the part that is free now; a view the user
// zoomed to stays where it is. The map left beside the sidebar is too
// small to share with the table as well: there the one gives way to the
// other, the sidebar folding away when the table opens and the table
// closing when the sidebar comes back.
import { $, clickId, watch } from "../dom.js";
import { onSignal, isTableOpen } from "../engine-signals.js";

const NARROW = "(max-width: 650px)";

/** Whether the map shows its whole drawing (the overview, give or take a fit's margin). */
function showsOverview(map) {
  const drawing = map.querySelector(".units");
  const vb = map.viewBox?.baseVal;
  if (!drawing || !vb || !vb.width) return false;
  const b = drawing.getBBox();
  if (!b.width) return false;
  return b.x >= vb.x && b.y >= vb.y && b.x + b.width <= vb.x + vb.width && b.y + b.height <= vb.y + vb.height;
}

/** `showSection` folds the sidebar away for the table (the rail's switch). */
export function installFloatingSidebar(showSection, currentSection) {
  const sidebar = $("sidebar");
  const wrap = $("mapwrap");
  const map = $("map");
  if (!sidebar || !wrap || !map) return;
  const narrow = window.matchMedia(NARROW);

  function fitToMapArea() {
    if (!narrow.matches) {
      sidebar.style.removeProperty("top");
      sidebar.style.removeProperty("height");
      return;
    }
    const r = wrap.getBoundingClientRect();
    sidebar.style.top = `${r.top}px`;
    sidebar.style.height = `${r.height}px`;
  }
  new ResizeObserver(fitToMapArea).observe(wrap);
  narrow.addEventListener("change", fitToMapArea);
  fitToMapArea();

  let open = !sidebar.classList.contains("studio-collapsed");
  watch(sidebar, { attributes: true, attributeFilter: ["class"] }, () => {
    const now = !sidebar.classList.contains("studio-collapsed");
    if (now === open) return;
    open = now;
    // The view is read before the styles move the panels: the new free
    // part counts from the next frame on.
    if (open && narrow.matches && isTableOpen()) clickId("tbTable");
    const overview = narrow.matches && showsOverview(map);
    if (overview) requestAnimationFrame(() => clickId("tbFit"));
  });
  let tableOpen = isTableOpen();
  onSignal("tableOpen", () => {
    const now = isTableOpen();
    if (now === tableOpen) return;
    tableOpen = now;
    if (now && narrow.matches && open) showSection(currentSection(), true);
  });
}
