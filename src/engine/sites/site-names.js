// How a site is named in the lists, the tooltip and on the map: its own
// name, else the place of its postal code, else its number.
import { plzDisplay } from "../state/keys.js";
import { formatNumber } from "../io/numbers.js";
import { siteKey } from "./site-geometry.js";

/** @param {{geo: object, lookup: {placeName: (key: string) => string}}} engine */
export function siteNaming(engine) {
  const placeOf = (site) => {
    const key = siteKey(site.plz, engine.geo);
    return key ? engine.lookup.placeName(key) : "";
  };
  const label = (site) => site.name.trim() || placeOf(site);
  const name = (site) => label(site) || `Standort ${site.id}`;
  const plzShown = (site) => {
    const key = siteKey(site.plz, engine.geo);
    return key ? plzDisplay(key) : site.plz;
  };
  return {
    label,
    name,
    plzShown,
    tip(site, group) {
      const parts = [name(site), group.name, plzShown(site)];
      if (site.radius) parts.push(`Umkreis ${formatNumber(site.radius)} km`);
      return parts.filter(Boolean).join(" · ");
    },
  };
}
