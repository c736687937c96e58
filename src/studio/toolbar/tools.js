// The map tools of the floating tool bar, in bar order. Every tool but the
// lasso is one of the engine's own tool buttons; the lasso is the shell's.

export const TOOLS = [
  { id: "pan", text: "Hand", key: "H", engineButton: "btnToolPan", icon: "hand" },
  { id: "select", text: "Auswahl", key: "V", engineButton: "btnToolSelect", icon: "select" },
  { id: "rect", text: "Rechteck", key: "R", engineButton: "btnToolRect", icon: "rect" },
  { id: "lasso", text: "Lasso", key: "L", engineButton: null, icon: "lasso" },
  { id: "site", text: "Standort", key: "S", engineButton: "btnSoKlick", icon: "pin" },
];

/** "Hand (H)": the text with its key, the tool button's title. */
export const toolTitle = (tool) => `${tool.text} (${tool.key})`;

/**
 * The `aria-pressed` text of each tool, by tool id: while the lasso is on
 * it alone is pressed (the engine sits in its pan tool underneath); else
 * the tool whose engine button `isActive(id)` reports.
 */
export function pressedTools(lassoOn, isActive) {
  const out = {};
  for (const tool of TOOLS) {
    const pressed = tool.engineButton ? !lassoOn && !!isActive(tool.engineButton) : lassoOn;
    out[tool.id] = pressed ? "true" : "false";
  }
  return out;
}
