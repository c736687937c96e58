// What makes the history look for a new step: the user's clicks, changes
// and pointer releases anywhere on the page, and every re-rendering of the
// selection count and the territory and site lists, which also catches
// changes the engine makes later on its own (an import that arrives after
// its file was read).

/** Elements of the engine whose rendering is watched, where they exist. */
export const WATCHED_IDS = ["selCount", "gebListe", "soListe"];
/** Document events, bubbling phase, so the engine has acted when they arrive. */
export const TRIGGER_EVENTS = ["click", "change", "pointerup"];

/** Calls `schedule` on every trigger; the history debounces. */
export function watchTriggers(doc, schedule) {
  const observer = new MutationObserver(() => schedule());
  for (const id of WATCHED_IDS) {
    const el = doc.getElementById(id);
    if (el) observer.observe(el, { childList: true, characterData: true, subtree: true });
  }
  for (const type of TRIGGER_EVENTS) doc.addEventListener(type, () => schedule());
}
