// Where a select or the search field is narrower than its text, the styles
// end it in an ellipsis; the title then carries the whole text.
import { $ } from "./dom.js";

const SELECTS = ["selBasis", "studioBasis", "selBg", "studioTargetGroup", "selByBL", "selByLK", "pngScale", "dsGruppe", "dgSymbol"];

function titleFromChoice(select) {
  select.title = select.selectedOptions[0]?.text ?? "";
}

export function installFieldTitles() {
  for (const id of SELECTS) {
    const select = $(id);
    if (!select) continue;
    titleFromChoice(select);
    // Scripts write some of these values without an event (the mirrored
    // select, a loaded project): the title is brought up to date whenever
    // the pointer or the focus comes to the field, before it shows.
    for (const type of ["change", "pointerenter", "focus"]) select.addEventListener(type, () => titleFromChoice(select));
  }
  const search = $("suche");
  if (search) search.title = search.placeholder;
}
