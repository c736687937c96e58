// The rail's sections: which panels each one shows, and the one place that
// decides which section is current and whether the sidebar is folded away.
import { $ } from "../dom.js";

export const SECTIONS = [
  { key: "karte", label: "Karte", icon: "map", panels: ["panBasis"] },
  { key: "auswahl", label: "Auswahl", icon: "select", panels: ["panSel"] },
  { key: "gebiete", label: "Gebiete", icon: "areas", panels: ["panGebiete"] },
  { key: "standorte", label: "Standorte", icon: "pin", panels: ["panStandorte"] },
  { key: "stil", label: "Stil", icon: "style", panels: ["panFarben", "panLabel"] },
  { key: "ebenen", label: "Ebenen", icon: "layers", panels: ["panLayer"] },
  { key: "daten", label: "Daten", icon: "import", panels: ["panImport"] },
  { key: "export", label: "Export", icon: "export", panels: ["panProjekt"] },
];

/**
 * The rail state after showing `key`: the current section's own button
 * (toggle on) folds the sidebar away or brings it back; anything else shows
 * that section with the sidebar open.
 */
export function nextRailState(state, key, toggle) {
  if (toggle && key === state.current) return { current: key, collapsed: !state.collapsed };
  return { current: key, collapsed: false };
}

/** `showSection(key, toggle = true)` over the sidebar, its panels and the rail buttons. */
export function createSectionSwitch() {
  let state = { current: "karte", collapsed: false };
  function showSection(key, toggle = true) {
    if (!SECTIONS.some((s) => s.key === key)) return;
    state = nextRailState(state, key, toggle);
    const open = !state.collapsed;
    $("sidebar")?.classList.toggle("studio-collapsed", state.collapsed);
    for (const section of SECTIONS) {
      const shown = open && section.key === state.current;
      for (const id of section.panels) {
        const panel = $(id);
        if (!panel) continue;
        panel.classList.toggle("studio-visible", shown);
        panel.open = shown;
      }
      const button = $("studio-" + section.key);
      if (shown) button?.setAttribute("aria-current", "page");
      else button?.removeAttribute("aria-current");
    }
    // The engine lays the map out for its new area on a window resize.
    requestAnimationFrame(() => window.dispatchEvent(new Event("resize")));
  }
  /** The section shown now (or folded away with the sidebar). */
  showSection.current = () => state.current;
  return showSection;
}
