#!/usr/bin/env node
// Signs a release's update package and writes the update manifest that the
// program's updater reads (latest.json):
//
//   ZELVO_RELEASE_KEY=/path/to/minisign.key node tools/release/sign-update.js \
//     --version 1.0.15 --package dist/zelvo-builder-1.0.15-installer \
//     --url https://updates.zelvo.de/updates/zelvo-builder-1.0.15-installer \
//     [--notes-file notes.txt] [--out latest.json]
//
// The secret key is named by ZELVO_RELEASE_KEY and never copied anywhere;
// minisign asks for its password on the terminal. The signature goes next
// to the package (.minisig) and, Base64-encoded, into the manifest.
import { execFileSync } from "node:child_process";
import { readFileSync, statSync, writeFileSync } from "node:fs";
import { resolve } from "node:path";
import { fileURLToPath } from "node:url";

export const PLATFORM = "linux-x86_64";

/** What the signature's trusted comment says: the program checks it against the offer. */
export const trustedComment = (version) => `zelvo-builder ${version} ${PLATFORM}`;

const SEMVER = /^(0|[1-9]\d*)\.(0|[1-9]\d*)\.(0|[1-9]\d*)(-[0-9A-Za-z.-]+)?(\+[0-9A-Za-z.-]+)?$/;

export function parseArgs(argv) {
  const args = {};
  for (let i = 0; i < argv.length; i += 2) {
    const key = argv[i];
    if (!key.startsWith("--") || i + 1 >= argv.length) throw new Error(`unexpected argument ${key}`);
    args[key.slice(2)] = argv[i + 1];
  }
  for (const needed of ["version", "package", "url"]) if (!args[needed]) throw new Error(`--${needed} is missing`);
  if (!SEMVER.test(args.version)) throw new Error(`--version ${args.version} is no semantic version`);
  if (new URL(args.url).protocol !== "https:") throw new Error("--url must be an https URL");
  return args;
}

/**
 * The manifest for one signed package. Its size in bytes gives the
 * program's download of it an end in time.
 */
export function manifest({ version, notes, url, signatureText, size, date = new Date() }) {
  return {
    version,
    notes,
    pub_date: date.toISOString().replace(/\.\d{3}Z$/, "Z"),
    platforms: { [PLATFORM]: { url, signature: Buffer.from(signatureText, "utf8").toString("base64"), size } },
  };
}

export function signUpdate(argv, env = process.env) {
  const args = parseArgs(argv);
  const key = env.ZELVO_RELEASE_KEY;
  if (!key) throw new Error("ZELVO_RELEASE_KEY must name the minisign secret key file");
  const pkg = resolve(args.package);
  const sig = pkg + ".minisig";
  execFileSync("minisign", ["-S", "-s", key, "-m", pkg, "-x", sig, "-t", trustedComment(args.version)], {
    stdio: ["inherit", "ignore", "inherit"],
  });
  const notes = args["notes-file"] ? readFileSync(args["notes-file"], "utf8").trim() : "";
  const out = manifest({ version: args.version, notes, url: args.url, signatureText: readFileSync(sig, "utf8"), size: statSync(pkg).size });
  writeFileSync(args.out || "latest.json", JSON.stringify(out, null, 2) + "\n");
  return out;
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  try {
    signUpdate(process.argv.slice(2));
  } catch (e) {
    console.error(`sign-update: ${e.message}`);
    process.exit(1);
  }
}
