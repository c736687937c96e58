// The light and dark theme (body class `studio-dark`), remembered in web
// storage, and the paper background of a fresh light start.
import { $, sendChange } from "./dom.js";
import { readStored, writeStored } from "./storage.js";

const THEME_KEY = "zelvo_studio_theme";
// The engine's autosave entry: the shell only asks whether it holds anything.
const WORK_KEY = "zelvo_html";

const isDark = () => document.body.classList.contains("studio-dark");

function setBackground(value) {
  const select = $("selBg");
  if (!select) return;
  select.value = value;
  sendChange(select);
}

export function applyStoredTheme() {
  if (readStored(THEME_KEY) === "dark") document.body.classList.add("studio-dark");
}

/**
 * Without saved work the map starts on paper in the light theme. Storage
 * that cannot be read also gave the engine nothing to restore, so that
 * start is a fresh one too.
 */
export function applyFreshBackground() {
  const saved = readStored(WORK_KEY);
  if ((saved === null || saved === "" || saved === undefined) && !isDark()) setBackground("paper");
}

export function toggleTheme() {
  const dark = document.body.classList.toggle("studio-dark");
  writeStored(THEME_KEY, dark ? "dark" : "light");
  setBackground(dark ? "dark" : "white");
}
