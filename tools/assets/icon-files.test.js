import { test } from "node:test";
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { deflateSync } from "node:zlib";
import { buildIco, decodePng, pngHeader, readIco } from "./icon-files.js";
import { ICO_SIZES } from "./build-icons.js";
import { WINDOW_ICON_SIZE, windowIconPixels } from "./build-window-icon.js";

const iconsDir = join(dirname(fileURLToPath(import.meta.url)), "../../native/icons");

function crc32(buf) {
  let c = ~0;
  for (const b of buf) {
    c ^= b;
    for (let k = 0; k < 8; k++) c = c & 1 ? (c >>> 1) ^ 0xedb88320 : c >>> 1;
  }
  return ~c >>> 0;
}

function chunk(type, data) {
  const len = Buffer.alloc(4);
  len.writeUInt32BE(data.length);
  const body = Buffer.concat([Buffer.from(type, "latin1"), data]);
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(body));
  return Buffer.concat([len, body, crc]);
}

// An RGBA PNG whose row y is written with filter `filters[y]`, encoded here
// the way the format defines each filter.
function encodePng(width, height, rgba, filters) {
  const stride = width * 4;
  const rows = [];
  for (let y = 0; y < height; y++) {
    const f = filters[y % filters.length];
    const row = rgba.subarray(y * stride, (y + 1) * stride);
    const up = y ? rgba.subarray((y - 1) * stride, y * stride) : Buffer.alloc(stride);
    const out = Buffer.alloc(stride + 1);
    out[0] = f;
    for (let x = 0; x < stride; x++) {
      const a = x >= 4 ? row[x - 4] : 0, b = up[x], c = x >= 4 ? up[x - 4] : 0;
      const p = a + b - c;
      const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const paeth = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      const pred = [0, a, b, (a + b) >> 1, paeth][f];
      out[x + 1] = (row[x] - pred) & 0xff;
    }
    rows.push(out);
  }
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(width, 0);
  ihdr.writeUInt32BE(height, 4);
  ihdr[8] = 8;
  ihdr[9] = 6;
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk("IHDR", ihdr),
    chunk("IDAT", deflateSync(Buffer.concat(rows))),
    chunk("IEND", Buffer.alloc(0)),
  ]);
}

test("PNG decoding undoes every row filter", () => {
  const w = 5, h = 10;
  const rgba = Buffer.from(Array.from({ length: w * h * 4 }, (_, i) => (i * 97 + (i >> 3) * 13) & 255));
  for (const filters of [[0], [1], [2], [3], [4], [0, 1, 2, 3, 4]]) {
    const got = decodePng(encodePng(w, h, rgba, filters));
    assert.equal(got.width, w);
    assert.equal(got.height, h);
    assert.deepEqual(got.rgba, rgba, `filters ${filters}`);
  }
});

test("PNG decoding refuses what it cannot read", () => {
  assert.throws(() => decodePng(Buffer.from("GIF89a")), /not a PNG/);
  const png = encodePng(1, 1, Buffer.from([1, 2, 3, 4]), [0]);
  const rgb = Buffer.from(png);
  rgb[8 + 8 + 9] = 2; // colour type of IHDR: RGB
  assert.throws(() => decodePng(rgb), /not 8-bit RGBA/);
  // Rows missing from the image data: an IHDR of 2 by 2 over 1-by-1 data.
  const short = encodePng(2, 2, Buffer.alloc(16, 9), [0]);
  const idat = short.indexOf("IDAT");
  const cut = Buffer.concat([
    short.subarray(0, idat - 4),
    chunk("IDAT", deflateSync(Buffer.from([0, 9, 9, 9, 9, 9, 9, 9, 9]))),
    chunk("IEND", Buffer.alloc(0)),
  ]);
  assert.throws(() => decodePng(cut), /image data holds 9 bytes, 18 expected/);
});

test("ICO files keep their PNG images and order", () => {
  const pngs = [3, 1, 256].map((s) => encodePng(s, s, Buffer.alloc(s * s * 4, s & 255), [0]));
  const images = readIco(buildIco(pngs));
  assert.deepEqual(images.map((i) => i.width), [3, 1, 256]);
  images.forEach((img, i) => {
    assert.equal(img.bitCount, 32);
    assert.deepEqual(img.data, pngs[i]);
  });
});

test("the committed icon files: six RGBA images in the fixed order, and two PNGs", () => {
  const images = readIco(readFileSync(join(iconsDir, "icon.ico")));
  assert.deepEqual(images.map((i) => i.width), [32, 16, 24, 48, 64, 256]);
  assert.deepEqual(ICO_SIZES, [32, 16, 24, 48, 64, 256]);
  for (const img of images) {
    const h = pngHeader(img.data);
    assert.deepEqual([h.width, h.height, h.bitDepth, h.colorType], [img.width, img.height, 8, 6]);
    assert.equal(img.height, img.width);
  }
  const big = pngHeader(readFileSync(join(iconsDir, "128x128.png")));
  assert.deepEqual([big.width, big.height, big.colorType], [128, 128, 6]);
  const icon = pngHeader(readFileSync(join(iconsDir, "icon.png")));
  assert.equal(icon.width, icon.height);
  assert.ok(icon.width >= 256);
});

test("the window icon is the icon file's 32-pixel image as 4,096 bytes", () => {
  const ico = readFileSync(join(iconsDir, "icon.ico"));
  const px = windowIconPixels(ico);
  assert.equal(WINDOW_ICON_SIZE, 32);
  assert.deepEqual([px.width, px.height, px.rgba.length], [32, 32, 4096]);
  assert.deepEqual(px.rgba, decodePng(readIco(ico)[0].data).rgba);
  // Rounded corners: the top-left pixel is transparent, the centre opaque.
  assert.equal(px.rgba[3], 0);
  assert.equal(px.rgba[(16 * 32 + 16) * 4 + 3], 255);
});
