// The page's files besides index.html, in the order of the page's head and
// load order, each with the source it is copied from (`source`), the style
// sheets it joins in order (`sources`) or the ES module it is bundled from
// (`entry`). Every source must exist: a page without one of its files would
// load without an error and miss a part.
export const PAGE_FILES = [
  { name: "zelvo-logo.svg", source: "src/page/zelvo-logo.svg" },
  {
    name: "studio.css",
    sources: ["src/page/studio.css", "src/page/studio-tools.css", "src/page/studio-panels.css", "src/page/studio-search.css"],
  },
  { name: "update-status.css", source: "src/page/update-status.css" },
  { name: "native-export.js", entry: "src/native-export/main.js", script: true },
  { name: "update-status.js", entry: "src/update-status/main.js", script: true },
  { name: "studio-history.js", entry: "src/history/main.js", script: true },
  { name: "studio.js", entry: "src/studio/main.js", script: true },
  { name: "changelog.json", source: "src/page/changelog.json" },
];

/** The sources of `files` for which `exists` says no, each as "name: source". */
export function missingSources(files, exists) {
  const out = [];
  for (const f of files) {
    for (const s of f.sources ?? [f.source ?? f.entry]) if (!exists(s)) out.push(`${f.name}: ${s}`);
  }
  return out;
}
