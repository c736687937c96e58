// The section rail at the left edge: logo tile, one button per section, and
// the theme button at its foot.
import { $, el } from "../dom.js";
import { iconNode } from "../icons.js";
import { SECTIONS } from "./sections.js";

const railContent = (iconName, label) => [el("span", { class: "rail-icon" }, [iconNode(iconName)]), el("span", {}, [label])];

/** The rail; its buttons call `showSection` and `toggleTheme`. */
export function buildRail({ showSection, toggleTheme }) {
  const rail = $("studioRail");
  // The version dialog finds this tile as the rail's first child.
  const logo = el("div", { class: "studio-logo", title: "Zelvo Studio" });
  const brandImage = $("sbHead")?.querySelector(".brand img");
  if (brandImage) logo.append(brandImage.cloneNode(true));
  rail.append(logo);

  for (const section of SECTIONS) {
    const button = el("button", { type: "button", id: "studio-" + section.key, title: section.label }, railContent(section.icon, section.label));
    button.addEventListener("click", () => showSection(section.key, true));
    rail.append(button);
  }
  rail.append(el("div", { class: "rail-spacer" }));

  const theme = el("button", { type: "button", title: "Hell/Dunkel wechseln" }, railContent("theme", "Ansicht"));
  theme.addEventListener("click", () => toggleTheme());
  rail.append(theme);
}
