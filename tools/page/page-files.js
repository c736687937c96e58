// The page's files besides index.html, in the order of the page's head and
// load order, each with the source it is copied from (`source`) or the ES
// module it is bundled from (`entry`). Only files whose source exists are
// copied and referenced, so the page never asks for a missing file; later
// work adds its sources and nothing else changes.
export const PAGE_FILES = [
  { name: "zelvo-logo.svg", source: "src/page/zelvo-logo.svg" },
  { name: "studio.css", source: "src/page/studio.css" },
  { name: "update-status.css", source: "src/page/update-status.css" },
  { name: "native-export.js", source: "src/page/native-export.js", script: true },
  { name: "update-status.js", source: "src/page/update-status.js", script: true },
  { name: "studio-history.js", entry: "src/history/main.js", script: true },
  { name: "studio.js", entry: "src/studio/main.js", script: true },
  { name: "changelog.json", source: "src/page/changelog.json" },
];
