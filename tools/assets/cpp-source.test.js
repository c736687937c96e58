// The literals are checked by the compiler itself: a small program holding
// them is built and prints its bytes back.
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync, spawnSync } from "node:child_process";
import { existsSync, mkdtempSync, rmSync, symlinkSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";
import { bytesLiteral, isMain, textLiteral, viewLiteral } from "./cpp-source.js";

const here = dirname(fileURLToPath(import.meta.url));

const haveCompiler = spawnSync("g++", ["--version"]).status === 0;

function roundTrip(source) {
  const dir = mkdtempSync(join(tmpdir(), "zelvo-literal-"));
  try {
    writeFileSync(join(dir, "t.cpp"), source);
    execFileSync("g++", ["-std=c++20", "-o", join(dir, "t"), join(dir, "t.cpp")]);
    return execFileSync(join(dir, "t"), { maxBuffer: 1 << 24 });
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

test("byte and text literals survive the compiler unchanged", { skip: !haveCompiler && "g++ not found" }, () => {
  const all = Buffer.from(Array.from({ length: 256 }, (_, i) => i));
  // Trigraph look-alikes, quotes, backslashes, and NULs and control bytes
  // followed by digits (which must not join an octal escape).
  const tricky = Buffer.concat([Buffer.from("??=??/??'\"\\\\\"?\n\r\t"), Buffer.from([0, 0x31, 0, 0x31, 0x32, 7, 0x37])]);
  const cases = [all, tricky, Buffer.alloc(0), Buffer.from("x"), Buffer.concat([all, tricky, all])];
  const texts = ["", "Zelvo", "ü 🗺", "a\0b", "'sha256-+/='", "\\\"?"];
  let src = "#include <cstdio>\n#include <string_view>\n";
  cases.forEach((b, i) => {
    src += `constexpr unsigned char d${i}[${b.length + 1}] =\n${bytesLiteral(b)};\n`;
  });
  texts.forEach((t, i) => {
    src += `constexpr std::string_view t${i} = ${viewLiteral(t)};\n`;
    src += `constexpr char r${i}[] = ${textLiteral(t)};\n`;
  });
  src += "int main() {\n";
  cases.forEach((b, i) => (src += `  fwrite(d${i}, 1, ${b.length}, stdout);\n`));
  texts.forEach((_, i) => (src += `  fwrite(t${i}.data(), 1, t${i}.size(), stdout);\n`));
  texts.forEach((_, i) => (src += `  fwrite(r${i}, 1, sizeof r${i} - 1, stdout);\n`));
  src += "}\n";
  const utf8 = texts.map((t) => Buffer.from(t, "utf8"));
  const want = Buffer.concat([...cases, ...utf8, ...utf8]);
  assert.deepEqual(roundTrip(src), want);
});

test("a generator started through a linked folder still writes its output", () => {
  const dir = mkdtempSync(join(tmpdir(), "zelvo-link-"));
  try {
    const linked = join(dir, "tools");
    symlinkSync(here, linked);
    const out = join(dir, "policy_data.cpp");
    execFileSync(process.execPath, [join(linked, "build-policy-source.js"), out]);
    assert.ok(existsSync(out), "the generator exited without writing");
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
});

test("isMain: the started file, under any of its paths, and nothing else", () => {
  const self = join(here, "cpp-source.js");
  const url = pathToFileURL(self).href;
  const cases = [
    // [argv[1], expected]
    [self, true],
    [join(here, "..", "assets", "cpp-source.js"), true],
    [join(here, "policy.js"), false],
    [join(here, "missing.js"), false],
    [undefined, false],
    ["", false],
  ];
  for (const [argv1, want] of cases) assert.equal(isMain(url, argv1), want, String(argv1));
});
