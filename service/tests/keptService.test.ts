// @vitest-environment node
// The account service of `make run`: its cluster is kept between starts in
// the data folder, and schema files are applied once each.
import { spawn } from 'node:child_process';
import { chmodSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { createClient } from '@supabase/supabase-js';
import pg from 'pg';
import { afterAll, describe, expect, it } from 'vitest';
import { assertPortFree, freePort, migrationFiles } from '../local/cluster';
import { readLocalConfig } from '../local/config';
import { startKeptService } from '../local/keptService';

const demo = readLocalConfig().demoAccounts.find((a) => a.confirmed)!;
const leftovers: string[] = [];

function tempFolder(): string {
  const dir = mkdtempSync(join(tmpdir(), 'rulmon-kept-'));
  // Under root the server's own user must pass through it.
  chmodSync(dir, 0o711);
  leftovers.push(dir);
  return dir;
}

afterAll(() => {
  for (const dir of leftovers) rmSync(dir, { recursive: true, force: true });
});

class NoWebSocket {}
async function signedIn(url: string, key: string) {
  const client = createClient(url, key, {
    auth: { persistSession: false, autoRefreshToken: false },
    realtime: { transport: NoWebSocket as never },
  });
  const { error } = await client.auth.signInWithPassword({ email: demo.email, password: demo.password });
  if (error) throw error;
  return client;
}

async function adminQuery<T extends pg.QueryResultRow>(url: string, sql: string): Promise<T[]> {
  const client = new pg.Client({ connectionString: url });
  await client.connect();
  try {
    return (await client.query<T>(sql)).rows;
  } finally {
    await client.end();
  }
}

describe('kept service', () => {
  it('keeps accounts and results across starts and applies a later schema file once', async () => {
    const folder = join(tempFolder(), 'account-service');
    const first = await startKeptService({ folder, port: 0 });
    leftovers.push(first.cluster.dir);
    try {
      expect(first.cluster.created).toBe(true);
      expect(first.cluster.applied).toEqual([
        'local:auth-schema.sql',
        ...migrationFiles().map((f) => f.split('/').pop()),
      ]);
      const client = await signedIn(first.url, first.anonKey);
      const { data: user } = await client.auth.getUser();
      const { error } = await client.from('test_results').insert({
        user_id: user.user!.id,
        variant: 98,
        correct_answers: 17,
        total_questions: 20,
        time_taken_seconds: 400,
      });
      expect(error).toBeNull();
    } finally {
      await first.stop();
    }

    const later = join(tempFolder(), '20990101000000_later.sql');
    writeFileSync(later, 'create table public.later_marks (n int); insert into public.later_marks values (1);');
    const migrations = [...migrationFiles(), later];
    for (const expected of [['20990101000000_later.sql'], []]) {
      const again = await startKeptService({ folder, port: 0, migrations });
      try {
        expect(again.cluster.created).toBe(false);
        expect(again.cluster.applied).toEqual(expected);
        const client = await signedIn(again.url, again.anonKey);
        const { data } = await client.from('test_results').select('variant, correct_answers, total_questions');
        expect(data).toEqual([{ variant: 98, correct_answers: 17, total_questions: 20 }]);
        expect(await adminQuery(again.cluster.adminUrl, 'select n from public.later_marks')).toEqual([{ n: 1 }]);
        // The demo accounts were not added twice.
        const users = await adminQuery<{ n: string }>(again.cluster.adminUrl, 'select count(*) as n from auth.users');
        expect(Number(users[0].n)).toBe(readLocalConfig().demoAccounts.length);
      } finally {
        await again.stop();
      }
    }
  }, 120_000);
});

const runScript = fileURLToPath(new URL('../local/run.ts', import.meta.url));
const root = fileURLToPath(new URL('../..', import.meta.url));

/** Runs `make run`'s starter with a program; answers its exit code and standard error. */
function runWith(env: NodeJS.ProcessEnv, program: string[], onStart?: (pid: number) => void) {
  return new Promise<{ code: number | null; stderr: string }>((resolve) => {
    const p = spawn(process.execPath, ['--import', 'tsx', runScript, ...program], {
      cwd: root,
      env: { ...process.env, ...env },
      stdio: ['ignore', 'ignore', 'pipe'],
    });
    let stderr = '';
    p.stderr.on('data', (chunk) => {
      stderr += chunk;
      if (onStart && stderr.includes('Account service:')) onStart(p.pid!);
    });
    p.on('exit', (code) => resolve({ code, stderr }));
  });
}

const node = (script: string) => [process.execPath, '-e', script];

describe('make run starter', () => {
  it('starts the program once the service answers and stops the service when the program ends', async () => {
    const port = await freePort();
    const env = { XDG_DATA_HOME: tempFolder(), RULMON_SERVICE_PORT: String(port) };
    const { anonKey } = await import('../local/jwt');
    const key = anonKey(readLocalConfig().jwtSecret);
    // The program signs in with the demo account.
    const probe = `fetch('http://127.0.0.1:${port}/auth/v1/token?grant_type=password', {
        method: 'POST',
        headers: { apikey: '${key}', 'content-type': 'application/json' },
        body: JSON.stringify({ email: '${demo.email}', password: '${demo.password}' }),
      }).then((r) => process.exit(r.ok ? 7 : 1), () => process.exit(2))`;
    const { code, stderr } = await runWith(env, node(probe));
    expect(stderr).toContain('Account service:');
    expect(code).toBe(7);
    await expect(assertPortFree(port)).resolves.toBeUndefined();
  }, 120_000);

  it('on Ctrl-C ends the program, then stops the service', async () => {
    const port = await freePort();
    const env = { XDG_DATA_HOME: tempFolder(), RULMON_SERVICE_PORT: String(port) };
    // The terminal sends the interrupt to the whole group; here starter and program get it in turn.
    const { code } = await runWith(env, node('setTimeout(() => {}, 60000)'), (pid) => {
      setTimeout(() => process.kill(pid, 'SIGINT'), 500);
    });
    expect(code).toBe(130);
    await expect(assertPortFree(port)).resolves.toBeUndefined();
  }, 120_000);

  it('says in one line why the service did not start and starts the program anyway', async () => {
    const taken = createServer();
    const port = await new Promise<number>((resolve) =>
      taken.listen(0, '127.0.0.1', () => resolve((taken.address() as { port: number }).port)),
    );
    try {
      const env = { XDG_DATA_HOME: tempFolder(), RULMON_SERVICE_PORT: String(port) };
      const { code, stderr } = await runWith(env, node('process.exit(5)'));
      expect(code).toBe(5);
      expect(stderr.trim().split('\n')).toEqual([
        `Account service not started, the program runs without it: port ${port} on 127.0.0.1 is in use (is the local service already running?)`,
      ]);
    } finally {
      taken.close();
    }
  }, 60_000);
});
