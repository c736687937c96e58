// The page's code runs in the browser as classic scripts bundled from ES
// modules; tools and tests run in Node. Both keep to the recommended rules
// and a few that catch real mistakes: loose equality, a name hiding an
// outer one, a binding never reassigned that could be const.
import js from "@eslint/js";
import globals from "globals";

// What the page's scripts set on the window for each other and for tests.
const PAGE_GLOBALS = Object.fromEntries(
  [
    "RAW", "zelvoStudioBridge", "zelvoStudioHistory", "zelvoHost", "fitView", "applyState", "openUnitDialog",
    "openGrpDialog", "setTool", "k", "outlineBench",
  ].map((name) => [name, "readonly"]),
);

export default [
  { ignores: ["build/**", "pipeline/build/**", "pipeline/dist/**", "node_modules/**"] },
  js.configs.recommended,
  {
    files: ["src/**/*.js", "templates/**/*.js"],
    languageOptions: {
      sourceType: "module",
      globals: globals.browser,
    },
  },
  {
    files: ["tools/**/*.js", "tests/**/*.js", "bench/**/*.js", "native/tests/**/*.js", "**/*.test.js", "eslint.config.js"],
    languageOptions: { sourceType: "module", globals: { ...globals.node } },
  },
  {
    // Browser and desktop tests hand functions to the page, which run there.
    files: ["tests/browser/**/*.js", "native/tests/desktop/**/*.js", "bench/page/**/*.js", "bench/host/**/*.js"],
    languageOptions: { globals: { ...globals.browser, ...PAGE_GLOBALS } },
  },
  {
    files: ["src/**/*.js", "templates/**/*.js", "tools/**/*.js", "native/tests/**/*.js", "eslint.config.js"],
    // Not yet in tests/browser/ and bench/, which still hide outer names in
    // many places.
    rules: { "no-shadow": "error" },
  },
  {
    rules: {
      eqeqeq: ["error", "always", { null: "ignore" }],
      "prefer-const": "error",
      "no-implicit-globals": "error",
      "no-unused-vars": ["error", { args: "none", caughtErrors: "none", ignoreRestSiblings: true }],
      // File names, SVG text and the geodata writer strip control characters
      // on purpose: the patterns name them.
      "no-control-regex": "off",
    },
  },
];
