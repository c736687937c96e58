// The page's yes-or-no question. In the desktop host `confirm` answers
// later, with a promise of the user's choice; in a browser it answers at
// once. Either way the caller waits, and does nothing on a no.
export async function confirmed(question) {
  return Boolean(await globalThis.confirm(question));
}
