// The auth interface of the local service: password and refresh-token grants,
// the signed-in user and sign-out, answered in the hosted service's shapes.
import type { IncomingMessage, ServerResponse } from 'node:http';
import { randomBytes } from 'node:crypto';
import type pg from 'pg';
import { type Claims, signJwt, verifyJwt } from './jwt';
import { authError, BodyTooLarge, bearer, inTransaction, readJson, send } from './requests';

export interface AuthOptions {
  /** Pool of the administrative connection, which may read and write the auth tables. */
  admin: pg.Pool;
  jwtSecret: string;
  accessTokenSeconds: number;
  /** The auth interface's own address, the issuer of its tokens. */
  authBase: string;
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

/** Answers a request under "/auth/v1"; `path` is the rest of the address path. */
export type AuthHandler = (req: IncomingMessage, res: ServerResponse, url: URL, path: string) => Promise<void>;

export async function createAuth(opts: AuthOptions): Promise<AuthHandler> {
  const { admin, authBase } = opts;
  // Compared against when the e-mail is unknown, so that unknown and known
  // addresses take the same time.
  const dummyHash = (await admin.query<{ h: string }>("select extensions.crypt('-', extensions.gen_salt('bf')) as h"))
    .rows[0].h;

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

  async function passwordGrant(body: unknown) {
    const b = (body ?? {}) as { email?: unknown; password?: unknown };
    if (typeof b.email !== 'string' || b.email === '')
      throw authError(400, 'validation_failed', 'missing email or phone');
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
      if (!user || !user.hash || !check.rows[0].ok)
        throw authError(400, 'invalid_credentials', 'Invalid login credentials');
      if (!user.email_confirmed_at) throw authError(400, 'email_not_confirmed', 'Email not confirmed');
      if (user.banned_until && user.banned_until > new Date()) throw authError(400, 'user_banned', 'User is banned');
      const s = await c.query<{ id: string }>('insert into auth.sessions (user_id) values ($1) returning id', [
        user.id,
      ]);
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
    if (typeof sub !== 'string' || !/^[0-9a-f-]{36}$/.test(sub))
      throw authError(403, 'bad_jwt', 'invalid claim: missing sub claim');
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
      const body = await readJson(req).catch((err: unknown) => {
        if (err instanceof BodyTooLarge) throw authError(413, 'request_too_large', 'Request body too large');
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
      else if (scope === 'others')
        await admin.query('delete from auth.sessions where user_id = $1 and id <> $2', [user.id, sessionId]);
      else throw authError(400, 'validation_failed', 'Unsupported logout scope');
      return send(res, 204);
    }
    throw authError(404, 'not_found', 'Not found');
  }

  return handleAuth;
}
