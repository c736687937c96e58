// The floating tool bar: the five map tools, undo and redo. The tools click
// the engine's own tool buttons (the lasso is the shell's), and the bar
// follows the engine's `active` marks inside the panel "Auswahl".
import { $, el, history, clickId, watch } from "../dom.js";
import { iconNode } from "../icons.js";
import { TOOLS, toolTitle, pressedTools } from "./tools.js";

function toolButton(shell, tool) {
  const button = el("button", { type: "button", id: "studio-tool-" + tool.id, title: toolTitle(tool), "aria-pressed": "false" }, [
    iconNode(tool.icon),
    el("span", {}, [tool.text]),
  ]);
  button.addEventListener("click", () => {
    if (!tool.engineButton) {
      shell.setLasso?.(!shell.isLassoOn?.());
      return;
    }
    shell.setLasso?.(false);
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

export function buildToolbar(shell) {
  const bar = $("studioTools");
  if (!bar) return;
  const tools = TOOLS.map((tool) => [tool.id, toolButton(shell, tool)]);
  const undo = historyButton("studio-undo", "Rückgängig (Strg+Z)", "undo", "undo");
  const redo = historyButton("studio-redo", "Wiederholen (Strg+Y)", "redo", "redo");
  bar.append(el("span", { class: "studio-tool-label" }, ["Werkzeuge"]), ...tools.map(([, b]) => b), undo, redo);

  const syncHistory = () => {
    undo.disabled = !can("canUndo");
    redo.disabled = !can("canRedo");
  };
  const syncTools = () => {
    const pressed = pressedTools(!!shell.isLassoOn?.(), (id) => $(id)?.classList.contains("active"));
    for (const [id, button] of tools) button.setAttribute("aria-pressed", pressed[id]);
  };
  // The lasso step calls this after each switch of the lasso.
  shell.syncTools = syncTools;

  syncHistory();
  window.addEventListener("zelvo-history-change", syncHistory);
  syncTools();
  watch($("panSel"), { attributes: true, attributeFilter: ["class"], subtree: true }, syncTools);
}
