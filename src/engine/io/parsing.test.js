import { test } from "node:test";
import assert from "node:assert/strict";
import { decodeText } from "./decode.js";
import { parseDelimited, detectSeparator } from "./table.js";
import { parseNumber, parseValue, hasThousandsPoint, formatNumber } from "./numbers.js";
import { SheetDate, dateText } from "./sheet-cells.js";

test("encodings: BOMs, valid UTF-8, else Windows-1252 with its 0x80–0x9F characters", () => {
  const utf8 = new TextEncoder().encode("Köln;€");
  const cases = [
    [utf8, "Köln;€", "utf-8"],
    [new Uint8Array([0xef, 0xbb, 0xbf, ...utf8]), "Köln;€", "utf-8"],
    [new Uint8Array([0x4b, 0xf6, 0x6c, 0x6e, 0x3b, 0x80, 0x84, 0x93, 0x9f]), "Köln;€„“Ÿ", "windows-1252"],
    [new Uint8Array([0xff, 0xfe, 0x4b, 0x00, 0xf6, 0x00]), "Kö", "utf-16le"],
    [new Uint8Array([0xfe, 0xff, 0x00, 0x4b, 0x00, 0xf6]), "Kö", "utf-16be"],
    [new Uint8Array([]), "", "utf-8"],
  ];
  for (const [bytes, text, encoding] of cases) assert.deepEqual(decodeText(bytes), { text, encoding }, text);
});

test("separators: tab for pasted cells, else the steadier of ; and ,", () => {
  const cases = [
    ["a\tb;c\n1\t2", "\t"],
    ["PLZ;Wert\n10115;12,5\n80331;3", ";"],
    ["PLZ,Wert\n10115,3\n80331,4", ","],
    ['"a;b",c\n"d;e",f', ","],
    ["10115", "\t"],
  ];
  for (const [text, sep] of cases) assert.equal(detectSeparator(text), sep, JSON.stringify(text));
});

test("quoting, line ends and empty lines", () => {
  const cases = [
    ["a;b\r\nc;d\r\n", [["a", "b"], ["c", "d"]]],
    ["a;b\rc;d", [["a", "b"], ["c", "d"]]],
    ['"x;y";"say ""hi"""\n', [["x;y", 'say "hi"']]],
    ['"two\nlines";z', [["two\nlines", "z"]]],
    ["a;;\n\n;b", [["a", "", ""], ["", "b"]]],
    ['""', [[""]]],
    ["a;b", [["a", "b"]]],
  ];
  for (const [text, rows] of cases) assert.deepEqual(parseDelimited(text, ";"), rows, JSON.stringify(text));
});

test("numbers as users write them", () => {
  const cases = [
    ["12,5", 12.5],
    ["1.234,56", 1234.56],
    ["1234.5", 1234.5],
    ["1,234.56", 1234.56],
    ["1.234.567", 1234567],
    ["12 345,6", 12345.6],
    ["1.234,56 €", 1234.56],
    ["-3", -3],
    [" +7 ", 7],
    [42, 42],
    // one separator alone is the decimal mark
    ["1.234", 1.234],
    ["1,234", 1.234],
    // empty: no value, not counted
    ["", null],
    ["  ", null],
    [null, null],
    // no number: counted and left out
    ["abc", undefined],
    ["12abc", undefined],
    ["1.23.4", undefined],
    ["1,2,3", undefined],
    ["1e5", undefined],
    ["1.234,5.6", undefined],
    [NaN, undefined],
    [Infinity, undefined],
    [true, undefined],
  ];
  for (const [input, want] of cases) assert.equal(parseNumber(input), want, JSON.stringify(input));
  assert.deepEqual([formatNumber(1234.5), formatNumber(-2), formatNumber(null), formatNumber(NaN)], ["1234,5", "-2", "", ""]);
  // very small and very large values leave as plain digits and read back
  const tiny = [[1e-7, "0,0000001"], [-2.5e-8, "-0,000000025"], [3.193153415084122e-17, "0,00000000000000003193153415084122"], [5e-324, "0," + "0".repeat(323) + "5"]];
  for (const [n, text] of [...tiny, [1e21, "1000000000000000000000"], [-1.5e300, "-15" + "0".repeat(299)]]) {
    assert.equal(formatNumber(n), text, String(n));
    assert.equal(parseNumber(formatNumber(n)), n, String(n));
  }
});

test("value fields read German thousands points, coordinates keep the decimal point", () => {
  const cases = [
    // text, as a value, as a coordinate, read with a thousands point that
    // could have been meant as a decimal point
    ["1.500", 1500, 1.5, true],
    ["-1.250", -1250, -1.25, true],
    ["+1.500", 1500, 1.5, true],
    ["123.456", 123456, 123.456, true],
    [" 1.500 € ", 1500, 1.5, true],
    ["1.234.567", 1234567, 1234567, false],
    ["1.234,56", 1234.56, 1234.56, false],
    ["-1.250,5", -1250.5, -1250.5, false],
    // every other text keeps its reading
    ["1.5", 1.5, 1.5, false],
    ["12.75", 12.75, 12.75, false],
    ["0.125", 0.125, 0.125, false],
    ["1.2345", 1.2345, 1.2345, false],
    ["1234.567", 1234.567, 1234.567, false],
    ["01.500", 1.5, 1.5, false],
    ["1.500.00", undefined, undefined, false],
    ["1.500,", 1500, 1500, false],
    ["12,5", 12.5, 12.5, false],
    ["1,500", 1.5, 1.5, false],
    ["1,234.56", 1234.56, 1234.56, false],
    ["", null, null, false],
    // a number cell is a number already; a date is none
    [1500, 1500, 1500, false],
    [new SheetDate("15.03.2027"), undefined, undefined, false],
  ];
  for (const [input, value, coordinate, grouped] of cases) {
    const label = String(input);
    assert.equal(parseValue(input), value, label);
    assert.equal(parseNumber(input), coordinate, label);
    assert.equal(hasThousandsPoint(input), grouped, label);
  }
});

test("workbook dates as a German sheet shows them", () => {
  const cases = [
    // serial, number format, text
    [46461, "m/d/yy", "15.03.2027"], // Excel's built-in short date, shown in the user's locale
    [46461.34375, "m/d/yy h:mm", "15.03.2027 08:15"],
    [46461, "DD.MM.YYYY", "15.03.2027"],
    [46461, "[$-407]DD.MM.YY", "15.03.27"], // Calc's German default
    [46461, "d.m.yyyy", "15.3.2027"],
    [46461.34375, "dd.mm.yyyy hh:mm", "15.03.2027 08:15"],
    [0.34375, "hh:mm:ss", "08:15:00"],
    [45292, "yyyy-mm-dd", "2024-01-01"],
    [45292, '"am "dd.mm.yyyy', "01.01.2024"],
    // month names and AM/PM: the German short date
    [46461, "mmmm yyyy", "15.03.2027"],
    [46461.34375, "h:mm AM/PM", "15.03.2027"],
  ];
  for (const [serial, format, text] of cases) assert.equal(dateText(serial, format), text, format);
  assert.equal(dateText(44831, "DD.MM.YYYY", true), dateText(44831 + 1462, "DD.MM.YYYY"), "1904 date system");
});
