// The version button and the version dialog, built once at load. Texts go
// in as text nodes only.
import { T } from "./texts.js";
import { el } from "../studio/dom.js";
import { SVG_NS } from "../common/dom.js";

function chevron() {
  const svg = document.createElementNS(SVG_NS, "svg");
  svg.setAttribute("viewBox", "0 0 24 24");
  svg.setAttribute("aria-hidden", "true");
  const path = document.createElementNS(SVG_NS, "path");
  path.setAttribute("d", "M9 6l6 6-6 6");
  svg.append(path);
  return svg;
}

const dot = () => el("span", { class: "zelvo-dot", "aria-hidden": "true" });

export function buildButton() {
  const label = el("span", { class: "vb-label" }, [T.versionPending]);
  const button = el(
    "button",
    { type: "button", id: "zelvo-version-button", "data-state": "idle", "aria-haspopup": "dialog", title: T.buttonTitle },
    [dot(), label, chevron()],
  );
  return { button, label };
}

export function buildDialog() {
  const vernum = el("span", { class: "zvd-vernum", id: "zvd-vernum" }, ["…"]);
  const close = el("button", { type: "button", class: "zvd-close", "aria-label": T.close }, ["×"]);
  const head = el("header", { class: "zvd-head" }, [
    el("img", { src: "zelvo-logo.svg", alt: "" }),
    el("div", {}, [el("h2", { id: "zvd-title" }, ["Zelvo Builder", vernum]), el("p", { id: "zvd-sub" }, [T.subtitle])]),
    close,
  ]);

  const msg = el("span", { id: "zvd-upd-msg" }, [T.notChecked]);
  const status = el("div", { class: "zvd-status", id: "zvd-upd-status", "data-state": "idle" }, [dot(), msg]);
  const note = el("p", { class: "zvd-note", id: "zvd-upd-note", hidden: true });
  const check = el("button", { type: "button", class: "zvd-btn", id: "zelvo-update-check" }, [T.checkNow]);
  const install = el("button", { type: "button", class: "zvd-btn primary", id: "zelvo-update-install", hidden: true }, [T.install]);
  // Shown while an installation downloads: the way out of a slow one.
  const cancel = el("button", { type: "button", class: "zvd-btn", id: "zelvo-update-cancel", hidden: true }, [T.cancel]);
  const meta = el("p", { class: "zvd-meta", id: "zvd-upd-meta" });
  const card = el("section", { class: "zvd-card", "aria-labelledby": "zvd-upd-h", "aria-live": "polite" }, [
    el("h3", { id: "zvd-upd-h" }, [T.updates]),
    status,
    note,
    el("div", { class: "zvd-actions" }, [check, install, cancel]),
    meta,
  ]);

  const history = el("ol", { class: "zvd-timeline", id: "zvd-history" });
  const more = el("button", { type: "button", class: "zvd-more", id: "zvd-more", hidden: true }, [T.more]);
  const section = el("section", { class: "zvd-section", "aria-labelledby": "zvd-hist-h" }, [
    el("h3", { id: "zvd-hist-h" }, [T.historyHeading]),
    history,
    more,
  ]);

  const dialog = el("dialog", { id: "zelvo-version-dialog", "aria-labelledby": "zvd-title" }, [
    head,
    el("div", { class: "zvd-body" }, [el("div", { class: "zvd-cards" }, [card]), section]),
  ]);
  return { dialog, vernum, close, status, msg, note, check, install, cancel, meta, history, more };
}
