// Whole columns in text format in a workbook the spreadsheet library wrote.
// The library writes number formats of cells but not of columns; a column
// takes its format from the style of its <col> element, which Excel and
// LibreOffice give every cell typed into the column later. So the column's
// heading cell carries the text format "@" (the library then writes that
// style), and the <col> element gets the heading's style.
import { unzipSync, zipSync, strFromU8, strToU8 } from "fflate";
import { utils as sheetUtils } from "./xlsx-lib.js";

/**
 * @param {Uint8Array} bytes an XLSX file whose sheets have a <col> entry
 *   (a width) for each column named, and whose heading cell (row 1) of
 *   that column has the format "@"
 * @param {number[][]} columns per sheet in workbook order, the zero-based
 *   columns to format as text
 */
export function withTextColumns(bytes, columns) {
  const files = unzipSync(bytes);
  columns.forEach((cols, i) => {
    const path = `xl/worksheets/sheet${i + 1}.xml`;
    let xml = strFromU8(files[path]);
    for (const c of cols) {
      const ref = sheetUtils.encode_col(c) + "1";
      const style = new RegExp(`<c r="${ref}"[^>]*?\\ss="(\\d+)"`).exec(xml)?.[1];
      const col = `<col min="${c + 1}" max="${c + 1}"`;
      if (style === undefined || !xml.includes(col)) throw new Error(`no text style for column ${ref} of ${path}`);
      xml = xml.replace(col, `${col} style="${style}"`);
    }
    files[path] = strToU8(xml);
  });
  return zipSync(files);
}
