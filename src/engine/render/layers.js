// Background layers of the geodata: water areas (filled even-odd over all
// rings together), rivers and roads (stroked lines) and city names. Each
// layer's path data is built the first time it is switched on and kept;
// switching only shows or hides its group.
import { decodeLayer } from "../state/geodata.js";
import { createPathSink, escapeMarkup } from "./path-sink.js";
import { SVG_NS } from "../../common/dom.js";

export function createLayers(raw, groups) {
  const built = {};

  function linesMarkup(strings, closed) {
    const layer = decodeLayer(strings);
    const sink = createPathSink();
    sink.push('<path d="');
    for (let i = 0; i < layer.count; i++) {
      if (closed) sink.ringFlat(layer.coords, layer.start[i], layer.start[i + 1]);
      else sink.lineFlat(layer.coords, layer.start[i], layer.start[i + 1]);
    }
    sink.push('"/>');
    return sink.join();
  }

  function ensure(name) {
    if (built[name]) return;
    built[name] = true;
    const g = groups[name];
    if (name === "aqua") g.innerHTML = linesMarkup(raw.aqua, true);
    else g.innerHTML = linesMarkup(raw[name], false);
  }

  return {
    show(name, on) {
      if (on) ensure(name);
      groups[name].style.display = on ? "" : "none";
    },
    setRoadWidth(w) {
      groups.roadsP.setAttribute("stroke-width", String(w * 1.4));
      groups.roadsS.setAttribute("stroke-width", String(w));
    },
    /**
     * City names: the first n rows of the list (largest first). Sizes are
     * in em of the group's font size, which `scaleCities` keeps at a fixed
     * size on the screen; the names and points themselves stay put.
     */
    showCities(on, n) {
      const g = groups.cities;
      g.style.display = on ? "" : "none";
      if (!on) return;
      const sink = createPathSink();
      for (const [name, x, y] of raw.cities.slice(0, n)) {
        sink.push(`<circle cx="${x}" cy="${y}" r="0.2em"/>`);
        sink.push(`<text x="${x}" y="${y}" dx="0.35em" dy="0.35em">${escapeMarkup(name)}</text>`);
      }
      g.innerHTML = sink.join();
    },
    /** Font size of the city names for a view of `unitsPerPx` map units a pixel. */
    scaleCities(unitsPerPx) {
      const g = groups.cities;
      if (g.style.display === "none") return;
      g.setAttribute("font-size", (11 * unitsPerPx).toFixed(2));
      g.setAttribute("stroke-width", (2.5 * unitsPerPx).toFixed(2));
    },
  };
}

export function createGroup(parent, cls) {
  const g = document.createElementNS(SVG_NS, "g");
  g.setAttribute("class", cls);
  parent.appendChild(g);
  return g;
}
