import { test } from "node:test";
import assert from "node:assert/strict";
import { createPathSink, escapeMarkup } from "./path-sink.js";

// Reads path data back into absolute points per subpath (M, l, z only).
function parse(d) {
  const out = [];
  const re = /([MlZz])|(-?\d+)/g;
  let cmd = null, nums = [], cur;
  const flush = () => {
    if (cmd === "M") {
      cur = [[nums[0], nums[1]]];
      out.push(cur);
    } else if (cmd === "l") {
      for (let i = 0; i < nums.length; i += 2) {
        const [px, py] = cur[cur.length - 1];
        cur.push([px + nums[i], py + nums[i + 1]]);
      }
    }
    nums = [];
  };
  let m;
  while ((m = re.exec(d))) {
    if (m[1]) {
      flush();
      cmd = m[1];
    } else nums.push(Number(m[2]));
  }
  flush();
  return out;
}

test("rings and lines read back to the points they were made of", () => {
  const cases = [
    [[0, 0], [10, 0], [10, 10]],
    [[25469, 4384], [25439, 4384], [25437, 4365], [25520, 4316], [25575, 4316], [25596, 4341]],
    [[-817, 10000], [20000, -12], [-5, -5], [123456, 7]],
    [[5, 5], [5, 6]],
  ];
  for (const pts of cases) {
    const flat = Int32Array.from(pts.flat());
    const s = createPathSink(4); // tiny start: growing is exercised
    s.ringFlat(flat, 0, pts.length);
    s.lineFlat(flat, 0, pts.length);
    const ids = Int32Array.from(pts.map((_, i) => i));
    s.ringVertices(ids, 0, pts.length, Int32Array.from(pts.map((p) => p[0])), Int32Array.from(pts.map((p) => p[1])));
    const d = s.join();
    assert.equal((d.match(/z/g) || []).length, 2, d);
    assert.deepEqual(parse(d), [pts, pts, pts], d);
  }
});

test("markup text with non-ASCII letters and escapes survives the byte buffer", () => {
  const s = createPathSink(2);
  const key = 'O:D:Müllrose, "Groß" & <Klein>';
  s.push(`<path data-k="${escapeMarkup(key)}" d="`);
  s.ringFlat(Int32Array.from([1, 2, 3, 4, 5, 6]), 0, 3);
  s.push('"/>ß');
  assert.equal(s.join(), '<path data-k="O:D:Müllrose, &quot;Groß&quot; &amp; &lt;Klein&gt;" d="M1 2l2 2 2 2z"/>ß');
});
