import { test } from "node:test";
import assert from "node:assert/strict";
import { nextTerritoryColour, createColourOffer } from "./territory-colour.js";
import { PALETTE } from "./index.js";

const made = (...colours) => colours.map((farbe, i) => ({ id: i + 1, farbe }));

test("the next palette colour: by the number of territories, passing over colours in use", () => {
  for (const [gebiete, want, why] of [
    [[], PALETTE[0], "the first territory"],
    [made(PALETTE[0]), PALETTE[1], "the second"],
    [made(PALETTE[0], PALETTE[1]), PALETTE[2], "the third"],
    [made(PALETTE[0], PALETTE[2]), PALETTE[3], "one deleted: the colour at the count is in use, the next free one"],
    [made("#123456", "#abcdef"), PALETTE[2], "chosen colours leave the palette's order alone"],
    [made(PALETTE[2].toUpperCase(), "#000000"), PALETTE[3], "colours compare without case"],
    [made(...PALETTE), PALETTE[0], "every colour taken: the one at the count, going round"],
  ]) assert.equal(nextTerritoryColour(gebiete), want, why);
});

test("a colour chosen in the field is kept for one territory, then the palette goes on", () => {
  const field = { value: PALETTE[0] };
  const offer = createColourOffer(field);
  assert.equal(offer.take([]), PALETTE[0], "the markup's default is the offer");
  offer.offer(made(PALETTE[0]), { fresh: true });
  assert.equal(field.value, PALETTE[1], "the field shows the next territory's colour");

  field.value = "#aa3355"; // the user picks, in the panel or the selection bar
  offer.offer(made(PALETTE[0])); // a render in between keeps the choice
  assert.equal(field.value, "#aa3355");
  assert.equal(offer.take(made(PALETTE[0])), "#aa3355");
  offer.offer(made(PALETTE[0], "#aa3355"), { fresh: true });
  assert.equal(field.value, PALETTE[2], "after the creation the palette's turn again");
  assert.equal(offer.take(made(PALETTE[0], "#aa3355")), PALETTE[2]);

  // Picking the colour on offer is no choice that differs from it.
  field.value = PALETTE[2].toUpperCase();
  assert.equal(offer.take(made(PALETTE[0], "#aa3355")), PALETTE[2]);
});
