// The dialog `dlgUnit` for one base-map unit or one territory: name, value
// (decimal comma allowed), description and colour. A territory always keeps
// a colour of its own (it is what shows the territory), so "neutral" is
// off for it; a unit's name comes from the geodata and is shown, not edited.
import { parseValue, formatNumber } from "../io/numbers.js";
import { normaliseColour } from "../state/colours.js";
import { $ } from "../../common/dom.js";
import { failureMessage } from "../../common/failure.js";
import { UNIT_NOT_ON_MAP, VALUE_NOT_A_NUMBER } from "./texts.js";
import { markAndPlace, unplace } from "./unit-dialog-place.js";

// The item's name in the dialog's head, beside its title.
function itemLabel() {
  const title = $("dlgUnitTitle");
  let label = title.parentElement.querySelector(".ditem");
  if (!label) {
    label = document.createElement("span");
    label.className = "ditem";
    title.after(label);
  }
  return label;
}

/**
 * @param {object} api
 * @param {(key: string) => ({title: string, name: string, nameEditable: boolean,
 *   wert: number|null, beschreibung: string, farbe: string, neutralAllowed: boolean,
 *   info: string} | null)} api.describe what the dialog shows for a key
 * @param {(key: string, fields: {name: string, wert: number|null,
 *   beschreibung: string, farbe: string}) => void} api.apply
 * @param {(message: string, isError?: boolean) => void} api.report
 * @param {(key: string) => Element | undefined} [api.shapeOf] the item's drawn shape
 */
export function createUnitDialog({ describe, apply, report, shapeOf = () => undefined }) {
  let openKey = null;
  let unmark = null;

  function release() {
    unmark?.();
    unmark = null;
    unplace($("dlgUnit"));
  }

  function open(key) {
    const item = describe(String(key ?? ""));
    if (!item) {
      report(UNIT_NOT_ON_MAP, true);
      return;
    }
    openKey = String(key);
    $("dlgUnitTitle").textContent = item.title;
    $("duName").value = item.name;
    $("duName").readOnly = !item.nameEditable;
    $("duWert").value = item.wert === null ? "" : formatNumber(item.wert);
    $("duBeschr").value = item.beschreibung;
    $("duFarbe").value = normaliseColour(item.farbe) ?? "#3d9be9";
    $("duFarbeAuto").checked = !item.farbe && item.neutralAllowed;
    $("duFarbeAuto").disabled = !item.neutralAllowed;
    $("duInfo").textContent = item.info;
    const label = itemLabel();
    label.textContent = item.name ? `„${item.name}“` : "";
    label.title = item.name;
    const dlg = $("dlgUnit");
    release();
    if (!dlg.open) dlg.showModal();
    const shape = shapeOf(openKey);
    if (shape) unmark = markAndPlace(dlg, shape, shape.ownerSVGElement);
  }

  function ok() {
    // "Übernehmen" of a closed dialog (a script's click) applies nothing.
    if (openKey === null || !$("dlgUnit").open) return;
    const wert = parseValue($("duWert").value);
    if (wert === undefined) {
      report(VALUE_NOT_A_NUMBER, true);
      return;
    }
    const fields = {
      name: $("duName").value,
      wert,
      beschreibung: $("duBeschr").value,
      farbe: $("duFarbeAuto").checked && !$("duFarbeAuto").disabled ? "" : $("duFarbe").value,
    };
    try {
      apply(openKey, fields);
    } catch (e) {
      report(failureMessage(e), true);
      return;
    }
    openKey = null;
    $("dlgUnit").close();
  }

  $("duOk").addEventListener("click", ok);
  $("duFarbe").addEventListener("input", () => ($("duFarbeAuto").checked = false));
  // The close event comes a task later, maybe after the dialog was opened
  // again for another item, which must keep its item.
  $("dlgUnit").addEventListener("close", () => {
    if ($("dlgUnit").open) return;
    openKey = null;
    release();
  });
  return { open };
}

/**
 * A double click on a unit or a territory of the map opens its dialog.
 * The two clicks before it have toggled the unit's selection twice, so the
 * selection stays as it was. While sites are being placed a double click
 * places sites and opens nothing.
 * @param {SVGSVGElement} svg the map
 * @param {object} how
 * @param {(path: Element) => boolean} how.isUnit whether a path is a drawn unit or territory
 * @param {() => string} how.tool the current tool
 * @param {(key: string) => void} how.open opens the dialog for a unit key
 */
export function openUnitOnDoubleClick(svg, { isUnit, tool, open }) {
  // Bubbling phase on the map, like the engine's click: capture listeners
  // of other scripts may stop it first.
  svg.addEventListener("dblclick", (e) => {
    if (tool() === "standort") return;
    const path = e.target.closest?.("path[data-k]");
    if (!path || !isUnit(path)) return;
    e.preventDefault();
    open(path.getAttribute("data-k"));
  });
}
