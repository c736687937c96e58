// Checks of the text itself, before any meaning: the page embeds the set as
// one line of a script element, so the bytes matter, not only the parsed
// value. JSON.parse hides most of this (white space, number spelling,
// duplicate keys), hence a scanner of our own.
//
// Assumes: the text is valid JSON (the caller parses it as well and reports a
// parse failure itself). The scanner stops at the first fault that makes the
// rest unreadable.

const AREA = /^(0|[1-9][0-9]*)\.[0-9]$/;
const WHITE = new Set([0x20, 0x09, 0x0a, 0x0d]);

// Calls fault(rule, message) for every fault found.
export function checkStoredForm(text, fault) {
  const line = text.indexOf("\n");
  if (line >= 0) fault("one line", `line break at offset ${line}`);

  // Containers from the root down: { array, key, index, keys }.
  const stack = [];
  let i = 0;
  const n = text.length;
  let expectKey = false;

  const here = () => stack.map((s) => (s.array ? s.index : s.key)).join("/");
  const isAreaPosition = () =>
    stack.length === 3 && stack[0].key === "plz" && stack[2].array && stack[2].index === 4;

  while (i < n) {
    const c = text.charCodeAt(i);
    if (WHITE.has(c)) {
      fault("no white space", `white space outside strings at offset ${i}${i === n - 1 ? " (end of text)" : ""}`);
      i++;
      continue;
    }
    if (c === 0x22) {
      // A string; escapes are skipped so that the end is found, and reported.
      let j = i + 1;
      let escaped = false;
      while (j < n && text.charCodeAt(j) !== 0x22) {
        if (text.charCodeAt(j) === 0x5c) {
          escaped = true;
          j++;
        }
        j++;
      }
      const raw = text.slice(i + 1, j);
      if (escaped) {
        const what = /\\u/.test(raw) ? "escaped character (\\u)" : "backslash";
        fault("no backslash", `${what} in string "${raw.slice(0, 40)}" at offset ${i}`);
      }
      const top = stack[stack.length - 1];
      if (top && !top.array && expectKey) {
        if (top.keys.has(raw)) fault("unique keys", `duplicate key "${raw}" in ${here() || "the root"}`);
        top.keys.add(raw);
        top.key = raw;
        expectKey = false;
      }
      i = j + 1;
      continue;
    }
    if (c === 0x7b || c === 0x5b) {
      stack.push({ array: c === 0x5b, key: null, index: 0, keys: new Set() });
      expectKey = c === 0x7b;
      i++;
      continue;
    }
    if (c === 0x7d || c === 0x5d) {
      stack.pop();
      i++;
      continue;
    }
    if (c === 0x2c) {
      const top = stack[stack.length - 1];
      if (top.array) top.index++;
      else expectKey = true;
      i++;
      continue;
    }
    if (c === 0x3a) {
      i++;
      continue;
    }
    if (c === 0x2d || (c >= 0x30 && c <= 0x39)) {
      let j = i + 1;
      while (j < n && /[0-9eE.+-]/.test(text[j])) j++;
      const token = text.slice(i, j);
      if (isAreaPosition()) {
        if (!AREA.test(token)) fault("area with one decimal", `area ${token} of ${stack[1].key} is not written with exactly one decimal`);
      } else if (JSON.stringify(Number(token)) !== token) {
        fault("shortest numbers", `number ${token} at ${here()} is not in its shortest form (${JSON.stringify(Number(token))})`);
      }
      i = j;
      continue;
    }
    // true, false, null
    i++;
  }
}
