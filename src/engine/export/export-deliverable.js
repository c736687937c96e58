// The deliverable block of "Projekt & Export": offered only in the desktop
// host, whose `export_deliverable` bakes the current map into one HTML
// file. The markup hides the block; it shows when the host bridge exists.
import { hostBridge, invokeHost } from "../host-bridge.js";
import { canonicalState } from "../state/canonical.js";
import { $ } from "../../common/dom.js";
import { guarded } from "../guarded.js";
import { deliverableSaved } from "./texts.js";

const G = globalThis;

/**
 * The baked object as JSON text: the map state under `state`, in the form
 * that snapshots and project files carry. The host puts it into the
 * viewer page unparsed; the viewer reads only `state`.
 *
 * Every "<" goes in as the JSON escape \u003c: the host turns only "</"
 * into "<\/", and a user text holding "<!--<script>" would otherwise keep
 * the viewer's script element open past its end, leaving a blank page.
 */
export function bakedJson(state) {
  return JSON.stringify({ state: canonicalState(state) }).replace(/</g, "\\u003c");
}

export function installDeliverable(engine) {
  if (!hostBridge()) return;
  $("builderRow").style.display = "";
  // The host rejects with one German text, shown as it is.
  $("btnDeliverable").addEventListener("click", guarded(async () => {
    const button = $("btnDeliverable");
    // One bake at a time: the native save dialog is modal anyway, and a
    // second click would only queue another dialog.
    if (button.disabled) return;
    button.disabled = true;
    try {
      const path = await invokeHost("export_deliverable", { stateJson: bakedJson(engine.state) });
      // null: the user cancelled the save dialog, which is no failure.
      if (typeof path === "string" && path) G.k(deliverableSaved(path));
    } finally {
      button.disabled = false;
    }
  }));
}
