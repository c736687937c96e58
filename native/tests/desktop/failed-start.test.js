// A start that fails where a display exists: the reason appears in a
// message window in German, and the program ends with status 101 once the
// user has closed it; standard error has the reason too.
import { test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { start, freshProfile } from "./harness.js";
import { mountTmpfs } from "./tmpfs.js";

const cases = [
  [
    "the data folder's place is a file",
    (profile) => {
      const file = path.join(profile.dir, "daten");
      fs.writeFileSync(file, "");
      return { XDG_DATA_HOME: file };
    },
  ],
  [
    "the home is read-only",
    (profile) => {
      const home = path.join(profile.dir, "home");
      mountTmpfs(home, "size=1m,ro");
      return { HOME: home, XDG_DATA_HOME: path.join(home, ".local/share"), XDG_CACHE_HOME: path.join(home, ".cache") };
    },
  ],
];

for (const [name, setUp] of cases) {
  test(`a failed start is shown in a message window: ${name}`, async () => {
    const profile = freshProfile();
    const app = await start({ profile, env: { ...setUp(profile), LANG: "C.UTF-8", LC_ALL: "C.UTF-8" }, waitLoaded: false });
    try {
      const dialog = await app.oneDialog("message", "the message window of the failed start", 30000);
      assert.match(dialog.text, /^Zelvo Builder konnte nicht starten\nDer Datenordner „.+de\.zelvo\.vertriebskarten\.builder“ kann nicht angelegt werden: .+/);
      assert.equal(app.child.exitCode, null, "the program waits for the window");
      assert.equal((await app.answer("ok")).ok, true);
      const { code } = await app.exited;
      assert.equal(code, 101);
      assert.match(app.stderr, /^Zelvo Builder konnte nicht starten: Der Datenordner „.+“ kann nicht angelegt werden: .+$/m);
    } finally {
      app.kill();
    }
  });
}
