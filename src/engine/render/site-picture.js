// The gesture picture of the sites beside the one of the map.
import { createGestureRaster } from "./gesture-raster.js";

// Labels that come back after a drag per frame: thousands of SVG texts at
// once would cost one frame of seconds in WebKitGTK.
const LABELS_PER_FRAME = 250;

/**
 * The children of the chosen groups out of the document during a drag and
 * back after it, a slice per frame (the `apart` of gesture-raster.js). The
 * groups themselves stay in place, empty while their children are out.
 */
function childrenApart(chosen, perFrame = LABELS_PER_FRAME) {
  let out = []; // {g, kids still out in document order, back: how many came back}
  return {
    get out() {
      return out.length > 0;
    },
    take(quiet) {
      quiet(() => {
        for (const g of chosen()) {
          const parent = g.parentNode;
          if (!parent || !g.firstChild) continue;
          // Out of the document first: emptying it there lays nothing out.
          const next = g.nextSibling;
          g.remove();
          const kids = [...g.childNodes];
          g.replaceChildren();
          parent.insertBefore(g, next);
          const was = out.find((o) => o.g === g);
          if (was) Object.assign(was, { kids: kids.concat(was.kids), back: 0 });
          else out.push({ g, kids, back: 0 });
        }
      });
    },
    /** goOn(): false stops (a new gesture takes them out again). */
    giveBack(quiet, goOn, done) {
      const step = () => {
        // A rendering has put the children it wants back itself.
        out = out.filter((o) => !rendered(o));
        if (!goOn() || !out.length) return done();
        quiet(() => {
          for (const o of out) {
            const kids = o.kids.splice(0, perFrame);
            o.g.append(...kids);
            o.back += kids.length;
          }
        });
        out = out.filter((o) => o.kids.length);
        requestAnimationFrame(step);
      };
      step();
    },
  };
}

// Someone else changed the group's children: it holds more or fewer than
// came back, or a child still out is in the document again.
const rendered = (o) => o.g.childNodes.length !== o.back || o.kids.some((k) => k.parentNode);

// The site symbols, their labels and their radius circles get a picture of
// their own, over the unit labels and city names as the symbols are:
// thousands of them cost a frame far longer than the screen's. Only the
// labels leave the document during a drag; symbols and circles stay laid
// out under the transform. Both pictures
// follow every gesture together; the result stands where one picture's
// gesture hooks stand.
export function withSitePicture(svg, view, groups, mapRaster) {
  const parts = () => [groups.circles, ...groups.sites.children].filter((g) => g.localName === "g");
  const labels = () => [...groups.sites.children].filter((g) => g.classList.contains("soLbls"));
  const drawnCount = () => parts().reduce((n, g) => n + (g.style.display === "none" ? 0 : g.childElementCount), 0);
  const siteRaster = createGestureRaster(svg, {
    view,
    className: "site-raster",
    groups: parts,
    pathsInView: drawnCount,
    place: (image) => svg.insertBefore(image, groups.sites),
    apart: childrenApart(labels),
  });
  const both = [mapRaster, siteRaster];
  return {
    begin: () => both.forEach((r) => r.begin()),
    end: () => both.forEach((r) => r.end()),
    step: () => both.forEach((r) => r.step()),
    viewChanged: () => both.forEach((r) => r.viewChanged()),
    get pending() {
      return both.some((r) => r.pending);
    },
  };
}
