// Renders a geodata set to PNG files for looking at it:
//
//   node tools/geodata/render.js [FILE] [--out DIR]
//       writes DIR/render-all.png (the whole set, units filled by state) and
//       DIR/render-city.png (Berlin, every postal-code unit with its code)
//   node tools/geodata/render.js [FILE] [--out DIR] --region x0,y0,x1,y1 --name NAME
//       writes DIR/render-NAME.png of that box in map units
//   more: --width PIXELS, --colour state|unit, --labels, and instead of
//       --region: --state NAME (the box around that state's units, e.g.
//       "Wien") or --country D|A|C (the box around that country's units)
//
// FILE defaults to build/geodata/raw.json, DIR to the folder of FILE.

import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { encodePng } from "./render/png.js";
import { renderView, stateRegion, countryRegion } from "./render/view.js";

const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");

export function parseArgs(argv) {
  const args = { file: path.join(ROOT, "build/geodata/raw.json"), out: null, region: null, name: null, width: null, colour: null, labels: false, state: null, country: null };
  for (let i = 0; i < argv.length; i++) {
    const a = argv[i];
    const value = () => {
      if (i + 1 >= argv.length) throw new Error(`${a} needs a value`);
      return argv[++i];
    };
    if (a === "--out") args.out = value();
    else if (a === "--region") {
      const region = value().split(",").map(Number);
      if (region.length !== 4 || region.some((v) => !Number.isFinite(v)) || region[2] <= region[0] || region[3] <= region[1]) {
        throw new Error("--region needs x0,y0,x1,y1 with x0 < x1 and y0 < y1");
      }
      args.region = region;
    } else if (a === "--name") {
      args.name = value();
      // The name becomes part of a file name: keep it to one plain segment.
      if (!/^[A-Za-z0-9_-]+$/.test(args.name)) throw new Error("--name takes letters, digits, - and _ only");
    } else if (a === "--width") {
      args.width = Number(value());
      if (!Number.isInteger(args.width) || args.width < 16 || args.width > 8000) throw new Error("--width takes 16..8000");
    } else if (a === "--colour" || a === "--color") {
      args.colour = value();
      if (!["state", "unit"].includes(args.colour)) throw new Error("--colour takes state or unit");
    } else if (a === "--labels") args.labels = true;
    else if (a === "--state") args.state = value();
    else if (a === "--country") {
      args.country = value();
      if (!["D", "A", "C"].includes(args.country)) throw new Error("--country takes D, A or C");
    }
    else if (!a.startsWith("--")) args.file = a;
    else throw new Error(`unknown argument ${a}`);
  }
  const views = [args.region, args.state, args.country].filter(Boolean).length;
  if (views > 1) throw new Error("give one of --region, --state and --country");
  if (views && !args.name) throw new Error("--region, --state and --country need --name");
  if (args.name && !views) throw new Error("--name needs --region, --state or --country");
  return args;
}

function write(dir, name, raster) {
  const file = path.join(dir, `render-${name}.png`);
  fs.writeFileSync(file, encodePng(raster.width, raster.height, raster.data));
  console.log(`${file}: ${raster.width} x ${raster.height}`);
}

function main(argv) {
  let args;
  try {
    args = parseArgs(argv);
  } catch (error) {
    console.error(error.message);
    return 2;
  }
  if (!fs.existsSync(args.file)) {
    console.error(`${args.file} not found (make geodata builds it)`);
    return 1;
  }
  const raw = JSON.parse(fs.readFileSync(args.file, "utf8"));
  const out = args.out ?? path.dirname(args.file);
  fs.mkdirSync(out, { recursive: true });
  if (args.name) {
    const region = args.region ?? (args.state ? stateRegion(raw, args.state) : countryRegion(raw, args.country));
    const zoomed = (region[2] - region[0]) < raw.W / 4;
    write(out, args.name, renderView(raw, {
      region,
      width: args.width ?? 1400,
      colour: args.colour ?? (zoomed ? "unit" : "state"),
      labels: args.labels,
    }));
    return 0;
  }
  write(out, "all", renderView(raw, { width: args.width ?? 1400, colour: args.colour ?? "state" }));
  write(out, "city", renderView(raw, { region: stateRegion(raw, "Berlin"), width: args.width ?? 1400, colour: "unit", labels: true }));
  return 0;
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  process.exitCode = main(process.argv.slice(2));
}
