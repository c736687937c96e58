// Viewer mode of a deliverable. The build appends this block, unbundled, to
// the engine inside the page's second script element, so the engine's
// globals exist when it runs. The host fills the two initial values below
// (each stands once in the whole page) with the baked object and the
// watermark text; unfilled, the page shows the engine's start state and no
// watermark.
const ZELVO_BAKED = /*__ZELVO_STATE__*/ null;
const ZELVO_WATERMARK = /*__ZELVO_WM__*/ "";
(function () {
  "use strict";
  const G = globalThis;
  G.ZELVO_VIEWER = true;
  if (ZELVO_WATERMARK) G.ZELVO_WM = ZELVO_WATERMARK;
  document.body.classList.add("viewer");
  document.title = "Zelvo Karte";

  // A deliverable keeps no working state and edits nothing; the engine calls
  // these through their global names, so the replacements take effect.
  const nothing = function () {};
  G.saveSoon = nothing;
  G.openUnitDialog = nothing;
  G.openSoDialog = nothing;
  G.openGrpDialog = nothing;

  if (ZELVO_BAKED && typeof ZELVO_BAKED === "object" && ZELVO_BAKED.state) {
    try {
      G.applyState(ZELVO_BAKED.state);
    } catch (e) {
      // The map keeps what the engine holds; tool, view and watermark follow.
      console.error("Baked state fehlerhaft", e);
    }
  }
  G.setTool("pan");
  G.fitView();

  if (ZELVO_WATERMARK) {
    const badge = document.getElementById("wasserzeichen");
    if (badge) {
      badge.textContent = String(ZELVO_WATERMARK);
      badge.hidden = false;
      badge.style.display = "block";
    }
    // Below the badge, so the two never overlap.
    const zoom = document.getElementById("zoomBtns");
    if (zoom) zoom.style.top = "46px";
  }
})();
