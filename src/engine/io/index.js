// Import and export for the engine, DOM-free: sources to import rows, rows
// into the map state, and the bytes and texts of the export files.
export { parsePastedText, parseImportFile, parseWorkbook, parsePipelineAnswer, rowsFromCells, matchColumns } from "./import-rows.js";
export { applyImport } from "./apply-import.js";
export { importNotice } from "./texts.js";
export { parseNumber, parseValue, hasThousandsPoint, formatNumber } from "./numbers.js";
export { decodeText } from "./decode.js";
export { parseDelimited, detectSeparator } from "./table.js";
export { isExportFileName, exportFileName, fileNamePart, TEMPLATE_FILE_NAME, EXPORT_KINDS, EXPORT_EXTENSIONS } from "./filename.js";
export { areaCsv, sitesCsv, areaRows, siteRows, csvText } from "./csv.js";
export { projectFileText, readProjectFile } from "./project-file.js";
export { emptyTemplate, filledTemplate } from "./templates.js";
