// The page's files besides index.html, in the order of the page's head and
// load order, each with the source it is copied from (`source`), the style
// sheets it joins in order (`sources`, the first one required) or the ES
// module it is bundled from (`entry`). Only files whose source exists are
// copied and referenced, so the page never asks for a missing file; later
// work adds its sources and nothing else changes.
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
