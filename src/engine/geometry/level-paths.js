// Path data of outlines per detail level, made once per owner and level:
// what every outline writer (render/detail-levels.js, start-outlines.js)
// builds on its own `write(sink, members, from, to, level)`.
import { createPathSink } from "../render/path-sink.js";

/** `(owner, level, make)`: make()'s value for an owner object and a level, made once. */
export function createLevelCache() {
  const of = new WeakMap();
  return (owner, level, make) => {
    let levels = of.get(owner);
    if (!levels) of.set(owner, (levels = new Map()));
    if (!levels.has(level)) levels.set(level, make());
    return levels.get(level);
  };
}

/** The path data of every unit of base map `b` at a level, in one buffer cut per unit. */
export function basePathsBy(write, b, level) {
  const sink = createPathSink();
  const ends = new Int32Array(b.count);
  for (let g = 0; g < b.count; g++) {
    write(sink, b.members, b.memberStart[g], b.memberStart[g + 1], level);
    ends[g] = sink.length;
  }
  // Path data is ASCII: the sink's byte positions are text positions.
  const data = sink.join();
  return Array.from(ends, (end, g) => data.slice(g ? ends[g - 1] : 0, end));
}

/** One outline as its own text. */
export function outlineTextBy(write, members, level) {
  const sink = createPathSink(1 << 12);
  write(sink, members, 0, members.length, level);
  return sink.join();
}
