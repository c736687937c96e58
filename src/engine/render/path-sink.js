// Path data is built by a streaming sink: tokens (texts, whole numbers,
// rings) are pushed into one growing byte buffer and turned into one text at
// the end, so a base map of thousands of units becomes one markup text
// without a string per number on the way.

const SPACE = 32, MINUS = 45, ZERO = 48, M = 77, L = 108, Z = 122;
// Most numbers are the small steps between neighbouring points: their
// digits come from a table.
const TENS = new Uint8Array(100).map((_, n) => ZERO + ((n / 10) | 0));
const ONES = new Uint8Array(100).map((_, n) => ZERO + (n % 10));

// Writes n at b[at...] and gives the position after it. The hot loops keep
// buffer and position in locals and pass them through here.
function writeInt(b, at, n) {
  if (n < 0) {
    b[at++] = MINUS;
    n = -n;
  }
  if (n < 100) {
    if (n >= 10) b[at++] = TENS[n];
    b[at++] = ONES[n];
    return at;
  }
  const from = at;
  while (n > 0) {
    const q = (n / 10) | 0;
    b[at++] = ZERO + (n - q * 10);
    n = q;
  }
  for (let i = from, j = at - 1; i < j; i++, j--) {
    const t = b[i];
    b[i] = b[j];
    b[j] = t;
  }
  return at;
}

export function createPathSink(initial = 1 << 16) {
  let buf = new Uint8Array(initial);
  let len = 0;
  let encoder = null;

  function ensure(n) {
    if (len + n <= buf.length) return;
    let cap = buf.length * 2;
    while (cap < len + n) cap *= 2;
    const next = new Uint8Array(cap);
    next.set(buf.subarray(0, len));
    buf = next;
  }

  // Relative steps after the first point keep the text short: stored
  // differences are mostly one or two digits. A number that follows another
  // needs a blank unless its minus sign separates them ("3-4" is 3 and -4).
  // Points come from a flat array (x at 2q, y at 2q + 1) or, with `ids`,
  // as vertex numbers into vx and vy.
  function steps(coords, ids, vx, vy, from, to, close) {
    ensure(24 * (to - from) + 32);
    const b = buf;
    let at = len;
    let px = ids ? vx[ids[from]] : coords[2 * from];
    let py = ids ? vy[ids[from]] : coords[2 * from + 1];
    b[at++] = M;
    at = writeInt(b, at, px);
    if (py >= 0) b[at++] = SPACE;
    at = writeInt(b, at, py);
    if (to - from > 1) b[at++] = L;
    for (let q = from + 1; q < to; q++) {
      const x = ids ? vx[ids[q]] : coords[2 * q];
      const y = ids ? vy[ids[q]] : coords[2 * q + 1];
      const dx = x - px, dy = y - py;
      if (q > from + 1 && dx >= 0) b[at++] = SPACE;
      at = writeInt(b, at, dx);
      if (dy >= 0) b[at++] = SPACE;
      at = writeInt(b, at, dy);
      px = x;
      py = y;
    }
    if (close) b[at++] = Z;
    len = at;
  }

  return {
    /** Any text; markup around the path data. */
    push(text) {
      const s = String(text);
      ensure(3 * s.length);
      for (let i = 0; i < s.length; i++) {
        const c = s.charCodeAt(i);
        if (c >= 128) {
          encoder ??= new TextEncoder();
          len += encoder.encodeInto(s.slice(i), buf.subarray(len)).written;
          return;
        }
        buf[len++] = c;
      }
    },
    /** A closed ring: points from..to of a flat [x0, y0, x1, y1, ...] array. */
    ringFlat(coords, from, to) {
      steps(coords, null, null, null, from, to, true);
    },
    /** A closed ring given as vertex numbers ids[from..to) into vx, vy. */
    ringVertices(ids, from, to, vx, vy) {
      steps(null, ids, vx, vy, from, to, true);
    },
    /** An open line (background layers). */
    lineFlat(coords, from, to) {
      steps(coords, null, null, null, from, to, false);
    },
    /** Bytes written so far: where the next token starts. */
    get length() {
      return len;
    },
    join() {
      return new TextDecoder().decode(buf.subarray(0, len));
    },
  };
}

const ESC = { "&": "&amp;", "<": "&lt;", ">": "&gt;", '"': "&quot;" };
/** Text safe inside a double-quoted attribute or element content. */
export const escapeMarkup = (s) => String(s).replace(/[&<>"]/g, (c) => ESC[c]);
