"use strict";
// The studio shell: presents the map engine's controls in the studio frame.
// It drives the engine only through its controls, its list rows, bubbling
// `change` events and the engine bridge, and follows it by watching what
// the engine renders. It runs once, as the page's last script; each piece
// connects its own watches, and a piece that drives another's part is
// handed what that one returned.
import { buildRail } from "./rail/rail.js";
import { createSectionSwitch } from "./rail/sections.js";
import { applyStoredTheme, applyFreshBackground, toggleTheme } from "./rail/theme.js";
import { buildMirrors } from "./map/mirrors.js";
import { buildAreaLegend } from "./map/area-legend.js";
import { buildTableTabs } from "./table/tabs.js";
import { buildZoomGroup } from "./map/zoom-group.js";
import { buildPanelIcons } from "./panels/panel-icons.js";
import { removeEmoji } from "./emoji.js";
import { installShortcuts } from "./toolbar/shortcuts.js";
import { buildToolbar } from "./toolbar/toolbar.js";
import { buildLasso } from "./lasso/lasso.js";
import { buildSelectionBar } from "./selection/bar.js";
import { regroupPanels } from "./panels/blocks.js";
import { installRowActions } from "./panels/row-actions.js";
import { buildUnifiedSearch } from "./search/unified-search.js";
import { installFieldTitles } from "./field-titles.js";
import { installNoticePlace } from "./map/notice-place.js";
import { fitFreshView } from "./map/fresh-view.js";
import { installFloatingSidebar } from "./map/floating-sidebar.js";

function start() {
  // A deliverable's viewer gets no studio. Without the engine bridge the
  // shell still builds: the studio design shows no panel without it, and
  // every step that asks the bridge copes with its absence.
  if (document.body.classList.contains("viewer")) return;

  // 1 the section switch, and the rail that drives it: logo tile, section
  //   buttons, spacer, theme button
  const showSection = createSectionSwitch();
  buildRail({ showSection, toggleTheme });
  // A fresh start's background takes the stored theme into account.
  applyStoredTheme();
  applyFreshBackground();
  showSection("karte", false);
  buildMirrors();
  // The lasso's capture listeners on the map come before the Alt-click
  // removal's, which the selection bar installs; null without the map.
  const lasso = buildLasso();
  buildToolbar(lasso);
  buildSelectionBar(showSection);
  buildAreaLegend();
  buildTableTabs();
  buildZoomGroup();
  buildPanelIcons();
  // After the icons took the emoji's places.
  removeEmoji();
  regroupPanels();
  installRowActions();
  buildUnifiedSearch({ showSection, lasso });
  installShortcuts(lasso);
  installFieldTitles();
  installNoticePlace();
  installFloatingSidebar(showSection, showSection.current);
  // Last: the overview is fitted into the map the panels leave free.
  fitFreshView();
}

start();
