// Waits and steps of the studio's browser tests: a wait for a condition in
// the page whose failure names what it waited for, and the colour mode as
// the panel's radio buttons choose it.

/** Waits until `fn(arg)` holds in the page; the failure names what it waited for. */
export async function until(page, what, fn, arg) {
  try {
    await page.waitForFunction(fn, arg, { timeout: 10000 });
  } catch (e) {
    throw new Error(`waited in vain for ${what}: ${e.message.split("\n")[0]}`);
  }
}

/** The colour mode `einzel`, `verlauf` or `cluster`, chosen with its radio button. */
export const chooseMode = (page, mode) =>
  page.evaluate((mode) => {
    const r = document.querySelector(`input[name=fm][value=${mode}]`);
    r.checked = true;
    r.dispatchEvent(new Event("change", { bubbles: true }));
  }, mode);
