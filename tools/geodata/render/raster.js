// A small RGBA raster with the three operations a map render needs: filling
// rings with the even-odd rule (as the map fills units and lakes), stroking
// lines, and halving the size for smooth edges (renders are drawn at twice
// the size and shrunk). Coordinates are pixels, floats, y down; pixel (i, j)
// covers [i, i + 1) x [j, j + 1) and is sampled at its centre.

export class Raster {
  constructor(width, height, background = [255, 255, 255, 255]) {
    this.width = width;
    this.height = height;
    this.data = new Uint8ClampedArray(width * height * 4);
    for (let i = 0; i < this.data.length; i += 4) this.data.set(background, i);
  }

  blend(x, y, [r, g, b, a]) {
    if (x < 0 || y < 0 || x >= this.width || y >= this.height) return;
    const i = (y * this.width + x) * 4;
    const d = this.data;
    const t = a / 255;
    d[i] += (r - d[i]) * t;
    d[i + 1] += (g - d[i + 1]) * t;
    d[i + 2] += (b - d[i + 2]) * t;
    d[i + 3] = 255;
  }

  get(x, y) {
    const i = (y * this.width + x) * 4;
    return [...this.data.subarray(i, i + 4)];
  }

  // rings: flat arrays [x0, y0, x1, y1, ...], each implicitly closed; all
  // rings together form one shape.
  fillEvenOdd(rings, color) {
    const edges = [];
    let top = Infinity;
    let bottom = -Infinity;
    for (const ring of rings) {
      const n = ring.length;
      for (let i = 0; i < n; i += 2) {
        const j = (i + 2) % n;
        const y0 = ring[i + 1];
        const y1 = ring[j + 1];
        if (y0 === y1) continue;
        edges.push(ring[i], y0, ring[j], y1);
        top = Math.min(top, y0, y1);
        bottom = Math.max(bottom, y0, y1);
      }
    }
    const first = Math.max(0, Math.ceil(top - 0.5));
    const last = Math.min(this.height - 1, Math.floor(bottom - 0.5));
    const xs = [];
    for (let row = first; row <= last; row++) {
      const yc = row + 0.5;
      xs.length = 0;
      for (let e = 0; e < edges.length; e += 4) {
        const y0 = edges[e + 1];
        const y1 = edges[e + 3];
        if (y0 <= yc !== y1 <= yc) {
          const x0 = edges[e];
          xs.push(x0 + ((yc - y0) * (edges[e + 2] - x0)) / (y1 - y0));
        }
      }
      xs.sort((a, b) => a - b);
      for (let k = 0; k + 1 < xs.length; k += 2) {
        const from = Math.max(0, Math.ceil(xs[k] - 0.5));
        const to = Math.min(this.width - 1, Math.floor(xs[k + 1] - 0.5));
        for (let x = from; x <= to; x++) this.blend(x, row, color);
      }
    }
  }

  // A line of about `width` pixels: squares stamped along it, each pixel
  // once per segment so that translucent lines stay even.
  strokeSegment(x0, y0, x1, y1, color, width = 1) {
    const steps = Math.max(1, Math.ceil(Math.max(Math.abs(x1 - x0), Math.abs(y1 - y0))));
    if (width <= 1) {
      let last = -1;
      for (let s = 0; s <= steps; s++) {
        const px = Math.round(x0 + ((x1 - x0) * s) / steps);
        const py = Math.round(y0 + ((y1 - y0) * s) / steps);
        const k = py * this.width + px;
        if (k !== last) this.blend(px, py, color);
        last = k;
      }
      return;
    }
    const half = (width - 1) / 2;
    const done = new Set();
    for (let s = 0; s <= steps; s++) {
      const x = x0 + ((x1 - x0) * s) / steps;
      const y = y0 + ((y1 - y0) * s) / steps;
      for (let px = Math.round(x - half); px <= Math.round(x + half); px++) {
        for (let py = Math.round(y - half); py <= Math.round(y + half); py++) {
          const k = py * this.width + px;
          if (done.has(k)) continue;
          done.add(k);
          this.blend(px, py, color);
        }
      }
    }
  }

  strokePath(flat, color, width = 1, closed = false) {
    const n = flat.length;
    for (let i = 0; i + 2 < n; i += 2) this.strokeSegment(flat[i], flat[i + 1], flat[i + 2], flat[i + 3], color, width);
    if (closed && n >= 4) this.strokeSegment(flat[n - 2], flat[n - 1], flat[0], flat[1], color, width);
  }

  // Averages 2 x 2 blocks.
  halved() {
    const out = new Raster(Math.floor(this.width / 2), Math.floor(this.height / 2));
    const s = this.data;
    const w = this.width;
    for (let y = 0; y < out.height; y++) {
      for (let x = 0; x < out.width; x++) {
        const a = ((2 * y) * w + 2 * x) * 4;
        const b = a + w * 4;
        const o = (y * out.width + x) * 4;
        for (let c = 0; c < 4; c++) out.data[o + c] = (s[a + c] + s[a + 4 + c] + s[b + c] + s[b + 4 + c] + 2) >> 2;
      }
    }
    return out;
  }
}
