// What every script of the page needs to reach its elements.

export const $ = (id) => document.getElementById(id);

export const SVG_NS = "http://www.w3.org/2000/svg";
