// The options of the unified search's result list.
import { el } from "../dom.js";
import { iconNode } from "../icons.js";

const EMPTY_TEXT = "Nichts gefunden";

/** "Ort · DE · 3 PLZ": the kind, and the meta text where there is one. */
export const metaText = (result) => (result.meta ? `${result.kind} · ${result.meta}` : result.kind);

function optionFor(result) {
  return el("button", { type: "button", role: "option", "aria-selected": "false" }, [
    iconNode(result.icon) ?? "",
    el("span", { class: "sr-label" }, [result.label]),
    el("span", { class: "sr-meta" }, [metaText(result)]),
  ]);
}

/** Fills the list with one option per result, or the empty note. */
export function fillList(list, results) {
  list.replaceChildren(...results.map(optionFor));
  if (!results.length) list.append(el("p", { class: "sr-empty" }, [EMPTY_TEXT]));
}

/** Marks the active option; `scroll` brings it into view at the nearest edge. */
export function markActive(list, active, scroll) {
  const options = list.querySelectorAll('[role="option"]');
  options.forEach((o, i) => o.setAttribute("aria-selected", i === active ? "true" : "false"));
  if (scroll) options[active]?.scrollIntoView({ block: "nearest" });
}
