// Fingerprints of what WebP pictures show: a hash of their decoded pixels, so two files that
// look the same match even when their bytes differ.
import { execFile } from 'node:child_process';
import { cpus } from 'node:os';
import { promisify } from 'node:util';

const run = promisify(execFile);

// One shell per share of the pictures: starting a decoder from Node for each picture costs more
// than decoding it.
const SCRIPT = 'for f do dwebp -quiet "$f" -pam -o - | sha256sum | cut -c1-64 || echo -; done';

/** [path, hash of the decoded pixels] for each picture, in the given order. */
export async function pictureHashes(paths: string[]): Promise<[string, string][]> {
  const shares = Math.max(2, cpus().length);
  const size = Math.ceil(paths.length / shares) || 1;
  const parts: string[][] = [];
  for (let i = 0; i < paths.length; i += size) parts.push(paths.slice(i, i + size));
  const hashes = await Promise.all(parts.map(async (p) => (await run('sh', ['-c', SCRIPT, 'sh', ...p], { maxBuffer: 1 << 24 })).stdout.trim().split('\n')));
  return paths.map((p, i) => [p, hashes.flat()[i]]);
}
