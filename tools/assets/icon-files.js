// The two image containers the icons come in: PNG (decoded only as far as
// the icons need: 8-bit RGBA, not interlaced) and ICO holding PNG images.
import { inflateSync } from "node:zlib";

const PNG_MAGIC = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);

/** The PNG's chunks as [{type, data}]. */
function pngChunks(png) {
  if (!png.subarray(0, 8).equals(PNG_MAGIC)) throw new Error("not a PNG file");
  const chunks = [];
  for (let at = 8; at + 8 <= png.length; ) {
    const len = png.readUInt32BE(at);
    const type = png.toString("latin1", at + 4, at + 8);
    chunks.push({ type, data: png.subarray(at + 8, at + 8 + len) });
    at += 12 + len;
    if (type === "IEND") break;
  }
  return chunks;
}

/** Width, height, bit depth, colour type and interlace method of a PNG. */
export function pngHeader(png) {
  const ihdr = pngChunks(png).find((c) => c.type === "IHDR");
  if (!ihdr) throw new Error("PNG without IHDR");
  const d = ihdr.data;
  return { width: d.readUInt32BE(0), height: d.readUInt32BE(4), bitDepth: d[8], colorType: d[9], interlace: d[12] };
}

function paeth(a, b, c) {
  const p = a + b - c;
  const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

/** Pixels of an 8-bit RGBA PNG: {width, height, rgba} with rows top to bottom. */
export function decodePng(png) {
  const h = pngHeader(png);
  if (h.bitDepth !== 8 || h.colorType !== 6 || h.interlace !== 0) {
    throw new Error(`PNG is not 8-bit RGBA without interlacing (depth ${h.bitDepth}, type ${h.colorType})`);
  }
  const raw = inflateSync(Buffer.concat(pngChunks(png).filter((c) => c.type === "IDAT").map((c) => c.data)));
  const bpp = 4, stride = h.width * bpp;
  // Short image data would otherwise decode to silently black pixels.
  if (raw.length < (stride + 1) * h.height) {
    throw new Error(`PNG image data holds ${raw.length} bytes, ${(stride + 1) * h.height} expected`);
  }
  const out = Buffer.alloc(stride * h.height);
  for (let y = 0; y < h.height; y++) {
    const filter = raw[y * (stride + 1)];
    const src = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const row = out.subarray(y * stride, (y + 1) * stride);
    const up = y ? out.subarray((y - 1) * stride, y * stride) : Buffer.alloc(stride);
    for (let x = 0; x < stride; x++) {
      const a = x >= bpp ? row[x - bpp] : 0, b = up[x], c = x >= bpp ? up[x - bpp] : 0;
      const pred = [0, a, b, (a + b) >> 1, paeth(a, b, c)][filter];
      if (pred === undefined) throw new Error(`PNG row ${y} has unknown filter ${filter}`);
      row[x] = (src[x] + pred) & 0xff;
    }
  }
  return { width: h.width, height: h.height, rgba: out };
}

/** An ICO file holding the given PNG files, in the given order. */
export function buildIco(pngs) {
  const head = Buffer.alloc(6 + 16 * pngs.length);
  head.writeUInt16LE(0, 0);
  head.writeUInt16LE(1, 2); // 1: icon
  head.writeUInt16LE(pngs.length, 4);
  let offset = head.length;
  pngs.forEach((png, i) => {
    const { width, height } = pngHeader(png);
    const e = 6 + 16 * i;
    head[e] = width >= 256 ? 0 : width; // 0 stands for 256
    head[e + 1] = height >= 256 ? 0 : height;
    head[e + 2] = 0; // no palette
    head[e + 3] = 0;
    head.writeUInt16LE(1, e + 4); // planes
    head.writeUInt16LE(32, e + 6); // bits per pixel
    head.writeUInt32LE(png.length, e + 8);
    head.writeUInt32LE(offset, e + 12);
    offset += png.length;
  });
  return Buffer.concat([head, ...pngs]);
}

/** The images of an ICO file as [{width, height, bitCount, data}], in file order. */
export function readIco(ico) {
  if (ico.length < 6 || ico.readUInt16LE(0) !== 0 || ico.readUInt16LE(2) !== 1) throw new Error("not an ICO file");
  const count = ico.readUInt16LE(4);
  const images = [];
  for (let i = 0; i < count; i++) {
    const e = 6 + 16 * i;
    const size = ico.readUInt32LE(e + 8), offset = ico.readUInt32LE(e + 12);
    if (offset + size > ico.length) throw new Error(`ICO image ${i} runs past the end of the file`);
    images.push({
      width: ico[e] || 256,
      height: ico[e + 1] || 256,
      bitCount: ico.readUInt16LE(e + 6),
      data: ico.subarray(offset, offset + size),
    });
  }
  return images;
}
