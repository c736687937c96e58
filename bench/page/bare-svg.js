// The floor under the page's drawing: the unit paths of a base map copied
// into a bare page (one svg, one group, no scripts, no other styles), then
// moved through the viewBox alone, as a pan does, zoomed in steps, and drawn
// anew, as a base-map switch does. What this costs in headless chromium is
// style, layout, paint and raster of that many paths.

export const median = (a) => [...a].sort((x, y) => x - y)[Math.floor(a.length / 2)];
export const fmt = (a) => `median ${median(a).toFixed(0)} ms (min ${Math.min(...a).toFixed(0)}, max ${Math.max(...a).toFixed(0)})`;

// In the bare page: insert the paths (timed to the next frame), then 15 pan
// frames, then `zoomSteps` steps of 1.6 about the centre, each timed to the
// second frame after the viewBox changed.
export async function BARE_SVG({ markup, box, pathStyle = "", screenWidth = false, zoomSteps = 0 }) {
  const frame = () => new Promise((r) => requestAnimationFrame(r));
  document.body.innerHTML = "";
  document.body.style.margin = "0";
  const style = document.createElement("style");
  style.textContent = `svg{display:block;width:100vw;height:100vh;background:#10171f}g{fill:#2b3e55;stroke:#fff;stroke-opacity:.9;stroke-linejoin:round}path{${pathStyle}}`;
  document.head.replaceChildren(style);
  const svg = document.createElementNS("http://www.w3.org/2000/svg", "svg");
  svg.setAttribute("viewBox", box.join(" "));
  document.body.append(svg);
  await frame();
  const t = performance.now();
  const g = document.createElementNS("http://www.w3.org/2000/svg", "g");
  g.setAttribute("fill-rule", "evenodd");
  g.setAttribute("stroke-width", String(screenWidth ? 0.8 : (0.8 * box[2]) / innerWidth));
  g.innerHTML = markup;
  svg.append(g);
  await new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0)));
  const insert = performance.now() - t;
  const gaps = [];
  let last = await frame();
  for (let i = 1; i <= 15; i++) {
    svg.setAttribute("viewBox", [box[0] - i * 40 * (box[2] / innerWidth), box[1], box[2], box[3]].join(" "));
    const now = await frame();
    gaps.push(now - last);
    last = now;
  }
  const zoom = [];
  let [x, y, w, h] = box;
  for (let i = 0; i < zoomSteps; i++) {
    await frame();
    const f = i % 2 ? 1.6 : 1 / 1.6;
    const t0 = performance.now();
    [x, y, w, h] = [x + (w * (1 - f)) / 2, y + (h * (1 - f)) / 2, w * f, h * f];
    svg.setAttribute("viewBox", [x, y, w, h].join(" "));
    if (!screenWidth) g.setAttribute("stroke-width", String((0.8 * w) / innerWidth));
    await frame();
    await frame();
    zoom.push(performance.now() - t0);
  }
  return { insert, pan: gaps.slice(1), zoom };
}
