// Path data is built by a streaming sink: tokens (texts, whole numbers,
// rings) are pushed into one growing byte buffer and turned into one text at
// the end, so a base map of thousands of units becomes one markup text,
// parsed in one go, without a string per number on the way.

const SPACE = 32, MINUS = 45, ZERO = 48, M = 77, L = 108, Z = 122;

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

  function int(n) {
    if (n < 0) {
      buf[len++] = MINUS;
      n = -n;
    }
    if (n < 10) {
      buf[len++] = ZERO + n;
      return;
    }
    // Digits from the back, then reversed in place.
    const from = len;
    while (n > 0) {
      const q = (n / 10) | 0;
      buf[len++] = ZERO + (n - q * 10);
      n = q;
    }
    for (let i = from, j = len - 1; i < j; i++, j--) {
      const t = buf[i];
      buf[i] = buf[j];
      buf[j] = t;
    }
  }

  // A number that follows another needs a blank unless its minus sign
  // separates them ("3-4" reads as 3 and -4).
  function next(n) {
    if (n >= 0) buf[len++] = SPACE;
    int(n);
  }

  // Relative steps after the first point keep the text short: stored
  // differences are mostly one or two digits.
  function steps(px, py, coordsX, from, to, read) {
    ensure(24 * (to - from) + 32);
    buf[len++] = M;
    int(px);
    next(py);
    if (to - from > 1) buf[len++] = L;
    let first = true;
    for (let q = from + 1; q < to; q++) {
      const x = read(coordsX, q, 0), y = read(coordsX, q, 1);
      if (first) int(x - px);
      else next(x - px);
      next(y - py);
      first = false;
      px = x;
      py = y;
    }
  }

  const flatRead = (c, q, axis) => c[2 * q + axis];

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
      steps(coords[2 * from], coords[2 * from + 1], coords, from, to, flatRead);
      buf[len++] = Z;
    },
    /** A closed ring given as vertex numbers ids[from..to) into vx, vy. */
    ringVertices(ids, from, to, vx, vy) {
      ensure(24 * (to - from) + 32);
      let px = vx[ids[from]], py = vy[ids[from]];
      buf[len++] = M;
      int(px);
      next(py);
      buf[len++] = L;
      int(vx[ids[from + 1]] - px);
      next(vy[ids[from + 1]] - py);
      px = vx[ids[from + 1]];
      py = vy[ids[from + 1]];
      for (let q = from + 2; q < to; q++) {
        const x = vx[ids[q]], y = vy[ids[q]];
        next(x - px);
        next(y - py);
        px = x;
        py = y;
      }
      buf[len++] = Z;
    },
    /** An open line (background layers). */
    lineFlat(coords, from, to) {
      steps(coords[2 * from], coords[2 * from + 1], coords, from, to, flatRead);
    },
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
