// Drawing the map from the state, at every "draw" of the store: the base
// map the controls name with the state's territories; the selection keeps
// what is still drawn, the view takes the drawn box, the state borders and
// the status fields follow.
import { renderBasisInfo } from "../panels/status-fields.js";

/**
 * @param {{store: object, renderer: object, selection: object, view: object,
 *   borders: object, controls: object, geo: object, showSelection: () => void}} parts
 *   controls: the map controls' readers (panels/map-settings.js)
 */
export function bindMapDrawing({ store, renderer, selection, view, borders, controls, geo, showSelection }) {
  store.on("draw", ({ state, territories, selection: keys }) => {
    // The base map loses or regains the territories' postal codes.
    if (territories) renderer.setTerritories(state.gebiete);
    if (keys !== undefined) selection.replace(keys);
    renderer.draw(controls.basis(), controls.countriesOn(), state.gebiete);
    selection.keepDrawn();
    view.setFullBox(renderer.drawnBox());
    if (controls.bordersOn()) borders.draw(controls.countriesOn());
    showSelection();
    renderBasisInfo(renderer.base, geo, controls.basisLabel());
  });
}
