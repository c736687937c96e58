// The light and dark theme (body class `studio-dark`), remembered in web
// storage, and the paper background of a fresh light start.
import { $, sendChange } from "../dom.js";
import { readStored, writeStored, hasSavedWork } from "../storage.js";

const THEME_KEY = "zelvo_studio_theme";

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

/** Without saved work the map starts on paper in the light theme. */
export function applyFreshBackground() {
  if (!hasSavedWork() && !isDark()) setBackground("paper");
  // "Neustart" puts the engine back to its default state: that too is a
  // fresh start, with no saved work by definition.
  window.addEventListener("zelvo-fresh-start", () => {
    if (!isDark()) setBackground("paper");
  });
}

export function toggleTheme() {
  const dark = document.body.classList.toggle("studio-dark");
  writeStored(THEME_KEY, dark ? "dark" : "light");
  setBackground(dark ? "dark" : "white");
}
