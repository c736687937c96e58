// One classic script bundled from an ES module and what it imports: the
// form every script of the builder page and the viewer takes.
import { build } from "esbuild";
import { join } from "node:path";

export async function bundleScript(root, entry, define = {}) {
  const bundle = await build({
    entryPoints: [join(root, entry)],
    bundle: true,
    format: "iife",
    target: "es2020",
    minify: !process.env.ZELVO_PAGE_DEBUG,
    legalComments: "none",
    write: false,
    charset: "utf8",
    define,
  });
  return bundle.outputFiles[0].text.trim();
}
