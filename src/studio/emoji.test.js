import { test } from "node:test";
import assert from "node:assert/strict";
import { stripEmoji } from "./emoji.js";

test("emoji and their joiners go, plain symbols stay", () => {
  for (const [text, want] of [
    ["📍 Per Klick auf Karte platzieren", "Per Klick auf Karte platzieren"],
    ["📍 Pin", "Pin"],
    [" 🇩🇪 Deutschland", "Deutschland"],
    ["🖱️ Markieren", "Markieren"],
    ["✋ Bewegen", "Bewegen"],
    ["✏️ Bearbeiten", "Bearbeiten"],
    ["👩‍💻 Team", "Team"],
    ["▭ Rechteck", "▭ Rechteck"],
    ["✕", "✕"],
    ["● Kreis", "● Kreis"],
    ["★ Stern ✚ ■ ◆ ▲", "★ Stern ✚ ■ ◆ ▲"],
    // unchanged texts keep their blanks; a text of emoji alone keeps what is left
    ["  Alle", "  Alle"],
    [" 🎨 ", "  "],
    ["Werte 📋 & Gebiete", "Werte  & Gebiete"],
  ]) assert.equal(stripEmoji(text), want, JSON.stringify(text));
});
