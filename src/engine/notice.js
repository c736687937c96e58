// The notice line over the map: one message at a time, errors a while
// longer.
import { $ } from "../common/dom.js";

export function createNotice() {
  let timer = 0;
  /** Shows `message`; an error (`isError`) in the error style. */
  return function k(message, isError = false) {
    const t = $("toast");
    t.textContent = String(message);
    t.classList.toggle("err", !!isError);
    t.classList.add("show");
    clearTimeout(timer);
    timer = setTimeout(() => t.classList.remove("show"), isError ? 6000 : 3500);
  };
}
