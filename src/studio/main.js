"use strict";
// The studio shell: presents the map engine's controls in the studio frame.
// It drives the engine only through its controls, its list rows, bubbling
// `change` events and the engine bridge, and follows it by watching what
// the engine renders. It runs once, as the page's last script; the steps
// below run in this order, each connecting its own watches, and a step
// that drives another's part is handed what that one returned.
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
  // 2 the stored theme, then the background of a fresh start
  applyStoredTheme();
  applyFreshBackground();
  // 3 the opening section
  showSection("karte", false);
  // 4 the mirrored base-map select and country switches
  buildMirrors();
  // 5 the lasso overlay and pointer handling (null without the map); its
  //   capture listeners on the map come before the Alt-click removal's
  const lasso = buildLasso();
  // 6 the tool bar with undo and redo, following the lasso's switches
  buildToolbar(lasso);
  // 7 the selection bar and Alt-click removal
  buildSelectionBar(showSection);
  // 8 the area legend and the target select
  buildAreaLegend();
  // 9 the table tabs
  buildTableTabs();
  // 10 the zoom group and the table button
  buildZoomGroup();
  // 11 the panel icons
  buildPanelIcons();
  // 12 the emoji removal, after the icons took the emoji's places
  removeEmoji();
  // 13 the regrouped territory and site panels
  regroupPanels();
  // 14 the row actions and highlights of lists
  installRowActions();
  // 15 the unified search, whose commands show sections and switch the lasso on
  buildUnifiedSearch({ showSection, lasso });
  // 16 the keyboard shortcuts
  installShortcuts(lasso);
  // 17 whole texts of narrow fields as titles, the notice line's place
  installFieldTitles();
  installNoticePlace();
  installFloatingSidebar(showSection, showSection.current);
  // 18 a fresh start's overview, fitted into the map the panels leave free
  fitFreshView();
}

start();
