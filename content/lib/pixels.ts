// Fingerprints of what WebP pictures show: a hash of their decoded pixels, so two files that
// look the same match even when their bytes differ.
import { execFile } from 'node:child_process';
import { cpus } from 'node:os';
import { promisify } from 'node:util';

const run = promisify(execFile);

// One shell per share of the pictures: starting a decoder from Node for each picture costs more
// than decoding it.
// A picture that does not decode gives the hash of nothing, reported as an empty fingerprint.
const EMPTY = 'e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855';
const SCRIPT = `for f do h=$(dwebp -quiet "$f" -pam -o - 2>/dev/null | sha256sum | cut -c1-64); [ "$h" = ${EMPTY} ] && h=-; echo "$h"; done`;

/** [path, hash of the decoded pixels] for each picture, in the given order; "" when it does not decode. */
export async function pictureHashes(paths: string[]): Promise<[string, string][]> {
  const shares = Math.max(2, cpus().length);
  const size = Math.ceil(paths.length / shares) || 1;
  const parts: string[][] = [];
  for (let i = 0; i < paths.length; i += size) parts.push(paths.slice(i, i + size));
  const hashes = await Promise.all(
    parts.map(async (p) =>
      (await run('sh', ['-c', SCRIPT, 'sh', ...p], { maxBuffer: 1 << 24 })).stdout.trim().split('\n'),
    ),
  );
  const flat = hashes.flat();
  return paths.map((p, i) => [p, flat[i] === '-' ? '' : flat[i]]);
}
