// Page actions the browser tests share: what a user's click or edit does,
// sent through the page itself (the studio shows some engine controls only
// in their section, so a pointer click could not reach them).

/** A click on the element with that id, as a script's click() sends it. */
export const clickId = (page, id) => page.evaluate((id) => document.getElementById(id).click(), id);

/** A field's new value with the input and change events of an edit. */
export const setField = (page, id, value) =>
  page.evaluate(
    ({ id, value }) => {
      const el = document.getElementById(id);
      el.value = value;
      el.dispatchEvent(new Event("input", { bubbles: true }));
      el.dispatchEvent(new Event("change", { bubbles: true }));
    },
    { id, value },
  );

/** A checkbox ticked (or not) with its change event. */
export const tick = (page, id, on = true) =>
  page.evaluate(
    ({ id, on }) => {
      const el = document.getElementById(id);
      el.checked = on;
      el.dispatchEvent(new Event("change", { bubbles: true }));
    },
    { id, on },
  );

/** From now on every notice through the global `k` (which the engine calls by name) lands in window.__notes. */
export async function recordNotices(page) {
  await page.evaluate(() => {
    const shown = globalThis.k;
    window.__notes = [];
    globalThis.k = (text, err) => {
      window.__notes.push({ text, err: !!err });
      shown(text, err);
    };
  });
}

/** A territory of the given units, named and coloured as the panel's fields say. */
export async function makeTerritory(page, keys, name = "", colour = "#3d9be9") {
  await page.evaluate(
    ({ keys, name, colour }) => {
      zelvoStudioBridge.selectKeys(keys, "replace");
      document.getElementById("inpGebName").value = name;
      document.getElementById("inpGebColor").value = colour;
      document.getElementById("btnGebCreate").click();
    },
    { keys, name, colour },
  );
}

/** The colour mode's radio button: "einzel", "verlauf" or "cluster". */
export const chooseMode = (page, mode) =>
  page.evaluate((mode) => {
    const r = document.querySelector(`input[name="fm"][value="${mode}"]`);
    r.checked = true;
    r.dispatchEvent(new Event("change", { bubbles: true }));
  }, mode);

/** The import panel in view; with the studio shell, its rail shows one section's panels at a time. */
export async function showImportPanel(page) {
  await page.evaluate(() => {
    const panel = document.getElementById("panImport");
    const rail = document.getElementById("studio-daten");
    if (!rail) panel.open = true;
    else if (!panel.classList.contains("studio-visible")) rail.click();
  });
  await page.locator("#dropzone").waitFor({ state: "visible" });
}
