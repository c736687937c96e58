// One classic script bundled from an ES module and what it imports: the
// form every script of the builder page and the viewer takes.
import { build } from "esbuild";
import { join } from "node:path";

// SheetJS starts by compiling and running one function of about 280 KB,
// which no start of the page needs: in the bundle its module runs when a
// member is first looked up (src/engine/io/xlsx-lib.js looks up nothing
// before a workbook is read or written).
const SHEETJS = "@e965/xlsx/dist/xlsx.mini.min.js";
const lateSheetJs = {
  name: "late-sheetjs",
  setup(b) {
    b.onResolve({ filter: /^@e965\/xlsx\/dist\/xlsx\.mini\.min\.js$/ }, (args) =>
      args.namespace === "late-sheetjs" ? undefined : { path: SHEETJS, namespace: "late-sheetjs", pluginData: args.resolveDir },
    );
    b.onLoad({ filter: /.*/, namespace: "late-sheetjs" }, (args) => ({
      resolveDir: args.pluginData,
      contents: `let lib = null;
export default new Proxy({}, { get: (_, member) => (lib ??= require(${JSON.stringify(SHEETJS)}))[member] });`,
    }));
  },
};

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
    plugins: [lateSheetJs],
  });
  return bundle.outputFiles[0].text.trim();
}
