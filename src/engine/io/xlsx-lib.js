// SheetJS in its build for XLSX alone: the page reads and writes workbooks
// and no other spreadsheet format, and this build is a third of the full
// one's size inside the page's engine script.
import XLSX from "@e965/xlsx/dist/xlsx.mini.min.js";

export const { read, write, utils, SSF } = XLSX;
