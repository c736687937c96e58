// The working-state core of the engine, DOM-free: map state, its checks and
// serialised forms, and the operations on territories, unit data, site
// groups and sites. Every operation takes a state and returns a new one.
export { defaultState, BASEMAP_IDS, BACKGROUNDS, COLOUR_MODES, SYMBOLS, TOOLS, RANGES, DEFAULT_GROUP_NAME } from "./defaults.js";
export { validateState, readState, StateError, snapToRange } from "./validate.js";
export { canonicalState } from "./canonical.js";
export { captureSnapshot, snapshotJson, restoreSnapshot, selectionList } from "./snapshot.js";
export { autosaveText, readAutosave, AUTOSAVE_KEY } from "./autosave.js";
export { RESTORE_NOTICE } from "./texts.js";
export { createPlzLookup } from "./lookup.js";
export { toPostalKey, plzDisplay, isPostalKey } from "./keys.js";
export { normaliseColour, PALETTE } from "./colours.js";
export {
  createTerritory, addToTerritory, removeFromTerritory, deleteTerritory, dissolveAllTerritories, mergeTerritory,
  updateTerritory, territoryByName, territoryOwners, territoryKey, territoryIdOfKey, plzStats, groupStats,
} from "./territories.js";
export {
  setData, setDataMany, setColours, unitData, territoryData, clearValues, clearDescriptions, neutralColours,
  setLabelPosition, resetLabelPositions,
} from "./unit-data.js";
export { addGroup, ensureGroup, updateGroup, deleteGroup, addSite, updateSite, deleteSite, deleteAllSites } from "./sites.js";
