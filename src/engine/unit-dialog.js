// The dialog `dlgUnit` for one base-map unit or one territory: name, value
// (decimal comma allowed), description and colour. A territory always keeps
// a colour of its own (it is what shows the territory), so "neutral" is
// off for it; a unit's name comes from the geodata and is shown, not edited.
import { parseValue, formatNumber } from "./io/numbers.js";
import { normaliseColour } from "./state/colours.js";

const $ = (id) => document.getElementById(id);

/**
 * @param {object} api
 * @param {(key: string) => ({title: string, name: string, nameEditable: boolean,
 *   wert: number|null, beschreibung: string, farbe: string, neutralAllowed: boolean,
 *   info: string} | null)} api.describe what the dialog shows for a key
 * @param {(key: string, fields: {name: string, wert: number|null,
 *   beschreibung: string, farbe: string}) => void} api.apply
 * @param {(message: string, isError?: boolean) => void} api.report
 */
export function createUnitDialog({ describe, apply, report }) {
  let openKey = null;

  function open(key) {
    const item = describe(String(key ?? ""));
    if (!item) {
      report("Diese Fläche ist nicht auf der Karte.", true);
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
    const dlg = $("dlgUnit");
    if (!dlg.open) dlg.showModal();
  }

  function ok() {
    // "Übernehmen" of a closed dialog (a script's click) applies nothing.
    if (openKey === null || !$("dlgUnit").open) return;
    const wert = parseValue($("duWert").value);
    if (wert === undefined) {
      report("Der Wert ist keine Zahl (Beispiel: 12345,67).", true);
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
      report(e?.message || String(e), true);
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
    if (!$("dlgUnit").open) openKey = null;
  });
  return { open };
}
