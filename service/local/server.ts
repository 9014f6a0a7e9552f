// The local stand-in for the hosted account service: the part of its auth and
// data interfaces that the page uses. Every data request runs in its own
// transaction as the anon or authenticated role with the token's claims set,
// so the row-level security in force is the schema's own.
import { createServer, type IncomingMessage, type Server, type ServerResponse } from 'node:http';
import pg from 'pg';
import { createAuth } from './auth';
import { type Claims, verifyJwt } from './jwt';
import { HttpError, bearer, inTransaction, readJson, send } from './requests';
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
  /** Ends every connection, waits for the requests still being answered, then ends the pools. */
  close(): Promise<void>;
}

const ALLOWED_HEADERS =
  'authorization, apikey, content-type, accept, accept-profile, content-profile, prefer, range, x-client-info, x-supabase-api-version, x-retry-count';

export function originAllowed(origin: string, allowed: string[]): boolean {
  for (const entry of allowed) {
    if (origin === entry) return true;
    // Loopback entries stand for every port of that host (development servers).
    if (
      /^http:\/\/(localhost|127\.0\.0\.1)$/.test(entry) &&
      new RegExp(`^${entry.replace(/\./g, '\\.')}:\\d{1,5}$`).test(origin)
    ) {
      return true;
    }
  }
  return false;
}

type RequestRole = 'anon' | 'authenticated';
/** Runs FN in a transaction as the request's role with its claims set. */
type AsRequestRole = <T>(req: IncomingMessage, fn: (c: pg.PoolClient, role: string) => Promise<T>) => Promise<T>;

function checkApiKey(req: IncomingMessage, url: URL, jwtSecret: string) {
  const key = (req.headers.apikey as string | undefined) ?? url.searchParams.get('apikey');
  if (!key) throw new HttpError(401, { message: 'No API key found in request' });
  const v = verifyJwt(key, jwtSecret);
  if (!v.ok || v.claims.role !== 'anon') throw new HttpError(401, { message: 'Invalid API key' });
}

function requestRole(req: IncomingMessage, jwtSecret: string): { role: RequestRole; claims: Claims } {
  const token = bearer(req) ?? (req.headers.apikey as string | undefined) ?? '';
  const v = verifyJwt(token, jwtSecret);
  if (!v.ok) {
    throw v.reason === 'expired'
      ? new RestError(401, 'PGRST303', 'JWT expired')
      : new RestError(401, 'PGRST301', 'No suitable key or wrong key type');
  }
  const role = v.claims.role;
  if (role !== 'anon' && role !== 'authenticated') throw new RestError(401, 'PGRST301', 'JWT role is not allowed');
  return { role, claims: v.claims };
}

function requestRoleRunner(data: pg.Pool, jwtSecret: string): AsRequestRole {
  return async (req, fn) => {
    const { role, claims } = requestRole(req, jwtSecret);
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
  };
}

/** One data request on a table, with what its headers ask for. */
interface TableRequest {
  req: IncomingMessage;
  res: ServerResponse;
  url: URL;
  name: string;
  exactCount: boolean;
  representation: boolean;
  single: boolean;
  asRequestRole: AsRequestRole;
}

async function readRows({ req, res, url, name, exactCount, single, asRequestRole }: TableRequest) {
  const plan = planRead(name, url.searchParams);
  const { rows, total } = await asRequestRole(req, async (c) => ({
    rows: (await c.query<{ j: string }>(plan.rows.text, plan.rows.values)).rows.map((r) => r.j),
    total: exactCount ? Number((await c.query<{ n: string }>(plan.count.text, plan.count.values)).rows[0].n) : null,
  }));
  const offset = Number(url.searchParams.get('offset') ?? 0);
  const range = `${rows.length ? `${offset}-${offset + rows.length - 1}` : '*'}/${total ?? '*'}`;
  if (single && rows.length !== 1) {
    throw new RestError(
      406,
      'PGRST116',
      'Cannot coerce the result to a single JSON object',
      `The result contains ${rows.length} rows`,
    );
  }
  const body = single ? rows[0] : `[${rows.join(',')}]`;
  if (req.method === 'HEAD') return send(res, 200, undefined, { 'Content-Range': range });
  return send(res, 200, body, { 'Content-Range': range });
}

async function insertRows({ req, res, url, name, exactCount, representation, single, asRequestRole }: TableRequest) {
  const statements = planInsert(name, url.searchParams, await readJson(req), representation);
  const rows = await asRequestRole(req, async (c) => {
    const out: string[] = [];
    for (const s of statements) out.push(...(await c.query<{ j: string }>(s.text, s.values)).rows.map((r) => r.j));
    return out;
  });
  const headers: Record<string, string> = exactCount ? { 'Content-Range': `*/${statements.length}` } : {};
  return representation
    ? send(res, 201, single ? rows[0] : `[${rows.join(',')}]`, headers)
    : send(res, 201, undefined, headers);
}

async function updateRows({ req, res, url, name, exactCount, representation, asRequestRole }: TableRequest) {
  const statement = planUpdate(name, url.searchParams, await readJson(req), representation);
  const out = await asRequestRole(req, (c) => c.query<{ j: string }>(statement.text, statement.values));
  const n = out.rowCount ?? 0;
  const headers = { 'Content-Range': `${n ? `0-${n - 1}` : '*'}/${exactCount ? n : '*'}` };
  return representation
    ? send(res, 200, `[${out.rows.map((r) => r.j).join(',')}]`, headers)
    : send(res, 204, undefined, headers);
}

async function handleRest(
  req: IncomingMessage,
  res: ServerResponse,
  url: URL,
  path: string,
  asRequestRole: AsRequestRole,
) {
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

  const prefer = String(req.headers.prefer ?? '');
  const request: TableRequest = {
    req,
    res,
    url,
    name: table[1],
    exactCount: /(^|[,\s])count=exact\b/.test(prefer),
    representation: /(^|[,\s])return=representation\b/.test(prefer),
    single: String(req.headers.accept ?? '').includes('application/vnd.pgrst.object+json'),
    asRequestRole,
  };
  if (req.method === 'GET' || req.method === 'HEAD') return readRows(request);
  if (req.method === 'POST') return insertRows(request);
  if (req.method === 'PATCH') return updateRows(request);
  throw new RestError(405, 'PGRST117', `Unsupported HTTP method: ${req.method}`);
}

/** Cross-origin headers for an allowed origin; true when the request was a preflight, now answered. */
function answerCors(req: IncomingMessage, res: ServerResponse, allowedOrigins: string[]): boolean {
  const origin = req.headers.origin;
  const allowed = Boolean(origin && originAllowed(origin, allowedOrigins));
  if (origin && allowed) {
    res.setHeader('Access-Control-Allow-Origin', origin);
    res.setHeader('Vary', 'Origin');
    res.setHeader('Access-Control-Expose-Headers', 'Content-Range, X-Supabase-Api-Version');
  }
  if (req.method !== 'OPTIONS') return false;
  if (allowed) {
    res.setHeader('Access-Control-Allow-Methods', 'GET, HEAD, POST, PATCH, OPTIONS');
    const asked = String(req.headers['access-control-request-headers'] ?? '');
    res.setHeader('Access-Control-Allow-Headers', /^[\w\-, ]*$/.test(asked) && asked ? asked : ALLOWED_HEADERS);
    res.setHeader('Access-Control-Max-Age', '600');
  }
  send(res, 204);
  return true;
}

type AuthHandler = Awaited<ReturnType<typeof createAuth>>;

function requestHandler(opts: ServerOptions, handleAuth: AuthHandler, asRequestRole: AsRequestRole) {
  return async (req: IncomingMessage, res: ServerResponse) => {
    const url = new URL(req.url ?? '/', 'http://127.0.0.1');
    if (answerCors(req, res, opts.allowedOrigins)) return;
    try {
      checkApiKey(req, url, opts.jwtSecret);
      if (url.pathname.startsWith('/auth/v1/')) return await handleAuth(req, res, url, url.pathname.slice(8));
      if (url.pathname.startsWith('/rest/v1/'))
        return await handleRest(req, res, url, url.pathname.slice(8), asRequestRole);
      throw new HttpError(404, { message: 'no Route matched with those values' });
    } catch (err) {
      if (err instanceof HttpError) return send(res, err.status, err.body);
      if (err instanceof RestError) return send(res, err.status, req.method === 'HEAD' ? undefined : err.body());
      // The client closed the connection (a page left, a program ended): nobody is left
      // to answer and nothing went wrong here, so nothing is printed.
      if (req.socket.destroyed) return;
      console.error('local service:', err);
      return send(res, 500, { message: 'Internal server error' });
    }
  };
}

function listen(server: Server, port: number) {
  return new Promise<void>((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolve());
  });
}

export async function startServer(opts: ServerOptions): Promise<RunningServer> {
  const admin = new pg.Pool({ connectionString: opts.adminUrl, max: 4 });
  const data = new pg.Pool({ connectionString: opts.authenticatorUrl, max: 8 });
  // A pool error (the database went away) must not end the process.
  admin.on('error', () => {});
  data.on('error', () => {});
  const handleAuth = await createAuth({
    admin,
    jwtSecret: opts.jwtSecret,
    accessTokenSeconds: opts.accessTokenSeconds,
    authBase: `http://127.0.0.1:${opts.port}/auth/v1`,
  });
  const handle = requestHandler(opts, handleAuth, requestRoleRunner(data, opts.jwtSecret));
  // Requests being answered; closing waits for them, so that none meets an ended pool.
  const answering = new Set<Promise<void>>();
  const server: Server = createServer((req, res) => {
    const answer = handle(req, res)
      .catch(() => {
        res.destroy();
      })
      .finally(() => answering.delete(answer));
    answering.add(answer);
  });
  try {
    await listen(server, opts.port);
  } catch (err) {
    await Promise.all([admin.end(), data.end()]);
    throw err;
  }
  return {
    url: `http://127.0.0.1:${opts.port}`,
    async close() {
      server.closeAllConnections();
      await new Promise<void>((resolve) => server.close(() => resolve()));
      await Promise.all(answering);
      await Promise.all([admin.end(), data.end()]);
    },
  };
}
