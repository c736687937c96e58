// The floating tool bar: the five map tools, undo and redo. The tools click
// the engine's own tool buttons (the lasso is the shell's), and the bar
// follows the engine's `active` marks inside the panel "Auswahl".
import { $, el, history, clickId } from "../dom.js";
import { onSignal, isToolActive } from "../engine-signals.js";
import { iconNode } from "../icons.js";
import { TOOLS, toolTitle, pressedTools } from "./tools.js";

function toolButton(lasso, tool) {
  const button = el("button", { type: "button", id: "studio-tool-" + tool.id, title: toolTitle(tool), "aria-pressed": "false" }, [
    iconNode(tool.icon),
    el("span", {}, [tool.text]),
  ]);
  button.addEventListener("click", () => {
    if (!tool.engineButton) {
      lasso?.set(!lasso.isOn());
      return;
    }
    lasso?.set(false);
    clickId(tool.engineButton);
  });
  return button;
}

function historyButton(id, label, iconName, step) {
  const button = el("button", { type: "button", id, title: label, "aria-label": label, disabled: true }, [iconNode(iconName)]);
  button.addEventListener("click", () => history()?.[step]?.());
  return button;
}

const can = (step) => !!history()?.[step]?.();

/** The bar, its lasso tool driving `lasso` (from buildLasso; null: a tool that does nothing). */
export function buildToolbar(lasso) {
  const bar = $("studioTools");
  if (!bar) return;
  const tools = TOOLS.map((tool) => [tool.id, toolButton(lasso, tool)]);
  const undo = historyButton("studio-undo", "Rückgängig (Strg+Z)", "undo", "undo");
  const redo = historyButton("studio-redo", "Wiederholen (Strg+Y)", "redo", "redo");
  bar.append(el("span", { class: "studio-tool-label" }, ["Werkzeuge"]), ...tools.map(([, b]) => b), undo, redo);

  const syncHistory = () => {
    undo.disabled = !can("canUndo");
    redo.disabled = !can("canRedo");
  };
  const syncTools = () => {
    const pressed = pressedTools(!!lasso?.isOn(), isToolActive);
    for (const [id, button] of tools) button.setAttribute("aria-pressed", pressed[id]);
  };
  lasso?.onSwitch(syncTools);

  syncHistory();
  window.addEventListener("zelvo-history-change", syncHistory);
  syncTools();
  onSignal("tools", syncTools);
}
