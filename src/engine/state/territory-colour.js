// The colour field of the next territory (`inpGebColor`). It offers the
// next colour of the palette, so that territories made one after another
// differ at a glance; a colour the user chose there (in the panel or in the
// shell's selection bar, which writes the field without an event) is kept
// for the next territory. "Chosen" means: the field no longer holds the
// colour it last offered.
import { PALETTE } from "./index.js";

/**
 * The palette colour for a new territory beside `gebiete`: the first
 * palette colour from the position `gebiete.length` on (going round) that
 * no territory has yet; when every one is taken, the one at that position.
 */
export function nextTerritoryColour(gebiete) {
  const used = new Set(gebiete.map((t) => String(t.farbe).toLowerCase()));
  const start = gebiete.length % PALETTE.length;
  for (let i = 0; i < PALETTE.length; i++) {
    const colour = PALETTE[(start + i) % PALETTE.length];
    if (!used.has(colour)) return colour;
  }
  return PALETTE[start];
}

/**
 * @param {HTMLInputElement} field the colour input
 * @returns {{take(gebiete): string, offer(gebiete): void}} take: the colour
 *   for the territory made now; offer: the field shows the next palette
 *   colour unless the user has chosen one since the last offer
 */
export function createColourOffer(field) {
  // The markup's own default counts as offered.
  let offered = field.value;
  const chosen = () => field.value.toLowerCase() !== offered.toLowerCase();
  function put(colour) {
    field.value = colour;
    offered = field.value;
  }
  return {
    take(gebiete) {
      return chosen() ? field.value : nextTerritoryColour(gebiete);
    },
    offer(gebiete, { fresh = false } = {}) {
      if (fresh || !chosen()) put(nextTerritoryColour(gebiete));
    },
  };
}
