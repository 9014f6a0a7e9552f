// Temporary folders of one test file, removed after it together with the kept
// clusters of the data folders made in them: under root those clusters live
// in the server user's home, outside the temporary folder.
import { mkdtempSync, readdirSync, realpathSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll } from 'vitest';
import { removeAsServer } from '../local/cluster';
import { clusterDir } from '../local/keptCluster';

const made: string[] = [];

/** The data folders under DIR: those that hold a cluster's secret or a creation under way. */
function dataFolders(dir: string): string[] {
  return readdirSync(dir, { recursive: true, withFileTypes: true })
    .filter((entry) => entry.isFile() && (entry.name === 'secret' || entry.name === 'creating'))
    .map((entry) => realpathSync(entry.parentPath));
}

afterAll(async () => {
  for (const dir of made) {
    // Under root a cluster lies in the server user's home, where that user's own process removes it.
    for (const folder of dataFolders(dir)) await removeAsServer(clusterDir(folder)).catch(() => {});
    rmSync(dir, { recursive: true, force: true });
  }
});

/** A new temporary folder, named from PREFIX. */
export function tempFolder(prefix: string): string {
  const dir = mkdtempSync(join(tmpdir(), prefix));
  made.push(dir);
  return dir;
}
