// SheetJS in its build for XLSX alone: the page reads and writes workbooks
// and no other spreadsheet format, and this build is a third of the full
// one's size inside the page's engine script.
//
// Nothing here touches the library before a workbook is read or written:
// the page build lets the library's own start (a large function compiled
// and run when first called) wait until then (tools/page/bundle-script.js).
import XLSX from "@e965/xlsx/dist/xlsx.mini.min.js";

export const read = (...args) => XLSX.read(...args);
export const write = (...args) => XLSX.write(...args);
// The library's namespaces, each member looked up when used.
const namespace = (name) => new Proxy({}, { get: (_, member) => XLSX[name][member] });
export const utils = namespace("utils");
export const SSF = namespace("SSF");
