// @vitest-environment node
// Clusters in folders whose paths hold what a shell would read, letters
// beyond ASCII, or more characters than a Unix socket's path may have.
import { chmodSync, mkdirSync, realpathSync } from 'node:fs';
import { createServer } from 'node:net';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import { freePort, startCluster, startPostgres } from '../local/cluster';
import { clusterDir, startKeptCluster } from '../local/keptCluster';
import { withClient } from '../local/withClient';
import { tempFolder as newTempFolder } from './tempFolders';

function tempFolder(): string {
  const dir = newTempFolder('rulmon-paths-');
  // Under root the server's own user must pass through it to a throwaway cluster's folder.
  chmodSync(dir, 0o711);
  return dir;
}

const dataDirectory = (url: string) =>
  withClient(
    url,
    async (client) =>
      (await client.query<{ dir: string }>("select current_setting('data_directory') as dir")).rows[0].dir,
  );

const long = join('long-'.padEnd(100, 'x'), 'path-'.padEnd(100, 'x'));

describe('cluster folders', () => {
  it.each([
    { path: 'a space', name: 'with space' },
    { path: 'quotes', name: `it's "quoted"` },
    { path: 'shell text', name: '$x `true` back\\slash' },
    { path: 'letters beyond ASCII', name: "ма'лумот" },
    { path: 'more than 200 characters', name: long },
  ])(
    'the kept cluster starts in a folder whose path has $path',
    async ({ name }) => {
      const folder = join(tempFolder(), name, 'account-service');
      const cluster = await startKeptCluster({ folder, migrations: [] });
      try {
        // For an ordinary user inside the folder, so that the server is given its path.
        expect(cluster.dir).toBe(clusterDir(realpathSync(folder)));
        expect(await dataDirectory(cluster.adminUrl)).toBe(join(cluster.dir, 'data'));
      } finally {
        await cluster.stop();
      }
    },
    60_000,
  );

  it('a throwaway cluster starts under a temporary folder whose path has all of these', async () => {
    const awkward = join(tempFolder(), `with space it's "quoted" $x \`true\` back\\slash ма'лумот`, long);
    mkdirSync(awkward, { recursive: true, mode: 0o711 });
    const outside = process.env.TMPDIR;
    process.env.TMPDIR = awkward;
    try {
      const cluster = await startCluster();
      try {
        expect(cluster.dir.startsWith(awkward)).toBe(true);
        expect(await dataDirectory(cluster.adminUrl)).toBe(join(cluster.dir, 'data'));
      } finally {
        await cluster.stop();
      }
    } finally {
      if (outside === undefined) delete process.env.TMPDIR;
      else process.env.TMPDIR = outside;
    }
  }, 60_000);

  it('a server that does not start says its own reason in one line', async () => {
    const cluster = await startKeptCluster({ folder: join(tempFolder(), 'account-service'), migrations: [] });
    await cluster.stop();
    const port = await freePort();
    const taken = createServer().listen(port, '127.0.0.1');
    try {
      await expect(startPostgres(join(cluster.dir, 'data'), cluster.dir, port)).rejects.toThrow(
        /^PostgreSQL did not start: could not bind IPv4 address "127.0.0.1": Address already in use;[^\n]*$/,
      );
    } finally {
      taken.close();
    }
  }, 60_000);
});
