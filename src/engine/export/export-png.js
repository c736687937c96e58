// The map as a PNG image: the map's SVG document drawn into a canvas of the
// element's size times the chosen scale. The document goes in as a blob:
// image, which the page's policy admits and which leaves the canvas
// readable (a same-origin image).

/**
 * @param {string} svgText a standalone SVG document
 * @param {number} width CSS pixels of the map element
 * @param {number} height
 * @param {number} scale 1 to 4
 * @param {string} background CSS colour under the drawing
 * @returns {Promise<Blob>}
 */
export async function svgToPng(svgText, width, height, scale, background) {
  const url = URL.createObjectURL(new Blob([svgText], { type: "image/svg+xml" }));
  try {
    const img = new Image();
    img.src = url;
    await img.decode();
    const canvas = document.createElement("canvas");
    canvas.width = Math.round(width * scale);
    canvas.height = Math.round(height * scale);
    const ctx = canvas.getContext("2d");
    if (!ctx) throw new Error("Kein Zeichenbereich für das Bild verfügbar.");
    ctx.fillStyle = background;
    ctx.fillRect(0, 0, canvas.width, canvas.height);
    ctx.drawImage(img, 0, 0, canvas.width, canvas.height);
    const blob = await new Promise((resolve) => canvas.toBlob(resolve, "image/png"));
    // A canvas too large for the browser gives no image at all.
    if (!blob) throw new Error("Das Bild ist für den Browser zu groß – eine kleinere PNG-Skalierung wählen.");
    return blob;
  } finally {
    URL.revokeObjectURL(url);
  }
}

/** The chosen scale of `pngScale`, 1 to 4 (2 when the control holds anything else). */
export function pngScaleOf(select) {
  const n = Number(select?.value);
  return Number.isInteger(n) && n >= 1 && n <= 4 ? n : 2;
}
