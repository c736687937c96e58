// Steps run inside the built page by the page benchmarks (each passed to
// page.evaluate whole, so each stands on its own).

/** Switches the base map; the engine's own time and the time to the first frame after. */
export async function SWITCH(basis) {
  const sel = document.getElementById("selBasis");
  const t = performance.now();
  sel.value = basis;
  sel.dispatchEvent(new Event("change", { bubbles: true }));
  const sync = performance.now() - t;
  await new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0)));
  return { sync, drawn: performance.now() - t };
}

/**
 * A pan drag with one pointer move per frame: the intervals between the
 * frames. The first move starts the drag (it passes the click's slack); its
 * frame is returned apart, as `first`; `release` is the time from the
 * release to the frame after it, where the drawing comes back.
 */
export async function PAGE_PAN() {
  const frame = () => new Promise((r) => requestAnimationFrame(r));
  const svg = document.getElementById("map");
  const r = svg.getBoundingClientRect();
  const at = (type, x, buttons) =>
    svg.dispatchEvent(new PointerEvent(type, { bubbles: true, pointerId: 1, isPrimary: true, clientX: r.left + x, clientY: r.top + 200, button: 0, buttons }));
  at("pointerdown", 200, 1);
  const gaps = [];
  let last = await frame();
  for (let i = 1; i <= 40; i++) {
    at("pointermove", 200 + 5 * i, 1);
    const now = await frame();
    gaps.push(now - last);
    last = now;
  }
  const t = performance.now();
  at("pointerup", 400, 0);
  await frame();
  return { first: gaps[0], gaps: gaps.slice(1), release: performance.now() - t };
}
