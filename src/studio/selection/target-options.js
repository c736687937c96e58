// The options of the selection bar's target select. It remembers a list
// position, not a territory: after a change of the list the same position
// may name another territory.

export const TARGET_PROMPT = "Zielgebiet wählen…";

/**
 * Options [{text, value}] for the territory rows' names (in row order) and
 * the value to select again: the noted one while it still names a row,
 * otherwise the prompt's empty value.
 */
export function targetOptions(names, noted) {
  const options = [{ text: TARGET_PROMPT, value: "" }];
  names.forEach((name, i) => options.push({ text: name || `Gebiet ${i + 1}`, value: String(i) }));
  const keep = noted !== "" && /^\d+$/.test(String(noted)) && Number(noted) < names.length;
  return { options, selected: keep ? String(Number(noted)) : "" };
}
