// @vitest-environment node
// The HTTP front: the hosted service's answers for sign-in, tokens and
// sign-out, refusal of anything outside its allow-lists, CORS, and serving on
// past dropped connections, to the client or to the database, until it closes.
import { readFileSync } from 'node:fs';
import { Agent, request as httpRequest } from 'node:http';
import { connect, createServer as createNetServer, type Socket } from 'node:net';
import type pg from 'pg';
import { beforeAll, describe, expect, it, vi } from 'vitest';
import { clusterUrls, freePort } from '../local/cluster';
import { readLocalConfig } from '../local/config';
import { signJwt, verifyJwt } from '../local/jwt';
import { startServer } from '../local/server';
import { startFront } from '../local/startLocalService';
import { actAs, adminClient, anonClient, type Learner, newLearner, service, stored } from './learners';

const get = (path: string, headers: Record<string, string> = {}, method = 'GET') =>
  fetch(`${service.url}${path}`, { method, headers: { apikey: service.anonKey, ...headers } });

/** The database addresses of this run's cluster. */
function cluster() {
  const admin = new URL(service.adminUrl);
  return clusterUrls(decodeURIComponent(admin.password), Number(admin.port));
}

/** A front of its own in this process, on this run's cluster, so that what it prints and how it ends are seen here. */
async function ownFront() {
  const config = readLocalConfig();
  return startServer({
    port: await freePort(),
    jwtSecret: config.jwtSecret,
    accessTokenSeconds: config.accessTokenSeconds,
    allowedOrigins: config.allowedOrigins,
    ...cluster(),
  });
}

const accessToken = async (learner: Learner) => (await learner.client.auth.getSession()).data.session!.access_token;

const pidOf = async (client: pg.Client) =>
  (await client.query<{ pid: number }>('select pg_backend_pid() as pid')).rows[0].pid;

/** The backend of the one statement waiting for a lock that backend PID holds, once it waits. */
async function blockedBy(watch: pg.Client, pid: number): Promise<number> {
  let waiting = 0;
  await vi.waitFor(
    async () => {
      const r = await watch.query<{ pid: number }>(
        'select pid from pg_stat_activity where $1 = any(pg_blocking_pids(pid))',
        [pid],
      );
      expect(r.rows).toHaveLength(1);
      waiting = r.rows[0].pid;
    },
    { timeout: 10_000, interval: 20 },
  );
  return waiting;
}

let me: Learner;
beforeAll(async () => {
  me = await newLearner();
});

describe('sign-in', () => {
  it('answers the hosted service’s messages', async () => {
    const unconfirmed = await newLearner({ confirmed: false });
    const cases: [string, string, string][] = [
      [me.email, 'wrong-password', 'Invalid login credentials'],
      ['nobody@rulmon.test', me.password, 'Invalid login credentials'],
      [unconfirmed.email, unconfirmed.password, 'Email not confirmed'],
    ];
    for (const [email, password, message] of cases) {
      const { data, error } = await anonClient().auth.signInWithPassword({ email, password });
      expect(data.session).toBeNull();
      expect(error?.status).toBe(400);
      expect(error?.message).toBe(message);
    }
  });

  it('gives a session whose token names the learner and the demo accounts work', async () => {
    const demo = readLocalConfig().demoAccounts.find((a) => a.confirmed)!;
    const { data, error } = await anonClient().auth.signInWithPassword({ email: demo.email, password: demo.password });
    expect(error).toBeNull();
    const claims = verifyJwt(data.session!.access_token, readLocalConfig().jwtSecret);
    expect(claims.ok && claims.claims.sub).toBe(data.user!.id);
    expect(claims.ok && claims.claims.role).toBe('authenticated');
  });
});

describe('request bodies', () => {
  it.each([
    [
      'too large for the token endpoint',
      () => JSON.stringify({ email: 'a@b.uz', password: 'x'.repeat(20 << 20) }),
      413,
      'request_too_large',
    ],
    ['nested too deeply for the token endpoint', () => '['.repeat(100_000) + ']'.repeat(100_000), 400, 'bad_json'],
  ])(
    'a body %s is refused in the hosted shape and the service keeps serving',
    async (_what, body, status, errorCode) => {
      const r = await fetch(`${service.url}/auth/v1/token?grant_type=password`, {
        method: 'POST',
        headers: { apikey: service.anonKey, 'Content-Type': 'application/json' },
        body: body(),
      });
      expect(r.status).toBe(status);
      expect(await r.json()).toMatchObject({ code: status, error_code: errorCode });
      expect((await me.client.from('profiles').select('id')).data).toEqual([{ id: me.id }]);
    },
  );
});

describe('kept-alive connections', () => {
  /** One request on AGENT; answers its status and the socket it went over. */
  const request = (agent: Agent, path: string, body?: string) =>
    new Promise<{ status: number; socket: Socket }>((resolve, reject) => {
      const req = httpRequest(`${service.url}${path}`, {
        agent,
        method: body === undefined ? 'GET' : 'POST',
        headers: { apikey: service.anonKey, 'Content-Type': 'application/json' },
      });
      req.on('response', (res) => {
        res.resume();
        res.on('end', () => resolve({ status: res.statusCode!, socket: req.socket! }));
      });
      req.on('error', reject);
      req.end(body);
    });

  it.each([
    ['the token endpoint', '/auth/v1/token?grant_type=password'],
    ['a procedure', '/rest/v1/rpc/record_question_answers'],
  ])('stay open after %s refuses a body too large', async (_what, path) => {
    const agent = new Agent({ keepAlive: true, maxSockets: 1 });
    try {
      const tooLarge = JSON.stringify({ p_answers: 'x'.repeat(2 << 20) });
      const answers = [await request(agent, '/rest/v1/profiles?select=id'), await request(agent, path, tooLarge)];
      for (let i = 0; i < 3; i++) answers.push(await request(agent, '/rest/v1/profiles?select=id'));
      expect(answers.map((a) => a.status)).toEqual([401, 413, 401, 401, 401]);
      expect(new Set(answers.map((a) => a.socket)).size).toBe(1);
    } finally {
      agent.destroy();
    }
  });
});

describe('tokens and sign-out', () => {
  it('rotates refresh tokens; a used one is refused and ends the session', async () => {
    const learner = await newLearner();
    const { data: first } = await learner.client.auth.getSession();
    const used = first.session!.refresh_token;
    const renewed = await learner.client.auth.refreshSession();
    expect(renewed.error).toBeNull();
    expect(renewed.data.session!.refresh_token).not.toBe(used);
    const again = await anonClient().auth.refreshSession({ refresh_token: used });
    expect(again.error?.message).toBe('Invalid Refresh Token: Already Used');
    // A reused token ends its session, the renewed tokens included.
    const lookup = await get('/auth/v1/user', { Authorization: `Bearer ${renewed.data.session!.access_token}` });
    expect(lookup.status).toBe(403);
  });

  it('signs out every session of the learner', async () => {
    const learner = await newLearner();
    const other = anonClient();
    await other.auth.signInWithPassword({ email: learner.email, password: learner.password });
    const token = (await other.auth.getSession()).data.session!.access_token;
    expect((await learner.client.auth.signOut({ scope: 'global' })).error).toBeNull();
    const lookup = await get('/auth/v1/user', { Authorization: `Bearer ${token}` });
    expect(lookup.status).toBe(403);
    expect((await lookup.json()).msg).toBe('Session from session_id claim in JWT does not exist');
  });

  it('refuses a forged, expired or missing token', async () => {
    const now = Math.floor(Date.now() / 1000);
    const claims = { sub: me.id, role: 'authenticated', exp: now + 60 };
    const forged = signJwt(claims, 'not-the-secret-of-this-service-at-all');
    const expired = signJwt({ ...claims, exp: now - 1 }, readLocalConfig().jwtSecret);
    for (const token of [forged, expired]) {
      expect((await get('/auth/v1/user', { Authorization: `Bearer ${token}` })).status).toBe(403);
      const rest = await get('/rest/v1/profiles?select=id', { Authorization: `Bearer ${token}` });
      expect(rest.status).toBe(401);
    }
    expect((await fetch(`${service.url}/rest/v1/profiles`)).status).toBe(401);
    expect((await get('/rest/v1/profiles', { apikey: forged })).status).toBe(401);
  });
});

describe('data requests', () => {
  let auth: Record<string, string>;
  beforeAll(async () => {
    auth = { Authorization: `Bearer ${(await me.client.auth.getSession()).data.session!.access_token}` };
  });

  it.each([
    ['/rest/v1/pg_authid?select=*', 404],
    ['/rest/v1/profiles?select=id,rolpassword', 400],
    ['/rest/v1/profiles?select=id::text', 400],
    ['/rest/v1/profiles?select=(select%201)', 400],
    ['/rest/v1/profiles?order=id;drop%20table%20profiles', 400],
    ['/rest/v1/profiles?id=in.(1)', 400],
    ['/rest/v1/profiles?%22id%22=eq.1', 400],
    ['/rest/v1/profiles?limit=1;select', 400],
    ['/rest/v1/rpc/pg_sleep', 404],
    ['/rest/v1/rpc/handle_new_user', 404],
  ])('refuses %s', async (path, status) => {
    const r = await get(path, auth, path.includes('/rpc/') ? 'POST' : 'GET');
    expect(r.status).toBe(status);
    expect(await r.json()).toHaveProperty('message');
    expect((await me.client.from('profiles').select('id')).data).toEqual([{ id: me.id }]);
  });

  it('binds filter values instead of writing them into the query', async () => {
    const r = await get(`/rest/v1/profiles?select=id&id=eq.${encodeURIComponent(`${me.id}' or '1'='1`)}`, auth);
    expect(r.status).toBe(400);
    expect((await r.json()).code).toBe('22P02');
  });

  it.each([
    [
      'a deeply nested body',
      '/rest/v1/rpc/record_question_answers',
      () => '{"p_answers":' + '['.repeat(100_000) + ']'.repeat(100_000) + '}',
      400,
      'PGRST102',
    ],
    [
      'a row for the best-results view',
      '/rest/v1/best_test_results',
      () => JSON.stringify({ variant: 1, correct_answers: 20, total_questions: 20 }),
      400,
      '55000',
    ],
  ])('answers %s with the hosted status and keeps serving', async (_what, path, body, status, code) => {
    const r = await fetch(`${service.url}${path}`, {
      method: 'POST',
      headers: { apikey: service.anonKey, ...auth, 'Content-Type': 'application/json' },
      body: body(),
    });
    expect(r.status).toBe(status);
    expect((await r.json()).code).toBe(code);
    expect((await me.client.from('profiles').select('id')).data).toEqual([{ id: me.id }]);
  });

  it('counts exactly with HEAD and no rows', async () => {
    const r = await get('/rest/v1/profiles?select=*&id=eq.' + me.id, { ...auth, Prefer: 'count=exact' }, 'HEAD');
    expect(r.status).toBe(200);
    expect(r.headers.get('content-range')).toBe('0-0/1');
    expect(await r.text()).toBe('');
  });
});

describe('dropped connections', () => {
  it('print nothing and the service keeps serving', async () => {
    const front = await ownFront();
    const port = Number(new URL(front.url).port);
    const printed = vi.spyOn(console, 'error');
    let calls: unknown[][];
    try {
      const token = await accessToken(me);
      const heads = [
        `POST /rest/v1/rpc/record_question_answers HTTP/1.1\r\nAuthorization: Bearer ${token}\r\n`,
        'POST /rest/v1/test_results HTTP/1.1\r\n',
        'POST /auth/v1/token?grant_type=password HTTP/1.1\r\n',
      ];
      // Each request promises a body of 1,000 bytes, sends a few and hangs up.
      const drop = (head: string) =>
        new Promise<void>((resolve, reject) => {
          const socket = connect(port, '127.0.0.1', () => {
            socket.write(
              `${head}Host: 127.0.0.1\r\napikey: ${service.anonKey}\r\nContent-Type: application/json\r\nContent-Length: 1000\r\n\r\n{"p_answers":[`,
              () => setTimeout(() => socket.destroy(), 20),
            );
          });
          socket.on('close', () => resolve());
          socket.on('error', reject);
        });
      for (let round = 0; round < 10; round++) await Promise.all(heads.map(drop));
      const answer = await fetch(`${front.url}/rest/v1/profiles?select=id`, {
        headers: { apikey: service.anonKey, Authorization: `Bearer ${token}` },
      });
      expect(await answer.json()).toEqual([{ id: me.id }]);
    } finally {
      // Closing waits for every request the front is still answering, the dropped ones too.
      await front.close();
      calls = [...printed.mock.calls];
      printed.mockRestore();
    }
    expect(calls).toEqual([]);
  });
});

describe('a database connection that ends under a request', () => {
  it('costs only that request: nothing of it is written and the front serves on', async () => {
    const front = await ownFront();
    const learner = await newLearner();
    const answer = (global_id: string) => ({ global_id, is_correct: false });
    const record = (token: string, ...answers: unknown[]) =>
      fetch(`${front.url}/rest/v1/rpc/record_question_answers`, {
        method: 'POST',
        headers: { apikey: service.anonKey, Authorization: `Bearer ${token}`, 'Content-Type': 'application/json' },
        body: JSON.stringify({ p_answers: answers }),
      });
    const rows = () =>
      stored('select global_id, wrong_count from public.user_question_state where user_id = $1 order by global_id', [
        learner.id,
      ]);
    // An error thrown out of the front would end the service's own process; here it reaches this test's listener.
    const thrown: unknown[] = [];
    const onThrown = (err: unknown) => thrown.push(err);
    process.on('uncaughtException', onThrown);
    try {
      expect((await record(await accessToken(learner), answer('t_2_q_2'))).status).toBe(200);
      const before = await rows();
      const [holder, watch] = await Promise.all([adminClient(), adminClient()]);
      try {
        // A batch of the learner's other device, holding the learner's write lock while it stays open.
        await holder.query('begin');
        await actAs(holder, learner.id);
        await holder.query('select public.record_question_answers($1)', [JSON.stringify([answer('t_1_q_1')])]);
        const cut = record(await accessToken(learner), answer('t_2_q_2'), answer('t_3_q_3'));
        // Its connection ends while it waits, as when the server restarts.
        await watch.query('select pg_terminate_backend($1)', [await blockedBy(watch, await pidOf(holder))]);
        const answered = await cut;
        expect([answered.status, (await answered.json()).code]).toEqual([500, '57P01']);
        expect(thrown).toEqual([]);
      } finally {
        await holder.query('rollback');
        await Promise.all([holder.end(), watch.end()]);
      }
      expect(await rows()).toEqual(before);

      const signIn = await fetch(`${front.url}/auth/v1/token?grant_type=password`, {
        method: 'POST',
        headers: { apikey: service.anonKey, 'Content-Type': 'application/json' },
        body: JSON.stringify({ email: learner.email, password: learner.password }),
      });
      expect(signIn.status).toBe(200);
      const again = await record((await signIn.json()).access_token, answer('t_2_q_2'), answer('t_3_q_3'));
      expect([again.status, await again.json()]).toEqual([200, 2]);
      expect(await rows()).toEqual([
        { global_id: 't_2_q_2', wrong_count: 2 },
        { global_id: 't_3_q_3', wrong_count: 1 },
      ]);
    } finally {
      process.off('uncaughtException', onThrown);
      await front.close();
    }
  });
});

describe('closing the front', () => {
  it('lets the requests it is answering finish before it ends the pools', async () => {
    const front = await ownFront();
    const learner = await newLearner();
    const sessions = () => stored('select id from auth.sessions where user_id = $1', [learner.id]);
    expect(await sessions()).toHaveLength(1);
    const [holder, watch] = await Promise.all([adminClient(), adminClient()]);
    let closed: Promise<void> | undefined;
    try {
      // Signing out reads the session, then deletes it: the read waits behind this lock.
      await holder.query('begin');
      await holder.query('lock table auth.sessions in access exclusive mode');
      const signOut = fetch(`${front.url}/auth/v1/logout?scope=global`, {
        method: 'POST',
        headers: { apikey: service.anonKey, Authorization: `Bearer ${await accessToken(learner)}` },
      }).then(
        () => 'answered',
        () => 'cut off',
      );
      await blockedBy(watch, await pidOf(holder));
      closed = front.close();
      // Its connection ends with the others; a close that did not wait would have ended the pools by now.
      expect(await signOut).toBe('cut off');
    } finally {
      await holder.query('rollback');
      await Promise.all([holder.end(), watch.end()]);
      await (closed ?? front.close());
    }
    expect(await sessions()).toEqual([]);
  });
});

describe("the front's port", () => {
  // A port asked for by number is the one the user named: taken, the start fails. One chosen free moves on.
  it.each([
    { asked: 'asked for by number', ask: (port: number) => port, moves: false },
    { asked: 'chosen free', ask: () => 0, moves: true },
  ])('with a port $asked taken before it binds, moves to another: $moves', async ({ ask, moves }) => {
    const port = await freePort();
    const holder = createNetServer();
    await new Promise<void>((resolve) => holder.listen(port, '127.0.0.1', resolve));
    try {
      const started = startFront(cluster(), readLocalConfig(), port, ask(port));
      if (!moves) return await expect(started).rejects.toMatchObject({ code: 'EADDRINUSE' });
      const front = await started;
      try {
        expect(new URL(front.url).port).not.toBe(String(port));
        const res = await fetch(`${front.url}/rest/v1/profiles?select=id`, { headers: { apikey: service.anonKey } });
        expect(res.status).toBe(401);
      } finally {
        await front.close();
      }
    } finally {
      holder.close();
    }
  });
});

describe('CORS', () => {
  it.each([
    ['https://host.localhost', true],
    ['http://localhost:5173', true],
    ['http://127.0.0.1:4173', true],
    ['https://evil.example', false],
    ['http://localhost.evil.example', false],
  ])('preflight from %s allowed: %s', async (origin, allowed) => {
    const r = await fetch(`${service.url}/rest/v1/profiles`, {
      method: 'OPTIONS',
      headers: {
        Origin: origin,
        'Access-Control-Request-Method': 'GET',
        'Access-Control-Request-Headers': 'apikey, authorization',
      },
    });
    expect(r.headers.get('access-control-allow-origin')).toBe(allowed ? origin : null);
  });
});

describe('build configuration', () => {
  it('points the development build at this service with its public key', () => {
    const build = JSON.parse(readFileSync(new URL('../../config/build.json', import.meta.url), 'utf8'));
    // The file holds the service's own port; a port moved for one run moves the build, not the file.
    expect(build.backendUrl).toBe(`http://127.0.0.1:${readLocalConfig({}).port}`);
    const key = verifyJwt(build.backendAnonKey, readLocalConfig().jwtSecret);
    expect(key.ok && key.claims.role).toBe('anon');
  });
});
