// Which way a drag takes the map's groups out of painting while the gesture
// picture stands in, learnt from the drags themselves. A transform without
// an inverse costs next to nothing to set, so every drag starts with it and
// its first frame moves at once; where frames under it still walk the paths
// (chromium: some 30 ms at 13,599 paths, against 17 with the paths hidden),
// hiding the paths by display after that first frame pays for its one slow
// frame; where it does not (WebKitGTK: both 28 ms, and hiding costs 200 ms
// or more), drags keep the transform. One drag tries each way; later drags
// take the faster one and keep measuring it.

// Frames a drag must show before its figure counts.
const MIN_FRAMES = 5;
// Hiding must save this share of a frame to be worth its slow frame.
const HIDE_GAIN = 0.8;

const median = (xs) => [...xs].sort((a, b) => a - b)[xs.length >> 1];

export function createDragWay() {
  const seen = { transform: null, display: null }; // median frame gap, ms
  return {
    /** "transform" or "display": how the next drag leaves its first frame. */
    next() {
      if (seen.transform === null) return "transform";
      if (seen.display === null) return "display";
      return seen.display < seen.transform * HIDE_GAIN ? "display" : "transform";
    },
    /** The gaps between the frames a drag showed once its way was in place. */
    record(way, gaps) {
      if (gaps.length >= MIN_FRAMES) seen[way] = median(gaps);
    },
  };
}
