// Temporary folders of one test file, removed after it together with the kept
// clusters of the data folders made in them: under root those clusters live
// in the server user's home, outside the temporary folder.
import { mkdtempSync, readdirSync, realpathSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll } from 'vitest';
import { clusterDir } from '../local/keptCluster';

const made: string[] = [];

/** The data folders under DIR: those that hold a cluster's secret or a creation under way. */
function dataFolders(dir: string): string[] {
  return readdirSync(dir, { recursive: true, withFileTypes: true })
    .filter((entry) => entry.isFile() && (entry.name === 'secret' || entry.name === 'creating'))
    .map((entry) => realpathSync(entry.parentPath));
}

afterAll(() => {
  for (const dir of made) {
    for (const folder of dataFolders(dir)) rmSync(clusterDir(folder), { recursive: true, force: true });
    rmSync(dir, { recursive: true, force: true });
  }
});

/** A new temporary folder, named from PREFIX. */
export function tempFolder(prefix: string): string {
  const dir = mkdtempSync(join(tmpdir(), prefix));
  made.push(dir);
  return dir;
}
