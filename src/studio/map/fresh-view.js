// The engine fits the map at its start, before the studio's panels float
// over it; on a fresh start (no saved work, so no view of the user's own)
// the overview is fitted again once they stand, into the map they leave free.
import { clickId } from "../dom.js";
import { hasSavedWork } from "../storage.js";

export function fitFreshView() {
  if (!hasSavedWork()) clickId("tbFit");
}
