import { EMPTY_TEMPLATE_NAME } from "./texts.js";

/**
 * Whether a file stays the engine's own browser download: always without
 * the host, and for the empty import template (compared byte for byte, so
 * a differently spelt name goes to the host, whose name rule decides).
 */
export const staysBrowserDownload = (filename, hasHost) => !hasHost || filename === EMPTY_TEMPLATE_NAME;
