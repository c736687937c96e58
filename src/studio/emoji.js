// The markup's labels begin with emoji; the studio shows line icons instead,
// so the emoji go from the texts present at start. Texts the engine renders
// later (list rows, notices) keep theirs.
import { $ } from "./dom.js";

// Pictographs and flags, the two dingbats the markup uses (✋ ✏), the
// emoji presentation selector and the zero-width joiner. Plain symbols such
// as ▭ ✕ ● ■ ◆ ▲ ★ ✚ lie outside and stay.
// The joiner and variation selector are matched alone, on purpose.
// eslint-disable-next-line no-misleading-character-class
const EMOJI = /[\u{1F000}-\u{1FAFF}\u270B\u270F\uFE0F\u200D]/gu;

/** The text without emoji; a changed text also loses its leading blanks when more than blanks remain. */
export function stripEmoji(text) {
  const stripped = text.replace(EMOJI, "");
  if (stripped === text) return text;
  return /\S/.test(stripped) ? stripped.replace(/^\s+/, "") : stripped;
}

function stripBelow(root) {
  if (!root) return;
  const walker = document.createTreeWalker(root, NodeFilter.SHOW_TEXT);
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    const text = stripEmoji(node.data);
    if (text !== node.data) node.data = text;
  }
}

export function removeEmoji() {
  stripBelow($("sidebar"));
  stripBelow($("toolbar"));
  stripBelow($("tablewrap"));
  for (const dialog of document.querySelectorAll('[id^="dlg"]')) stripBelow(dialog);
}
