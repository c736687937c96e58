// What the lists of the panel "Standorte" show: the sites a filter text
// leaves and the count of sites per group.

/** The filter text as the lists compare it: trimmed, lower case as German writes it. */
export const filterNeedle = (text) => text.trim().toLocaleLowerCase("de");

/**
 * Whether a site matches the needle: any of its texts (name, postal code as
 * entered and as shown, group name) holds it; a needle never runs from one
 * text into the next. An empty needle matches every site.
 */
export function siteMatches(texts, needle) {
  if (!needle) return true;
  return texts.join("\n").toLocaleLowerCase("de").includes(needle);
}

/** Group id -> the count of its sites. */
export function sitesPerGroup(orte) {
  const counts = new Map();
  for (const s of orte) counts.set(s.g, (counts.get(s.g) ?? 0) + 1);
  return counts;
}
