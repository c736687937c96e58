// Zoom, edit and remove buttons on the rows of the engine's three lists,
// and the map highlight of a clicked row. Every action makes its row the
// current one and then clicks the engine's own button for it; the engine
// renders its lists anew after each change, so new rows are decorated as
// they arrive.
import { $, el, clickId, watch, textOf } from "../dom.js";
import { confirmed } from "../../common/confirm.js";
import { iconNode } from "../icons.js";
import { LISTS, ACTION_ICONS, actionsOf } from "./list-table.js";
import { rowName, actionTitle, rowTitle, removeQuestion } from "./row-texts.js";
import { flashTargets, flashArea } from "../map/map-flash.js";
import { syncBlockState } from "./blocks.js";

// From a row click to its highlight, and from a zoom to its highlight: the
// engine has rebuilt the list (and moved the view) by then.
const ROW_CLICK_DELAY = 60;
const ZOOM_DELAY = 420;

const rowsOf = (list) => [...list.querySelectorAll(".gitem")];
const nameOf = (entry, row) => rowName(textOf(row, ".nm"), entry.noun);
const idOf = (row) => row.getAttribute("data-id");

/** The row the engine now shows for the item with this `data-id`, or null. */
function rowOfId(list, id) {
  return id === null ? null : (rowsOf(list).find((r) => idOf(r) === id) ?? null);
}

/**
 * Highlights what the row noted at `position` with `id` stands for, once
 * the engine has rendered the list anew: a site by its own id (the list
 * may be filtered), a territory or group by the row then at the position;
 * nothing without such a row.
 */
function highlightRow(entry, list, position, id) {
  if (entry.highlight === "site") {
    if (rowOfId(list, id)) flashTargets("site", position, id);
  } else if (rowsOf(list)[position]) flashTargets(entry.highlight, position);
}

async function runRowAction(entry, list, row, action) {
  const position = rowsOf(list).indexOf(row);
  const id = idOf(row);
  const name = nameOf(entry, row);
  if (action === "remove") {
    const question = removeQuestion(entry, name, textOf(row, ".meta"));
    // In the desktop host the answer comes later; a plain browser answers at once.
    if (question && !(await confirmed(question))) return;
  }
  // The engine may have rendered the list meanwhile (another answer, an
  // undo): the action goes to the item asked about, found by its id, and
  // to nothing when that item is gone. The engine never gives an id twice,
  // but an opened project brings ids of its own: the name must match too.
  const target = row.parentNode === list ? row : rowOfId(list, id);
  if (!target || nameOf(entry, target) !== name) return;
  target.click();
  clickId(entry.actions[action]);
  if (action === "zoom") {
    setTimeout(() => {
      // A territory needs only its position in the map state.
      if (entry.highlight === "area") flashArea(position);
      else highlightRow(entry, list, position, id);
    }, ZOOM_DELAY);
  }
}

// One set of buttons per list, copied for every row: the engine renders
// all rows anew on each change, and copying saves drawing the icons again.
const templates = new Map();
function actionsTemplate(entry) {
  if (!templates.has(entry)) {
    const buttons = actionsOf(entry).map((a) => el("button", { type: "button", class: `studio-row-${a}`, "data-action": a }, [iconNode(ACTION_ICONS[a])]));
    templates.set(entry, el("span", { class: "studio-row-actions" }, buttons));
  }
  return templates.get(entry);
}

function decorateRow(entry, list, row) {
  // A row the engine has already replaced again (two renderings in one
  // turn) is passed over.
  if (row.parentNode !== list || !row.classList.contains("gitem") || row.querySelector(".studio-row-actions")) return;
  const name = nameOf(entry, row);
  const actions = actionsTemplate(entry).cloneNode(true);
  for (const button of actions.children) {
    const action = button.getAttribute("data-action");
    const title = actionTitle(entry, action, name);
    button.title = title;
    button.setAttribute("aria-label", title);
    button.addEventListener("click", (e) => {
      e.stopPropagation();
      runRowAction(entry, list, row, action);
    });
    // The engine opens an item on a double click of its row; a double
    // click on one of these buttons is the button's alone.
    button.addEventListener("dblclick", (e) => e.stopPropagation());
  }
  row.append(actions);
  row.title = rowTitle(name);
}

function followList(entry) {
  const list = $(entry.list);
  if (!list) return;
  for (const row of rowsOf(list)) decorateRow(entry, list, row);
  syncBlockState(list);
  // Only the rows the engine has just rendered need their buttons.
  watch(list, { childList: true }, (records) => {
    for (const record of records) for (const added of record.addedNodes) decorateRow(entry, list, added);
    syncBlockState(list);
  });
  // Capture phase: the highlight follows every row click, the shell's own
  // (row actions, area legend, selection bar, search) included.
  list.addEventListener(
    "click",
    (e) => {
      const row = e.target.closest?.(".gitem");
      if (!row || row.parentNode !== list || e.target.closest(".studio-row-actions")) return;
      const position = rowsOf(list).indexOf(row);
      const id = idOf(row);
      setTimeout(() => highlightRow(entry, list, position, id), ROW_CLICK_DELAY);
    },
    true,
  );
}

export function installRowActions() {
  for (const entry of LISTS) followList(entry);
}
