// Line icons in the panel headings, in place of the markup's emoji.
import { $ } from "../dom.js";
import { iconNode } from "../icons.js";

const PANEL_ICONS = {
  panBasis: "map",
  panSel: "select",
  panGebiete: "areas",
  panFarben: "style",
  panLabel: "label",
  panStandorte: "pin",
  panLayer: "layers",
  panImport: "import",
  panProjekt: "export",
};

export function buildPanelIcons() {
  for (const [id, name] of Object.entries(PANEL_ICONS)) {
    const slot = $(id)?.querySelector(":scope > summary .ico");
    slot?.replaceChildren(iconNode(name));
  }
}
