// A 3 x 5 pixel font for postal codes on zoomed renders: digits and the
// three country letters are all a code label needs.

const GLYPHS = {
  0: ["###", "#.#", "#.#", "#.#", "###"],
  1: [".#.", "##.", ".#.", ".#.", "###"],
  2: ["###", "..#", "###", "#..", "###"],
  3: ["###", "..#", ".##", "..#", "###"],
  4: ["#.#", "#.#", "###", "..#", "..#"],
  5: ["###", "#..", "###", "..#", "###"],
  6: ["###", "#..", "###", "#.#", "###"],
  7: ["###", "..#", ".#.", ".#.", ".#."],
  8: ["###", "#.#", "###", "#.#", "###"],
  9: ["###", "#.#", "###", "..#", "###"],
  A: [".#.", "#.#", "###", "#.#", "#.#"],
  C: ["###", "#..", "#..", "#..", "###"],
  D: ["##.", "#.#", "#.#", "#.#", "##."],
};

export const textWidth = (text, scale) => (text.length * 4 - 1) * scale;

// Draws text centred on (cx, cy) with a light halo so it reads on any fill.
export function drawText(raster, text, cx, cy, scale, color = [20, 20, 20, 255], halo = [255, 255, 255, 170]) {
  const left = Math.round(cx - textWidth(text, scale) / 2);
  const top = Math.round(cy - (5 * scale) / 2);
  for (const pass of [halo, color]) {
    [...text].forEach((ch, n) => {
      const glyph = GLYPHS[ch];
      if (!glyph) return;
      for (let gy = 0; gy < 5; gy++) {
        for (let gx = 0; gx < 3; gx++) {
          if (glyph[gy][gx] !== "#") continue;
          const x = left + (n * 4 + gx) * scale;
          const y = top + gy * scale;
          const grow = pass === halo ? 1 : 0;
          for (let dy = -grow; dy < scale + grow; dy++) for (let dx = -grow; dx < scale + grow; dx++) raster.blend(x + dx, y + dy, pass);
        }
      }
    });
  }
}
