"use strict";
// studio-history.js: undo and redo over everything the map engine keeps
// (map state and selection), built from whole engine snapshots. Runs once
// at load, after the engine and before the studio shell; its only outputs
// are the global `zelvoStudioHistory` and the window event
// `zelvo-history-change`.
import { createHistory } from "./history-core.js";
import { watchTriggers } from "./triggers.js";

function start() {
  const bridge = window.zelvoStudioBridge;
  if (typeof bridge?.capture !== "function" || typeof bridge?.restore !== "function") return;
  // A deliverable keeps no history: nothing is watched, nothing installed.
  if (document.body?.classList.contains("viewer")) return;

  // The first snapshot is taken at once. The scripts after this one run
  // before DOMContentLoaded, and what their start sets (the shell puts a
  // fresh light start on paper) belongs to that first state, not to an
  // undo step: until then nothing is recorded, and then the first
  // snapshot is taken anew.
  const loading = document.readyState === "loading";
  const history = createHistory({
    capture: () => bridge.capture(),
    restore: (snapshot) => bridge.restore(snapshot),
    changed: () => window.dispatchEvent(new Event("zelvo-history-change")),
    starting: loading,
  });
  if (loading) document.addEventListener("DOMContentLoaded", () => history.finishStart(), { once: true });

  watchTriggers(document, history.schedule);

  window.zelvoStudioHistory = Object.freeze({
    canUndo: () => history.canUndo(),
    canRedo: () => history.canRedo(),
    undo: () => history.undo(),
    redo: () => history.redo(),
  });
}

start();
