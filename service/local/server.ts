// The local stand-in for the hosted account service: the part of its auth and
// data interfaces that the page uses. Every data request runs in its own
// transaction as the anon or authenticated role with the token's claims set,
// so the row-level security in force is the schema's own.
import { createServer, type IncomingMessage, type Server, type ServerResponse } from 'node:http';
import { randomBytes } from 'node:crypto';
import pg from 'pg';
import { type Claims, signJwt, verifyJwt } from './jwt';
import { planCall, planInsert, planRead, planUpdate, RestError, statusOfSqlState } from './rest';

export interface ServerOptions {
  port: number;
  jwtSecret: string;
  accessTokenSeconds: number;
  allowedOrigins: string[];
  adminUrl: string;
  authenticatorUrl: string;
}

export interface RunningServer {
  url: string;
  close(): Promise<void>;
}

const MAX_BODY = 1 << 20;
const ALLOWED_HEADERS =
  'authorization, apikey, content-type, accept, accept-profile, content-profile, prefer, range, x-client-info, x-supabase-api-version, x-retry-count';

class HttpError extends Error {
  constructor(
    readonly status: number,
    readonly body: unknown,
  ) {
    super(typeof body === 'object' && body && 'msg' in body ? String((body as { msg: unknown }).msg) : `HTTP ${status}`);
  }
}

/** An auth refusal in the hosted service's shape. */
const authError = (status: number, errorCode: string, msg: string) =>
  new HttpError(status, { code: status, error_code: errorCode, msg });

export function originAllowed(origin: string, allowed: string[]): boolean {
  for (const entry of allowed) {
    if (origin === entry) return true;
    // Loopback entries stand for every port of that host (development servers).
    if (/^http:\/\/(localhost|127\.0\.0\.1)$/.test(entry) && new RegExp(`^${entry.replace(/\./g, '\\.')}:\\d{1,5}$`).test(origin)) {
      return true;
    }
  }
  return false;
}

function send(res: ServerResponse, status: number, body?: unknown, headers: Record<string, string> = {}) {
  const text = body === undefined ? undefined : typeof body === 'string' ? body : JSON.stringify(body);
  res.writeHead(status, {
    ...(text !== undefined ? { 'Content-Type': 'application/json; charset=utf-8' } : {}),
    ...headers,
  });
  res.end(text);
}

async function readJson(req: IncomingMessage): Promise<unknown> {
  const chunks: Buffer[] = [];
  let size = 0;
  for await (const chunk of req) {
    size += (chunk as Buffer).length;
    if (size > MAX_BODY) throw new RestError(413, 'PGRST102', 'Request body too large');
    chunks.push(chunk as Buffer);
  }
  const text = Buffer.concat(chunks).toString('utf8');
  if (text.trim() === '') return undefined;
  try {
    return JSON.parse(text);
  } catch {
    throw new RestError(400, 'PGRST102', 'Empty or invalid json');
  }
}

function bearer(req: IncomingMessage): string | null {
  const h = req.headers.authorization;
  const m = typeof h === 'string' ? /^Bearer\s+(\S+)$/i.exec(h) : null;
  return m ? m[1] : null;
}

interface UserRow {
  id: string;
  aud: string;
  role: string;
  email: string | null;
  phone: string | null;
  email_confirmed_at: Date | null;
  raw_app_meta_data: unknown;
  raw_user_meta_data: unknown;
  banned_until: Date | null;
  last_sign_in_at: Date | null;
  created_at: Date;
  updated_at: Date;
}

const iso = (d: Date | null) => (d ? d.toISOString() : undefined);

function userJson(u: UserRow) {
  return {
    id: u.id,
    aud: u.aud,
    role: u.role,
    email: u.email ?? '',
    email_confirmed_at: iso(u.email_confirmed_at),
    phone: u.phone ?? '',
    confirmed_at: iso(u.email_confirmed_at),
    last_sign_in_at: iso(u.last_sign_in_at),
    app_metadata: u.raw_app_meta_data,
    user_metadata: u.raw_user_meta_data,
    identities: [],
    created_at: iso(u.created_at),
    updated_at: iso(u.updated_at),
    is_anonymous: false,
  };
}

export async function startServer(opts: ServerOptions): Promise<RunningServer> {
  const admin = new pg.Pool({ connectionString: opts.adminUrl, max: 4 });
  const data = new pg.Pool({ connectionString: opts.authenticatorUrl, max: 8 });
  // A pool error (the database went away) must not end the process.
  admin.on('error', () => {});
  data.on('error', () => {});
  const authBase = `http://127.0.0.1:${opts.port}/auth/v1`;
  // Compared against when the e-mail is unknown, so that unknown and known
  // addresses take the same time.
  const dummyHash = (await admin.query<{ h: string }>("select extensions.crypt('-', extensions.gen_salt('bf')) as h")).rows[0].h;

  const checkApiKey = (req: IncomingMessage, url: URL) => {
    const key = (req.headers.apikey as string | undefined) ?? url.searchParams.get('apikey');
    if (!key) throw new HttpError(401, { message: 'No API key found in request' });
    const v = verifyJwt(key, opts.jwtSecret);
    if (!v.ok || v.claims.role !== 'anon') throw new HttpError(401, { message: 'Invalid API key' });
  };

  async function issueSession(client: pg.PoolClient, user: UserRow, sessionId: string) {
    const refreshToken = randomBytes(24).toString('base64url');
    await client.query('insert into auth.refresh_tokens (token, session_id, user_id) values ($1, $2, $3)', [
      refreshToken,
      sessionId,
      user.id,
    ]);
    const now = Math.floor(Date.now() / 1000);
    const exp = now + opts.accessTokenSeconds;
    const claims: Claims = {
      iss: authBase,
      aud: 'authenticated',
      sub: user.id,
      exp,
      iat: now,
      email: user.email ?? '',
      phone: user.phone ?? '',
      app_metadata: user.raw_app_meta_data,
      user_metadata: user.raw_user_meta_data,
      role: 'authenticated',
      aal: 'aal1',
      session_id: sessionId,
      is_anonymous: false,
    };
    return {
      access_token: signJwt(claims, opts.jwtSecret),
      token_type: 'bearer',
      expires_in: opts.accessTokenSeconds,
      expires_at: exp,
      refresh_token: refreshToken,
      user: userJson(user),
    };
  }

  async function inTransaction<T>(pool: pg.Pool, fn: (c: pg.PoolClient) => Promise<T>): Promise<T> {
    const client = await pool.connect();
    try {
      await client.query('begin');
      const result = await fn(client);
      await client.query('commit');
      return result;
    } catch (err) {
      await client.query('rollback').catch(() => {});
      throw err;
    } finally {
      client.release();
    }
  }

  async function passwordGrant(body: unknown) {
    const b = (body ?? {}) as { email?: unknown; password?: unknown };
    if (typeof b.email !== 'string' || b.email === '') throw authError(400, 'validation_failed', 'missing email or phone');
    const password = typeof b.password === 'string' ? b.password : '';
    return inTransaction(admin, async (c) => {
      const found = await c.query<UserRow & { hash: string | null }>(
        'select *, encrypted_password as hash from auth.users where lower(email) = lower($1)',
        [b.email],
      );
      const user = found.rows[0];
      const check = await c.query<{ ok: boolean }>('select extensions.crypt($1, $2) = $2 as ok', [
        password,
        user?.hash ?? dummyHash,
      ]);
      if (!user || !user.hash || !check.rows[0].ok) throw authError(400, 'invalid_credentials', 'Invalid login credentials');
      if (!user.email_confirmed_at) throw authError(400, 'email_not_confirmed', 'Email not confirmed');
      if (user.banned_until && user.banned_until > new Date()) throw authError(400, 'user_banned', 'User is banned');
      const s = await c.query<{ id: string }>('insert into auth.sessions (user_id) values ($1) returning id', [user.id]);
      const signedIn = await c.query<UserRow>(
        'update auth.users set last_sign_in_at = now() where id = $1 returning *',
        [user.id],
      );
      return issueSession(c, signedIn.rows[0], s.rows[0].id);
    });
  }

  async function refreshGrant(body: unknown) {
    const token = (body as { refresh_token?: unknown } | undefined)?.refresh_token;
    if (typeof token !== 'string' || token === '') throw authError(400, 'validation_failed', 'refresh_token required');
    const result = await inTransaction(admin, async (c) => {
      const used = await c.query<{ session_id: string; user_id: string; revoked: boolean }>(
        'select session_id, user_id, revoked from auth.refresh_tokens where token = $1 for update',
        [token],
      );
      const row = used.rows[0];
      if (!row) throw authError(400, 'refresh_token_not_found', 'Invalid Refresh Token: Refresh Token Not Found');
      if (row.revoked) {
        // A used token presented again may have been stolen: end that session.
        await c.query('delete from auth.sessions where id = $1', [row.session_id]);
        return { reused: true as const };
      }
      await c.query('update auth.refresh_tokens set revoked = true where token = $1', [token]);
      const u = await c.query<UserRow>('select * from auth.users where id = $1', [row.user_id]);
      const user = u.rows[0];
      if (user.banned_until && user.banned_until > new Date()) throw authError(400, 'user_banned', 'User is banned');
      return issueSession(c, user, row.session_id);
    });
    if ('reused' in result) throw authError(400, 'refresh_token_already_used', 'Invalid Refresh Token: Already Used');
    return result;
  }

  /** The signed-in user and session named by the request's access token. */
  async function requireUser(req: IncomingMessage): Promise<{ user: UserRow; sessionId: string }> {
    const token = bearer(req);
    if (!token) throw authError(401, 'no_authorization', 'This endpoint requires a valid Bearer token');
    const v = verifyJwt(token, opts.jwtSecret);
    if (!v.ok) {
      const why = v.reason === 'expired' ? 'token has invalid claims: token is expired' : 'signature is invalid';
      throw authError(403, 'bad_jwt', `invalid JWT: unable to parse or verify signature, ${why}`);
    }
    const { sub, session_id: sessionId } = v.claims as { sub?: unknown; session_id?: unknown };
    if (typeof sub !== 'string' || !/^[0-9a-f-]{36}$/.test(sub)) throw authError(403, 'bad_jwt', 'invalid claim: missing sub claim');
    const u = await admin.query<UserRow>('select * from auth.users where id = $1', [sub]);
    if (!u.rows[0]) throw authError(403, 'user_not_found', 'User from sub claim in JWT does not exist');
    const s =
      typeof sessionId === 'string' && /^[0-9a-f-]{36}$/.test(sessionId)
        ? await admin.query('select 1 from auth.sessions where id = $1 and user_id = $2', [sessionId, sub])
        : { rowCount: 0 };
    if (!s.rowCount) throw authError(403, 'session_not_found', 'Session from session_id claim in JWT does not exist');
    return { user: u.rows[0], sessionId: sessionId as string };
  }

  async function handleAuth(req: IncomingMessage, res: ServerResponse, url: URL, path: string) {
    if (path === '/token' && req.method === 'POST') {
      const grant = url.searchParams.get('grant_type');
      const body = await readJson(req).catch(() => {
        throw authError(400, 'bad_json', 'Could not parse request body as JSON');
      });
      if (grant === 'password') return send(res, 200, await passwordGrant(body));
      if (grant === 'refresh_token') return send(res, 200, await refreshGrant(body));
      throw authError(400, 'unsupported_grant_type', 'unsupported_grant_type');
    }
    if (path === '/user' && req.method === 'GET') {
      const { user } = await requireUser(req);
      return send(res, 200, userJson(user));
    }
    if (path === '/logout' && req.method === 'POST') {
      const { user, sessionId } = await requireUser(req);
      const scope = url.searchParams.get('scope') ?? 'global';
      if (scope === 'global') await admin.query('delete from auth.sessions where user_id = $1', [user.id]);
      else if (scope === 'local') await admin.query('delete from auth.sessions where id = $1', [sessionId]);
      else if (scope === 'others') await admin.query('delete from auth.sessions where user_id = $1 and id <> $2', [user.id, sessionId]);
      else throw authError(400, 'validation_failed', 'Unsupported logout scope');
      return send(res, 204);
    }
    throw authError(404, 'not_found', 'Not found');
  }

  function requestRole(req: IncomingMessage): { role: 'anon' | 'authenticated'; claims: Claims } {
    const token = bearer(req) ?? (req.headers.apikey as string | undefined) ?? '';
    const v = verifyJwt(token, opts.jwtSecret);
    if (!v.ok) {
      throw v.reason === 'expired'
        ? new RestError(401, 'PGRST303', 'JWT expired')
        : new RestError(401, 'PGRST301', 'No suitable key or wrong key type');
    }
    const role = v.claims.role;
    if (role !== 'anon' && role !== 'authenticated') throw new RestError(401, 'PGRST301', 'JWT role is not allowed');
    return { role, claims: v.claims };
  }

  async function asRequestRole<T>(req: IncomingMessage, fn: (c: pg.PoolClient, role: string) => Promise<T>): Promise<T> {
    const { role, claims } = requestRole(req);
    try {
      return await inTransaction(data, async (c) => {
        // The role is one of two fixed names checked above.
        await c.query(`set local role ${role}`);
        await c.query(
          "select set_config('request.jwt.claims', $1, true), set_config('request.jwt.claim.sub', $2, true), set_config('request.jwt.claim.role', $3, true)",
          [JSON.stringify(claims), typeof claims.sub === 'string' ? claims.sub : '', role],
        );
        return fn(c, role);
      });
    } catch (err) {
      const e = err as pg.DatabaseError;
      if (err instanceof RestError || typeof e.code !== 'string') throw err;
      throw new RestError(statusOfSqlState(e.code, role), e.code, e.message, e.detail ?? null, e.hint ?? null);
    }
  }

  async function handleRest(req: IncomingMessage, res: ServerResponse, url: URL, path: string) {
    const prefer = String(req.headers.prefer ?? '');
    const exactCount = /(^|[,\s])count=exact\b/.test(prefer);
    const representation = /(^|[,\s])return=representation\b/.test(prefer);
    const single = String(req.headers.accept ?? '').includes('application/vnd.pgrst.object+json');
    // Names are matched against the allow-lists as written: no decoding.
    const rpc = /^\/rpc\/([a-z_]+)$/.exec(path);
    const table = /^\/([a-z_]+)$/.exec(path);

    if (rpc) {
      if (req.method !== 'POST') throw new RestError(405, 'PGRST117', `Unsupported HTTP method: ${req.method}`);
      const call = planCall(rpc[1], await readJson(req));
      const out = await asRequestRole(req, (c) => c.query<{ j: string }>(call.text, call.values));
      return send(res, 200, out.rows[0].j);
    }
    if (!table) throw new RestError(404, 'PGRST125', `Invalid path specified in request URL`);
    const name = table[1];

    if (req.method === 'GET' || req.method === 'HEAD') {
      const plan = planRead(name, url.searchParams);
      const { rows, total } = await asRequestRole(req, async (c) => ({
        rows: (await c.query<{ j: string }>(plan.rows.text, plan.rows.values)).rows.map((r) => r.j),
        total: exactCount ? Number((await c.query<{ n: string }>(plan.count.text, plan.count.values)).rows[0].n) : null,
      }));
      const offset = Number(url.searchParams.get('offset') ?? 0);
      const range = `${rows.length ? `${offset}-${offset + rows.length - 1}` : '*'}/${total ?? '*'}`;
      if (single && rows.length !== 1) {
        throw new RestError(406, 'PGRST116', 'Cannot coerce the result to a single JSON object', `The result contains ${rows.length} rows`);
      }
      const body = single ? rows[0] : `[${rows.join(',')}]`;
      if (req.method === 'HEAD') return send(res, 200, undefined, { 'Content-Range': range });
      return send(res, 200, body, { 'Content-Range': range });
    }
    if (req.method === 'POST') {
      const statements = planInsert(name, url.searchParams, await readJson(req), representation);
      const rows = await asRequestRole(req, async (c) => {
        const out: string[] = [];
        for (const s of statements) out.push(...(await c.query<{ j: string }>(s.text, s.values)).rows.map((r) => r.j));
        return out;
      });
      const headers: Record<string, string> = exactCount ? { 'Content-Range': `*/${statements.length}` } : {};
      return representation ? send(res, 201, single ? rows[0] : `[${rows.join(',')}]`, headers) : send(res, 201, undefined, headers);
    }
    if (req.method === 'PATCH') {
      const statement = planUpdate(name, url.searchParams, await readJson(req), representation);
      const out = await asRequestRole(req, (c) => c.query<{ j: string }>(statement.text, statement.values));
      const n = out.rowCount ?? 0;
      const headers = { 'Content-Range': `${n ? `0-${n - 1}` : '*'}/${exactCount ? n : '*'}` };
      return representation ? send(res, 200, `[${out.rows.map((r) => r.j).join(',')}]`, headers) : send(res, 204, undefined, headers);
    }
    throw new RestError(405, 'PGRST117', `Unsupported HTTP method: ${req.method}`);
  }

  async function handle(req: IncomingMessage, res: ServerResponse) {
    const url = new URL(req.url ?? '/', 'http://127.0.0.1');
    const origin = req.headers.origin;
    if (origin && originAllowed(origin, opts.allowedOrigins)) {
      res.setHeader('Access-Control-Allow-Origin', origin);
      res.setHeader('Vary', 'Origin');
      res.setHeader('Access-Control-Expose-Headers', 'Content-Range, X-Supabase-Api-Version');
    }
    if (req.method === 'OPTIONS') {
      if (origin && originAllowed(origin, opts.allowedOrigins)) {
        res.setHeader('Access-Control-Allow-Methods', 'GET, HEAD, POST, PATCH, OPTIONS');
        const asked = String(req.headers['access-control-request-headers'] ?? '');
        res.setHeader('Access-Control-Allow-Headers', /^[\w\-, ]*$/.test(asked) && asked ? asked : ALLOWED_HEADERS);
        res.setHeader('Access-Control-Max-Age', '600');
      }
      return send(res, 204);
    }
    try {
      checkApiKey(req, url);
      if (url.pathname.startsWith('/auth/v1/')) return await handleAuth(req, res, url, url.pathname.slice(8));
      if (url.pathname.startsWith('/rest/v1/')) return await handleRest(req, res, url, url.pathname.slice(8));
      throw new HttpError(404, { message: 'no Route matched with those values' });
    } catch (err) {
      if (err instanceof HttpError) return send(res, err.status, err.body);
      if (err instanceof RestError) return send(res, err.status, req.method === 'HEAD' ? undefined : err.body());
      console.error('local service:', err);
      return send(res, 500, { message: 'Internal server error' });
    }
  }

  const server: Server = createServer((req, res) => {
    handle(req, res).catch(() => res.destroy());
  });
  await new Promise<void>((resolve, reject) => {
    server.once('error', reject);
    server.listen(opts.port, '127.0.0.1', () => resolve());
  });
  return {
    url: `http://127.0.0.1:${opts.port}`,
    async close() {
      server.closeAllConnections();
      await new Promise<void>((resolve) => server.close(() => resolve()));
      await Promise.all([admin.end(), data.end()]);
    },
  };
}
