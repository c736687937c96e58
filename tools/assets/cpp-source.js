// Writing C++ source text from data. Large byte arrays go out as string
// literals: g++ parses a multi-megabyte literal in well under a second, while
// the same bytes as a list of numbers take it several seconds.

import { realpathSync } from "node:fs";
import { fileURLToPath } from "node:url";

const LINE_BYTES = 96;

/** One byte as it stands inside a C++ string literal. */
function literalByte(b) {
  if (b === 0x22) return '\\"';
  if (b === 0x5c) return "\\\\";
  // "?" is written escaped so no "??x" sequence can ever read as a trigraph
  // for compilers that still honour them.
  if (b === 0x3f) return "\\?";
  if (b >= 0x20 && b < 0x7f) return String.fromCharCode(b);
  // Always three octal digits: a following digit can then never join the
  // escape.
  return "\\" + b.toString(8).padStart(3, "0");
}

/**
 * The bytes as a sequence of adjacent string literals, LINE_BYTES bytes per
 * line, ready to stand after "= ". The literal's own trailing NUL is one byte
 * more than the data; callers state the size themselves.
 */
export function bytesLiteral(bytes, indent = "    ") {
  const buf = Buffer.from(bytes);
  if (buf.length === 0) return '""';
  const lines = [];
  for (let i = 0; i < buf.length; i += LINE_BYTES) {
    let line = "";
    for (const b of buf.subarray(i, i + LINE_BYTES)) line += literalByte(b);
    lines.push(indent + '"' + line + '"');
  }
  return lines.join("\n");
}

/** A text as one C++ string literal (UTF-8 bytes). */
export function textLiteral(text) {
  let out = "";
  for (const b of Buffer.from(String(text), "utf8")) out += literalByte(b);
  return '"' + out + '"';
}

/**
 * A text as a std::string_view expression with its length stated, so a NUL
 * inside the text does not end it early.
 */
export function viewLiteral(text) {
  return `std::string_view(${textLiteral(text)}, ${Buffer.byteLength(String(text), "utf8")})`;
}

/**
 * True when this module file is the program node was started with. Node
 * gives a module its real path but keeps argv[1] as it was typed, so both
 * are resolved through symbolic links first: a checkout below a linked
 * folder would otherwise run none of the generators and still exit with 0.
 */
export function isMain(metaUrl, argv1 = process.argv[1]) {
  if (!argv1) return false;
  try {
    return realpathSync(fileURLToPath(metaUrl)) === realpathSync(argv1);
  } catch {
    return false;
  }
}
