// Delimited text to rows of cells: pasted spreadsheet cells (tabs), CSV,
// TSV and TXT files. Quoting as spreadsheet programs write it: a cell in
// double quotes may hold the separator and line breaks, and "" stands for
// one quote inside it.

const CANDIDATES = ["\t", ";", ","];

/** Separator counts per line outside quotes, for the first lines. */
function countPerLine(text, sep, maxLines) {
  const counts = [];
  let n = 0;
  let quoted = false;
  for (let i = 0; i < text.length && counts.length < maxLines; i++) {
    const c = text[i];
    if (c === '"') quoted = !quoted;
    else if (!quoted && c === sep) n++;
    else if (!quoted && (c === "\n" || c === "\r")) {
      if (c === "\r" && text[i + 1] === "\n") i++;
      counts.push(n);
      n = 0;
    }
  }
  if (counts.length < maxLines && n) counts.push(n);
  return counts;
}

/**
 * Tab when the text has tabs (spreadsheet cells, TSV); otherwise the one of
 * ";" and "," that splits the first lines most evenly, ";" on a tie since
 * German spreadsheet programs write it and use the comma for decimals.
 */
export function detectSeparator(text) {
  let best = "\t";
  let bestScore = -1;
  for (const sep of CANDIDATES) {
    const counts = countPerLine(text, sep, 20);
    const used = counts.filter((c) => c > 0);
    if (!used.length) continue;
    if (sep === "\t") return sep;
    const first = counts[0];
    const steady = counts.filter((c) => c === first).length / counts.length;
    const score = steady * 1000 + Math.min(first, 999);
    if (score > bestScore) {
      best = sep;
      bestScore = score;
    }
  }
  return best;
}

/**
 * @param {string} text
 * @param {string} [sep] detected when left out
 * @returns {string[][]} rows of cells; empty lines are left out
 */
export function parseDelimited(text, sep = detectSeparator(text)) {
  const rows = [];
  let row = [];
  let cell = "";
  let quoted = false;
  let wasQuoted = false;
  const n = text.length;
  const endRow = () => {
    row.push(cell);
    if (row.length > 1 || row[0] !== "" || wasQuoted) rows.push(row);
    row = [];
    cell = "";
    wasQuoted = false;
  };
  for (let i = 0; i < n; i++) {
    const c = text[i];
    if (quoted) {
      if (c === '"') {
        if (text[i + 1] === '"') {
          cell += '"';
          i++;
        } else quoted = false;
      } else cell += c;
      continue;
    }
    if (c === '"' && cell === "") {
      quoted = true;
      wasQuoted = true;
    } else if (c === sep) {
      row.push(cell);
      cell = "";
    } else if (c === "\n" || c === "\r") {
      if (c === "\r" && text[i + 1] === "\n") i++;
      endRow();
    } else cell += c;
  }
  if (cell !== "" || row.length || wasQuoted) endRow();
  return rows;
}
