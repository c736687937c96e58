// Geometry strings come from the project's one codec, shared with the
// validator and the page's map engine, so writer and readers cannot drift.
export { encodeRing as encodePoints, decodePoints } from "../../src/geo/codec.js";
