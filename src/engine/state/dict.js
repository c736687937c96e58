// Tables keyed by unit key are objects without a prototype, so that no key
// ("__proto__", "constructor") can reach Object.prototype.

export const emptyDict = () => Object.create(null);

// A plain indexed loop: about twice as fast as Object.assign or spreading
// on tables of thousands of keys.
export function copyDict(dict) {
  const out = Object.create(null);
  const keys = Object.keys(dict);
  for (let i = 0; i < keys.length; i++) out[keys[i]] = dict[keys[i]];
  return out;
}
