// @vitest-environment node
// Under root the suite also runs one kept service as an ordinary user, with a
// data folder of its own: started, stored into and started again. What only
// such a user meets (a server run as itself, no system socket folder it may
// write to) fails here, even where every other test runs as root.
import { spawn } from 'node:child_process';
import { chmodSync, chownSync, mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { describe, expect, it } from 'vitest';
import { userInfoOf } from '../local/cluster';
import { bindMounted, tsScript } from './tsScript';
import { tempFolder } from './tempFolders';

const root = fileURLToPath(new URL('../..', import.meta.url));
const USER = 'nobody';

/** What the learner's run does, from the code at CODE: two starts, storing a result in the first. */
const learnersRun = (code: string) => `
  const { startKeptService } = await import(${JSON.stringify(join(code, 'service/local/keptService.ts'))});
  const { readLocalConfig } = await import(${JSON.stringify(join(code, 'service/local/config.ts'))});
  const demo = readLocalConfig().demoAccounts.find((a) => a.confirmed);
  const seen = [];
  for (const store of [true, false]) {
    const service = await startKeptService({ port: 0 });
    try {
      const headers = { apikey: service.anonKey, 'content-type': 'application/json' };
      const session = await fetch(service.url + '/auth/v1/token?grant_type=password', {
        method: 'POST',
        headers,
        body: JSON.stringify({ email: demo.email, password: demo.password }),
      }).then((res) => res.json());
      const as = { ...headers, authorization: 'Bearer ' + session.access_token };
      if (store) {
        const stored = await fetch(service.url + '/rest/v1/test_results', {
          method: 'POST',
          headers: as,
          body: JSON.stringify({ user_id: session.user.id, variant: 64, correct_answers: 19, total_questions: 20, time_taken_seconds: 300 }),
        });
        if (!stored.ok) throw new Error('not stored: ' + (await stored.text()));
      }
      const rows = await fetch(service.url + '/rest/v1/test_results?select=variant', { headers: as }).then((res) => res.json());
      seen.push({ created: service.cluster.created, variants: rows.map((row) => row.variant), folder: service.folder });
    } finally {
      await service.stop();
    }
  }
  console.log(JSON.stringify(seen));
`;

describe.runIf(process.getuid?.() === 0)('as an ordinary user', () => {
  it('a kept service starts, keeps a result and starts again with it', async () => {
    const { uid, gid } = userInfoOf(USER);
    const home = tempFolder('rulmon-learner-');
    mkdirSync(join(home, 'tmp'));
    for (const path of [home, join(home, 'tmp')]) chownSync(path, uid, gid);
    // The clone may lie where that user cannot pass (under /root): its code is
    // reached through a mount point of its own, in a mount namespace of the run's.
    const code = tempFolder('rulmon-code-');
    chmodSync(code, 0o755);
    const env = [`HOME=${home}`, `XDG_DATA_HOME=${join(home, 'data')}`, `TMPDIR=${join(home, 'tmp')}`];
    const [command, ...args] = bindMounted(
      root,
      code,
      [
        'runuser',
        '-u',
        USER,
        '--',
        'env',
        `PATH=${process.env.PATH}`,
        ...env,
        process.execPath,
        ...tsScript(learnersRun(code)),
      ],
      { enter: true },
    );
    const run = spawn(command, args, { stdio: ['ignore', 'pipe', 'pipe'] });
    let out = '';
    let err = '';
    run.stdout.on('data', (chunk) => (out += chunk));
    run.stderr.on('data', (chunk) => (err += chunk));
    const status = await new Promise((resolve) => run.on('close', resolve));
    expect({ status, err }).toEqual({ status: 0, err: '' });
    const folder = join(home, 'data', 'uz.rulmon.app', 'account-service');
    expect(JSON.parse(out)).toEqual([
      { created: true, variants: [64], folder },
      { created: false, variants: [64], folder },
    ]);
  }, 120_000);
});
