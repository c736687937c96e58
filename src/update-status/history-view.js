// The release history: the offered update first when the file does not
// list it, then the file's entries, four of them until the user asks for
// all; bullets only on the first two shown.
import { el } from "../studio/dom.js";
import { T } from "./texts.js";
import { compareVersions, formatDate } from "./versions.js";

const SHOWN = 4;
const WITH_BULLETS = 2;

/**
 * The entries to draw: `{version, datum, kurz, punkte}` each. The offer's
 * notes are stripped already (the card shows the same text); stripping
 * them once more would cut a second head off.
 */
export function historyEntries(history, offer) {
  const entries = [];
  if (offer && !history.some((e) => e?.version === offer.version)) {
    entries.push({ version: offer.version, datum: "", kurz: offer.notes || T.newVersion, punkte: [] });
  }
  for (const e of history) {
    if (!e || typeof e !== "object") continue;
    entries.push({
      version: String(e.version ?? ""),
      datum: typeof e.datum === "string" ? e.datum : "",
      kurz: typeof e.kurz === "string" ? e.kurz : "",
      punkte: Array.isArray(e.punkte) ? e.punkte.map(String) : [],
    });
  }
  return entries;
}

function entryItem(entry, installed, withBullets) {
  const current = installed !== "" && entry.version === installed;
  const newer = !current && installed !== "" && compareVersions(entry.version, installed) > 0;
  const head = el("div", { class: "zvd-ver" }, [
    el("b", {}, ["Version " + entry.version]),
    el("time", entry.datum ? { datetime: entry.datum } : {}, [formatDate(entry.datum)]),
  ]);
  if (current) head.append(el("span", { class: "zvd-tag" }, [T.installed]));
  else if (newer) head.append(el("span", { class: "zvd-tag new" }, [T.newTag]));
  const item = el("li", current ? { class: "is-current" } : newer ? { class: "is-new" } : {}, [head]);
  if (entry.kurz) item.append(el("p", {}, [entry.kurz]));
  if (withBullets && entry.punkte.length) item.append(el("ul", {}, entry.punkte.map((p) => el("li", {}, [p]))));
  return item;
}

export function drawHistory(ui, { history, offer, installed, showAll }) {
  const entries = historyEntries(history, offer);
  const visible = showAll ? entries : entries.slice(0, SHOWN);
  ui.history.replaceChildren(...visible.map((e, i) => entryItem(e, installed, i < WITH_BULLETS)));
  ui.more.hidden = showAll || entries.length <= SHOWN;
}
