// The peer for the page's figures: Leaflet's canvas renderer drawing the
// same unit polygons in a bare page of the map's size. Leaflet pans a
// ready canvas during a drag and draws anew when the drag ends. Used by the
// benchmarks only; the page never loads it.
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";

const require = createRequire(import.meta.url);
const dist = (name) => readFileSync(require.resolve(`leaflet/dist/${name}`), "utf8");

/** A page of Leaflet alone, served at `url` in a fresh page of the browser. */
export async function openPeerPage(browser, { width, height }) {
  const page = await browser.newPage({ viewport: { width, height } });
  const html =
    `<!doctype html><meta charset="utf-8"><style>${dist("leaflet.css")}html,body{margin:0}#m{width:${width}px;height:${height}px;background:#10171f}</style>` +
    `<div id="m"></div><script>${dist("leaflet.js")}</script>`;
  await page.route("http://peer.invalid/", (route) => route.fulfill({ contentType: "text/html", body: html }));
  await page.goto("http://peer.invalid/");
  return page;
}

// In the page: the unit paths' data ("M x y l dx dy ... z") as rings of
// [lat, lng] in Leaflet's flat coordinate system (lat = -y), then a map
// fitted to the box. Returns the time from adding the polygons to the
// frame after the canvas drew them.
export async function PEER_DRAW({ ds, box }) {
  const frame = () => new Promise((r) => requestAnimationFrame(r));
  const polys = ds.map((d) => {
    const rings = [];
    let ring = null, x = 0, y = 0;
    const t = d.match(/[MlLz]|-?\d+(?:\.\d+)?/g);
    for (let i = 0; i < t.length; ) {
      const c = t[i];
      if (c === "M") {
        x = Number(t[i + 1]);
        y = Number(t[i + 2]);
        ring = [[-y, x]];
        rings.push(ring);
        i += 3;
      } else if (c === "l" || c === "L") {
        i++;
        while (i < t.length && !/^[MlLz]$/.test(t[i])) {
          x = c === "l" ? x + Number(t[i]) : Number(t[i]);
          y = c === "l" ? y + Number(t[i + 1]) : Number(t[i + 1]);
          ring.push([-y, x]);
          i += 2;
        }
      } else i++;
    }
    return rings;
  });
  const L = window.L;
  const map = L.map("m", { crs: L.CRS.Simple, minZoom: -12, maxZoom: 4, zoomSnap: 0, zoomDelta: Math.log2(1.6), preferCanvas: true });
  window.peerMap = map;
  const bounds = (b) => L.latLngBounds([-(b[1] + b[3]), b[0]], [-b[1], b[0] + b[2]]);
  map.fitBounds(bounds(box), { animate: false, padding: [0, 0] });
  window.peerFit = (b) => map.fitBounds(bounds(b), { animate: false, padding: [0, 0] });
  const renderer = L.canvas({ padding: 0.1 });
  await frame();
  const t = performance.now();
  const style = { renderer, fillColor: "#2b3e55", fillOpacity: 1, color: "#fff", opacity: 0.9, weight: 0.8, fillRule: "evenodd", smoothFactor: 1 };
  const group = L.layerGroup(polys.map((rings) => L.polygon(rings, style)));
  group.addTo(map);
  await new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0)));
  return performance.now() - t;
}

// In the page: a drag with one mouse move per frame (as a user's drag
// reaches Leaflet), the intervals between frames (the first apart) and
// the release to the frame after it; then zoom steps of 1.6
// from a settled view, each timed to the second frame after the call.
export async function PEER_STEPS() {
  const frame = () => new Promise((r) => requestAnimationFrame(r));
  const map = window.peerMap;
  const el = document.getElementById("m");
  const r = el.getBoundingClientRect();
  const mouse = (target, type, x, buttons) =>
    target.dispatchEvent(new MouseEvent(type, { bubbles: true, cancelable: true, clientX: r.left + x, clientY: r.top + 200, button: 0, buttons, view: window }));
  const settle = () => new Promise((done) => setTimeout(() => requestAnimationFrame(() => done()), 350));
  await settle();
  mouse(el, "mousedown", 200, 1);
  const gaps = [];
  let last = await frame();
  for (let i = 1; i <= 40; i++) {
    mouse(document, "mousemove", 200 + 5 * i, 1);
    const now = await frame();
    gaps.push(now - last);
    last = now;
  }
  const released = performance.now();
  mouse(document, "mouseup", 400, 0);
  await frame();
  const release = performance.now() - released;
  const zoom = [];
  for (let i = 0; i < 4; i++) {
    await settle();
    const t = performance.now();
    if (i % 2) map.zoomOut();
    else map.zoomIn();
    await frame();
    await frame();
    zoom.push(performance.now() - t);
  }
  return { first: gaps[0], gaps: gaps.slice(1), release, zoom };
}
