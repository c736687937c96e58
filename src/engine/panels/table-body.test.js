import { test } from "node:test";
import assert from "node:assert/strict";
import { reconcileChildren } from "./table-body.js";

// A parent over an array of named nodes that counts the DOM operations.
function parentOf(names) {
  const kids = [];
  const nodes = new Map();
  const node = (name) => {
    if (!nodes.has(name)) {
      nodes.set(name, {
        name,
        get nextSibling() {
          return kids[kids.indexOf(this) + 1] ?? null;
        },
      });
    }
    return nodes.get(name);
  };
  const parent = {
    ops: 0,
    get firstChild() {
      return kids[0] ?? null;
    },
    insertBefore(n, ref) {
      const at = kids.indexOf(n);
      if (at >= 0) kids.splice(at, 1);
      kids.splice(ref ? kids.indexOf(ref) : kids.length, 0, n);
      parent.ops++;
    },
    removeChild(n) {
      kids.splice(kids.indexOf(n), 1);
      parent.ops++;
    },
    replaceChildren(...ns) {
      kids.splice(0, kids.length, ...ns);
      parent.ops++;
    },
    names: () => kids.map((k) => k.name),
  };
  kids.push(...names.map(node));
  return { parent, node };
}

test("the children become the given nodes, touching only those not already in place", () => {
  // [what, children before, children wanted, operations at most]
  const cases = [
    ["nothing changed", ["T1", "s0", "a", "b", "c", "s1"], ["T1", "s0", "a", "b", "c", "s1"], 0],
    ["scrolled down by two rows", ["T1", "s0", "a", "b", "c", "d", "s1"], ["T1", "s0", "c", "d", "e", "f", "s1"], 4],
    ["scrolled up by one row", ["s0", "b", "c", "d", "s1"], ["s0", "a", "b", "c", "s1"], 2],
    ["a row made anew in the middle", ["a", "b", "c"], ["a", "b2", "c"], 2],
    ["a pinned row beyond the window keeps its place", ["s0", "a", "b", "s1", "x", "s2"], ["s0", "b", "c", "s1", "x", "s2"], 2],
    ["from empty", [], ["a", "b"], 1],
    ["to empty", ["a", "b"], [], 2],
    ["mostly new", ["a", "b", "c", "d"], ["d", "e", "f", "g"], 1],
    ["reordered", ["a", "b", "c"], ["c", "a", "b"], 1],
  ];
  for (const [what, before, wanted, most] of cases) {
    const { parent, node } = parentOf(before);
    reconcileChildren(parent, wanted.map(node));
    assert.deepEqual(parent.names(), wanted, what);
    assert.ok(parent.ops <= most, `${what}: ${parent.ops} operations, at most ${most}`);
  }
});
