// The groups of the map in drawing order, later ones over earlier ones.
// Territory shapes lie above the units and take the units' border style;
// site circles and labels lie above the layers, the site symbols on top.
import { createGroup } from "./layers.js";

/** [name, class of the group, filled even-odd, hidden until switched on] */
export const MAP_GROUPS = [
  ["units", "units", true, false],
  ["territories", "terr", true, false],
  ["aqua", "aqua", true, true],
  ["rivers", "rivers", false, true],
  ["roadsS", "roadsS", false, true],
  ["roadsP", "roadsP", false, true],
  ["border", "blBorder", false, true],
  ["circles", "soCircles", false, false],
  ["labels", "labels", false, false],
  ["cities", "cities", false, true],
  ["sites", "sites", false, false],
];

/** Creates the groups in `svg`: name -> its element. */
export function createMapGroups(svg) {
  const groups = {};
  for (const [name, cls, evenOdd, hidden] of MAP_GROUPS) {
    const g = createGroup(svg, cls);
    if (evenOdd) g.setAttribute("fill-rule", "evenodd");
    if (hidden) g.style.display = "none";
    groups[name] = g;
  }
  return groups;
}
