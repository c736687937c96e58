// The notice texts of the sites: panel, dialogs and the readers of a site's
// fields.
import { fmtInt, countText as plural } from "../../common/numbers.js";

// ---- panel ---------------------------------------------------------------------
export const NO_GROUP_CHOSEN = "Zuerst eine Gruppe in der Liste anklicken.";
export const NO_SITE_CHOSEN = "Zuerst einen Standort in der Liste anklicken.";
export const NO_POSITION_GIVEN = "Bitte eine Postleitzahl oder Längen- und Breitengrad angeben.";
export const NO_SITE_POSITION = "Für diesen Standort ist keine Lage bekannt.";
export const NO_SITES = "Es gibt keine Standorte.";
// Added to the notice of a new site.
export const AT_COORDINATES = " (er steht an den Koordinaten)";
export const OFF_MAP = " – außerhalb des Kartengebiets";

export function siteAdded(name, group, extra = "") {
  const hidden = group.sichtbar ? "" : " – die Gruppe ist ausgeblendet";
  return `Standort „${name}“ in „${group.name}“ angelegt${extra}${hidden}.`;
}
export const groupAdded = (name) => `Gruppe „${name}“ angelegt – „Bearbeiten“ ändert Name, Symbol und Farbe.`;
export const groupDeleted = (name, n) => `Gruppe „${name}“ gelöscht${n ? ` (mit ${plural(n, "Standort", "Standorten")})` : ""}.`;
export const siteDeleted = (name) => `Standort „${name}“ gelöscht.`;
export const deleteAllSitesQuestion = (n) => `Alle ${plural(n, "Standort", "Standorte")} löschen? Die Gruppen bleiben erhalten.`;
export const sitesDeleted = (n) => `${plural(n, "Standort", "Standorte")} gelöscht.`;

// ---- dialogs ---------------------------------------------------------------------
export const SITE_GONE = "Diesen Standort gibt es nicht mehr.";
export const GROUP_GONE = "Diese Gruppe gibt es nicht mehr.";
export const SITE_CHANGED = "Standort geändert.";
export const GROUP_CHANGED = "Gruppe geändert.";

// ---- fields ----------------------------------------------------------------------
export const plzUnknown = (t) => `Die Postleitzahl „${t}“ gibt es in den Kartendaten nicht.`;
export const plzAmbiguous = (t) => `„${t}“ gibt es in Österreich und in der Schweiz – bitte „A-${t}“ oder „CH-${t}“ schreiben.`;
export const notAPlz = (t) => `„${t}“ ist keine Postleitzahl (Beispiele: 10115, A-1010, CH-8001).`;
export const LONGITUDE = "Der Längengrad";
export const LATITUDE = "Der Breitengrad";
export const degreesNotANumber = (what, t) => `${what} „${t}“ ist keine Zahl (Beispiel: 13,405).`;
export const degreesOutOfRange = (what, t, limit) => `${what} ${t} liegt außerhalb von ±${limit}°.`;
export const COORDINATES_TOGETHER = "Längen- und Breitengrad nur zusammen angeben.";
export const radiusInvalid = (t) => `Der Umkreis „${t}“ ist keine gültige Zahl in km (Beispiel: 25 oder 12,5).`;
export const radiusTooLarge = (t, max) => `Der Umkreis ${t} km ist größer als ${fmtInt.format(max)} km.`;

/** The count line of the site list, "n von m Standorten" while filtered. */
export const siteCountText = (shown, total, filtered) =>
  filtered ? `${fmtInt.format(shown)} von ${plural(total, "Standort", "Standorten")}` : plural(total, "Standort", "Standorte");
