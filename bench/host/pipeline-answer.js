// What the pipeline-answer benchmark and its desktop test share: a
// prepared answer of map rows, and the memory of a process tree.
import fs from "node:fs";
import path from "node:path";

/**
 * A pipeline answer of exactly `bytes` bytes of UTF-8 in `dir`: map rows
 * with umlauts ("latin1"), or also with an en dash, which no 8-bit string
 * holds ("wide"). Returns its path.
 */
export function answerFile(dir, bytes, kind = "latin1") {
  const file = path.join(dir, `answer-${kind}-${bytes}.json`);
  const text = kind === "wide" ? "Großkunde Müller – Süd" : "Großkunde Müller, Süd";
  const row = (i) => JSON.stringify({ plz: String(10000 + (i % 89999)), gebiet: `Gebiet ${i % 97}`, wert: i % 1000, beschreibung: text, farbe: "" });
  const head = '{"karte":[';
  const tail = '],"standorte":[]}';
  const chunk = Array.from({ length: 1000 }, (_, i) => row(i)).join(",");
  const fd = fs.openSync(file, "w");
  let written = 0;
  const write = (s) => (written += fs.writeSync(fd, s));
  write(head);
  while (written + Buffer.byteLength(chunk) + tail.length + 1 < bytes) write((written > head.length ? "," : "") + chunk);
  // Padding with blanks, which JSON allows, to the exact size.
  write(" ".repeat(bytes - written - tail.length));
  write(tail);
  fs.closeSync(fd);
  return file;
}

/**
 * The program `pid` and all its descendants: summed resident and
 * proportional set sizes in bytes, and the resident size by process name
 * (the host, WebKit's web and network processes).
 */
export function treeMemory(pid) {
  const children = new Map();
  for (const name of fs.readdirSync("/proc")) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${name}/stat`, "utf8");
      const ppid = Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]);
      if (!children.has(ppid)) children.set(ppid, []);
      children.get(ppid).push(Number(name));
    } catch {
      // Ended meanwhile.
    }
  }
  let rss = 0;
  let pss = 0;
  const byName = {};
  const visit = (p) => {
    try {
      const name = fs.readFileSync(`/proc/${p}/comm`, "utf8").trim();
      const rollup = fs.readFileSync(`/proc/${p}/smaps_rollup`, "utf8");
      const own = Number(/^Rss:\s+(\d+)/m.exec(rollup)?.[1] ?? 0) * 1024;
      rss += own;
      byName[name] = (byName[name] ?? 0) + own;
      pss += Number(/^Pss:\s+(\d+)/m.exec(rollup)?.[1] ?? 0) * 1024;
    } catch {
      // Ended meanwhile.
    }
    for (const c of children.get(p) ?? []) visit(c);
  };
  visit(pid);
  return { rss, pss, byName };
}
