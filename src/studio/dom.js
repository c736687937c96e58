// Small DOM helpers shared by the shell's steps. The engine bridge and the
// undo history are looked up at every use: either may be replaced or appear
// after the shell has started.
import { $ } from "../common/dom.js";
import { reportFailure } from "../common/failure.js";
import { bridgeFailed } from "./texts.js";

export { $ };

export const bridge = () => window.zelvoStudioBridge;
export const history = () => window.zelvoStudioHistory;

/**
 * The answer of the bridge's `name` to `args`, the shell's one way to call
 * the bridge; undefined where the bridge or that call is missing, or where
 * the call throws. A throw also shows in the notice line: the shell goes on
 * without the figure or the change, but the user learns that it failed.
 */
export function askBridge(name, ...args) {
  try {
    return bridge()?.[name]?.(...args);
  } catch (e) {
    reportFailure(e, bridgeFailed);
    return undefined;
  }
}

/**
 * A new element with attributes and children. Texts always go in as text
 * nodes, so a name typed by the user or read from a file never becomes
 * markup.
 */
export function el(tag, attrs = {}, children = []) {
  const node = document.createElement(tag);
  for (const [name, value] of Object.entries(attrs)) {
    if (value !== undefined && value !== null && value !== false) node.setAttribute(name, value === true ? "" : String(value));
  }
  for (const child of children) node.append(child);
  return node;
}

/** Lets the engine apply a control whose value a script has just written. */
export function sendChange(node) {
  node.dispatchEvent(new Event("change", { bubbles: true }));
}

/** Clicks an engine control; a control that is not there is passed over. */
export function clickId(id) {
  $(id)?.click();
}

/** Runs `fn` on every mutation batch of `node`; nothing when it is missing. */
export function watch(node, options, fn) {
  if (!node) return null;
  const observer = new MutationObserver(fn);
  observer.observe(node, options);
  return observer;
}

/** The trimmed text of the first match below `node`, "" when there is none. */
export function textOf(node, selector) {
  return (node.querySelector(selector)?.textContent ?? "").trim();
}
