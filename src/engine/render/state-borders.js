// The borders of states and cantons as one path, dissolved from the
// postal-code units of the countries shown; kept per set of countries.
import { COUNTRIES } from "../state/geodata.js";
import { buildBaseMap } from "../state/basemaps.js";
import { createPathSink } from "./path-sink.js";

export function createStateBorders({ geo, edgeIndex, dissolver, group }) {
  const markupOf = new Map();
  return {
    /** Draws the borders of the countries switched on in `on`. */
    draw(on) {
      const id = COUNTRIES.filter((c) => on[c]).join("");
      let markup = markupOf.get(id);
      if (markup === undefined) {
        const states = buildBaseMap(geo, "bl", on, null);
        const sink = createPathSink();
        sink.push('<path d="');
        for (let g = 0; g < states.count; g++) {
          dissolver.dissolve(states.members, states.memberStart[g], states.memberStart[g + 1], (ids, s, e) =>
            sink.ringVertices(ids, s, e, edgeIndex.vx, edgeIndex.vy),
          );
        }
        sink.push('"/>');
        markup = sink.join();
        markupOf.set(id, markup);
      }
      group.innerHTML = markup;
    },
    show(on) {
      group.style.display = on ? "" : "none";
    },
  };
}
