import { test } from "node:test";
import assert from "node:assert/strict";
import { createDrawnCache } from "./drawn-cache.js";
import { loadGeodata } from "../state/geodata.js";
import { rawOf, square } from "../../../tests/fixtures/geodata.js";

const ALL = { D: true, A: true, C: true };

test("the stored geometry's path data is written when first read, and a territory edit writes only the units it changed", () => {
  const geo = loadGeodata(rawOf({ D01001: [square(0, 0)], D01002: [square(10, 0)], D02001: [square(40, 0)] }));
  const written = [];
  // Each unit's path data names its members.
  const outlines = {
    write(sink, members, from, to) {
      const text = Array.from(members.subarray(from, to), (i) => geo.keys[i]).join("+");
      written.push(text);
      sink.push(text);
      return 0;
    },
  };
  const cache = createDrawnCache({ geo, outlines, mark: () => {} });
  const none = new Int32Array(geo.keys.length).fill(-1);
  const first = cache("plz2", ALL, none);
  assert.equal(first.written(), null);
  assert.deepEqual(written, [], "nothing is written before the path data is read");
  assert.deepEqual(first.ds, ["D01001+D01002", "D02001"]);
  assert.deepEqual(written, ["D01001+D01002", "D02001"]);

  // D01002 goes to a territory: only D01 is outlined anew.
  const edited = none.slice();
  edited[1] = 7;
  assert.deepEqual(cache("plz2", ALL, edited).ds, ["D01001", "D02001"]);
  assert.deepEqual(written.slice(2), ["D01001"]);
  // Back to the first drawing: found as it was, nothing written.
  assert.equal(cache("plz2", ALL, none), first);
  assert.equal(written.length, 3);
});
