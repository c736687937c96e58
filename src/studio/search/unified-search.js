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

function prepareField(field) {
  field.placeholder = PLACEHOLDER;
  field.setAttribute("role", "combobox");
  field.setAttribute("aria-autocomplete", "list");
  field.setAttribute("aria-controls", "studioCommands");
  field.setAttribute("aria-expanded", "false");
}

/** The result list under the field: what it lists, which option is active, and choosing one. */
function createResultList(field, toolbar, controls) {
  const list = el("div", { id: "studioCommands", role: "listbox", hidden: true });
  toolbar.append(list);
  const box = {
    list,
    results: [],
    active: 0,
    isOpen: () => !list.hidden,
    render() {
      box.results = findResults(field.value, pageSources());
      box.active = 0;
      const show = field.value.trim() !== "";
      list.hidden = !show;
      field.setAttribute("aria-expanded", String(show));
      list.style.left = field.getBoundingClientRect().left - toolbar.getBoundingClientRect().left + "px";
      if (show) fillList(list, box.results);
      else list.replaceChildren();
      markActive(list, box.active, false);
    },
    close(clear) {
      if (clear) field.value = "";
      list.hidden = true;
      field.setAttribute("aria-expanded", "false");
    },
    choose(index, add) {
      const result = box.results[index];
      if (!result) return;
      box.close(true);
      box.results = [];
      field.blur();
      runChoice(result, add, controls);
    },
    activate(index, scroll) {
      box.active = index;
      markActive(list, index, scroll);
    },
  };
  return box;
}

// Escape, the arrows and Enter, heard before the engine's own Enter search.
function onFieldKey(e, field, box) {
  // An Enter that ends an input method's composition belongs to it.
  if (e.isComposing) return;
  if (e.key === "Escape") {
    e.preventDefault();
    e.stopImmediatePropagation();
    box.close(true);
    field.blur();
    return;
  }
  const n = box.results.length;
  if (!box.isOpen() || !n) return;
  if (e.key === "ArrowDown" || e.key === "ArrowUp") {
    // Other listeners still hear the arrow; only the caret stays put.
    e.preventDefault();
    const step = e.key === "ArrowDown" ? 1 : -1;
    box.activate((box.active + step + n) % n, true);
  } else if (e.key === "Enter") {
    e.preventDefault();
    e.stopImmediatePropagation();
    box.choose(box.active, e.shiftKey);
  }
}

function bindListPointer(box) {
  const { list } = box;
  const optionIndex = (target) => {
    const option = target instanceof Element ? target.closest('[role="option"]') : null;
    return option ? [...list.querySelectorAll('[role="option"]')].indexOf(option) : -1;
  };
  // The focus stays in the field, so the list does not close under the
  // click (nor while its scroll bar is dragged).
  list.addEventListener("mousedown", (e) => e.preventDefault());
  list.addEventListener("click", (e) => {
    const i = optionIndex(e.target);
    if (i >= 0) box.choose(i, e.shiftKey);
  });
  list.addEventListener("mousemove", (e) => {
    const i = optionIndex(e.target);
    if (i >= 0 && i !== box.active) box.activate(i, false);
  });
}

/** The search on the engine's field; `controls` = {showSection, lasso} for its commands. */
export function buildUnifiedSearch(controls) {
  const field = $("suche");
  const toolbar = $("toolbar");
  if (!field || !toolbar) return;
  prepareField(field);
  const box = createResultList(field, toolbar, controls);
  let blurTimer = 0;
  field.addEventListener("input", box.render);
  field.addEventListener("focus", () => {
    clearTimeout(blurTimer);
    if (field.value.trim()) box.render();
  });
  field.addEventListener("blur", () => {
    clearTimeout(blurTimer);
    blurTimer = setTimeout(() => box.close(false), BLUR_CLOSE_MS);
  });
  field.addEventListener("keydown", (e) => onFieldKey(e, field, box), true);
  bindListPointer(box);
}
