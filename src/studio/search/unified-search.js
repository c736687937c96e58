// The unified search: the engine's field `suche` finds territories, units
// and postal codes, places and the shell's commands in one result list.
// Keys it does not take go on to the engine's own Enter search, whose
// listener on the field runs after this capture-phase one.
import { $, el } from "../dom.js";
import { findResults } from "./results.js";
import { pageSources } from "./sources.js";
import { fillList, markActive } from "./list.js";
import { runChoice } from "./choose.js";

const PLACEHOLDER = "PLZ, Ort, Gebiet oder Befehl… (Strg K)";
// Leaving the field closes the list a moment later, so that a tap whose
// touch took the focus away still lands on its option.
const BLUR_CLOSE_MS = 150;

/** The search on the engine's field; `controls` = {showSection, lasso} for its commands. */
export function buildUnifiedSearch(controls) {
  const field = $("suche");
  const toolbar = $("toolbar");
  if (!field || !toolbar) return;

  field.placeholder = PLACEHOLDER;
  field.setAttribute("role", "combobox");
  field.setAttribute("aria-autocomplete", "list");
  field.setAttribute("aria-controls", "studioCommands");
  field.setAttribute("aria-expanded", "false");

  const list = el("div", { id: "studioCommands", role: "listbox", hidden: true });
  toolbar.append(list);

  let results = [];
  let active = 0;
  let blurTimer = 0;

  const isOpen = () => !list.hidden;

  function render() {
    results = findResults(field.value, pageSources());
    active = 0;
    const show = field.value.trim() !== "";
    list.hidden = !show;
    field.setAttribute("aria-expanded", String(show));
    list.style.left = field.getBoundingClientRect().left - toolbar.getBoundingClientRect().left + "px";
    if (show) fillList(list, results);
    else list.replaceChildren();
    markActive(list, active, false);
  }

  function close(clear) {
    if (clear) field.value = "";
    list.hidden = true;
    field.setAttribute("aria-expanded", "false");
  }

  function choose(index, add) {
    const result = results[index];
    if (!result) return;
    close(true);
    results = [];
    field.blur();
    runChoice(result, add, controls);
  }

  field.addEventListener("input", render);
  field.addEventListener("focus", () => {
    clearTimeout(blurTimer);
    if (field.value.trim()) render();
  });
  field.addEventListener("blur", () => {
    clearTimeout(blurTimer);
    blurTimer = setTimeout(() => close(false), BLUR_CLOSE_MS);
  });

  field.addEventListener(
    "keydown",
    (e) => {
      // An Enter that ends an input method's composition belongs to it.
      if (e.isComposing) return;
      if (e.key === "Escape") {
        e.preventDefault();
        e.stopImmediatePropagation();
        close(true);
        field.blur();
        return;
      }
      if (!isOpen() || !results.length) return;
      if (e.key === "ArrowDown" || e.key === "ArrowUp") {
        // Other listeners still hear the arrow; only the caret stays put.
        e.preventDefault();
        const step = e.key === "ArrowDown" ? 1 : -1;
        active = (active + step + results.length) % results.length;
        markActive(list, active, true);
      } else if (e.key === "Enter") {
        e.preventDefault();
        e.stopImmediatePropagation();
        choose(active, e.shiftKey);
      }
    },
    true,
  );

  const optionIndex = (target) => {
    const option = target instanceof Element ? target.closest('[role="option"]') : null;
    return option ? [...list.querySelectorAll('[role="option"]')].indexOf(option) : -1;
  };
  // The focus stays in the field, so the list does not close under the
  // click (nor while its scroll bar is dragged).
  list.addEventListener("mousedown", (e) => e.preventDefault());
  list.addEventListener("click", (e) => {
    const i = optionIndex(e.target);
    if (i >= 0) choose(i, e.shiftKey);
  });
  list.addEventListener("mousemove", (e) => {
    const i = optionIndex(e.target);
    if (i >= 0 && i !== active) {
      active = i;
      markActive(list, active, false);
    }
  });
}
