// Reading source files. Every reader names the file in its error, so a broken
// or missing input stops the build with a message a maintainer can act on.
// Assumes: text sources are UTF-8 (a leading byte-order mark is dropped);
// files ending in ".gz" are gzip-compressed.
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";

export class SourceError extends Error {
  constructor(file, problem) {
    super(`${file}: ${problem}`);
    this.name = "SourceError";
    this.file = file;
  }
}

export function sourcePath(srcDir, rel) {
  return path.join(srcDir, rel);
}

function readBytes(file) {
  try {
    return fs.readFileSync(file);
  } catch (err) {
    throw new SourceError(file, err.code === "ENOENT" ? "file is missing" : `cannot be read (${err.message})`);
  }
}

export function readText(file) {
  let bytes = readBytes(file);
  if (file.endsWith(".gz")) {
    try {
      bytes = zlib.gunzipSync(bytes);
    } catch (err) {
      throw new SourceError(file, `is not a complete gzip file (${err.message})`);
    }
  }
  const text = bytes.toString("utf8");
  return text.charCodeAt(0) === 0xfeff ? text.slice(1) : text;
}

export function readJson(file) {
  const text = readText(file);
  try {
    return JSON.parse(text);
  } catch (err) {
    throw new SourceError(file, `is not valid JSON (${err.message})`);
  }
}

// A TopoJSON file that must hold the named object as a geometry collection.
export function readTopology(file, objectName) {
  const topo = readJson(file);
  if (!topo || topo.type !== "Topology" || !Array.isArray(topo.arcs)) {
    throw new SourceError(file, "is not a TopoJSON topology");
  }
  const obj = topo.objects?.[objectName];
  if (!obj || !Array.isArray(obj.geometries)) {
    throw new SourceError(file, `has no object "${objectName}" with geometries`);
  }
  return topo;
}

export function readFeatureCollection(file) {
  const fc = readJson(file);
  if (!fc || fc.type !== "FeatureCollection" || !Array.isArray(fc.features)) {
    throw new SourceError(file, "is not a GeoJSON FeatureCollection");
  }
  return fc;
}

// Splits one line of delimited text; double quotes enclose fields that hold
// the separator, and a doubled quote inside them stands for one.
export function splitLine(line, sep) {
  if (!line.includes('"')) return line.split(sep);
  const out = [];
  let field = "";
  let quoted = false;
  for (let i = 0; i < line.length; i++) {
    const c = line[i];
    if (quoted) {
      if (c === '"') {
        if (line[i + 1] === '"') { field += '"'; i++; } else quoted = false;
      } else field += c;
    } else if (c === '"') quoted = true;
    else if (c === sep) { out.push(field); field = ""; }
    else field += c;
  }
  out.push(field);
  return out;
}

// Delimited text with a header line; every named column must be present.
// Returns rows as objects keyed by column name. No field holds a line break
// in our sources, so lines are records.
export function readTable(file, { sep = ",", columns = [], header = true, names = null } = {}) {
  const lines = readText(file).split(/\r?\n/);
  while (lines.length && lines[lines.length - 1] === "") lines.pop();
  let head = names;
  if (header) {
    if (!lines.length) throw new SourceError(file, "is empty");
    head = splitLine(lines.shift(), sep).map((h) => h.trim());
  }
  const missing = columns.filter((c) => !head.includes(c));
  if (missing.length) throw new SourceError(file, `lacks the column(s) ${missing.join(", ")}`);
  const rows = [];
  for (let n = 0; n < lines.length; n++) {
    const fields = splitLine(lines[n], sep);
    if (fields.length < head.length) {
      throw new SourceError(file, `line ${n + (header ? 2 : 1)} has ${fields.length} fields, expected ${head.length}`);
    }
    const row = {};
    for (let i = 0; i < head.length; i++) row[head[i]] = fields[i];
    rows.push(row);
  }
  return rows;
}
