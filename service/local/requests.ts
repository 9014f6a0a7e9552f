// Pieces shared by the auth and data fronts of the local service: refusals in
// the hosted service's shapes, JSON bodies, bearer tokens and transactions.
import type { IncomingMessage, ServerResponse } from 'node:http';
import type pg from 'pg';
import { RestError } from './rest';

const MAX_BODY = 1 << 20;
/** Far beyond any body the page sends; deeper ones are refused before anything walks them recursively. */
export const MAX_JSON_DEPTH = 100;

export class HttpError extends Error {
  constructor(
    readonly status: number,
    readonly body: unknown,
  ) {
    super(
      typeof body === 'object' && body && 'msg' in body ? String((body as { msg: unknown }).msg) : `HTTP ${status}`,
    );
  }
}

/** An auth refusal in the hosted service's shape. */
export const authError = (status: number, errorCode: string, msg: string) =>
  new HttpError(status, { code: status, error_code: errorCode, msg });

export function send(res: ServerResponse, status: number, body?: unknown, headers: Record<string, string> = {}) {
  const text = body === undefined ? undefined : typeof body === 'string' ? body : JSON.stringify(body);
  res.writeHead(status, {
    ...(text !== undefined ? { 'Content-Type': 'application/json; charset=utf-8' } : {}),
    ...headers,
  });
  res.end(text);
}

/** A body over the size limit; the rest of it is read and dropped, so the client gets the answer. */
export class BodyTooLarge extends RestError {
  constructor() {
    super(413, 'PGRST102', 'Request body too large');
  }
}

/** How deeply the JSON text nests arrays and objects, counted without recursion. */
export function jsonDepth(text: string): number {
  let depth = 0;
  let deepest = 0;
  let inString = false;
  for (let i = 0; i < text.length; i++) {
    const c = text.charCodeAt(i);
    if (inString) {
      if (c === 0x5c)
        i++; // backslash: the next character is escaped
      else if (c === 0x22) inString = false;
    } else if (c === 0x22) inString = true;
    else if (c === 0x5b || c === 0x7b) deepest = Math.max(deepest, ++depth);
    else if (c === 0x5d || c === 0x7d) depth--;
  }
  return deepest;
}

/**
 * The whole body, or BodyTooLarge once it passes the limit. The rest of a body
 * too large is still read and dropped: the parser must reach the end of the
 * request before the next one on a kept-alive connection can be read.
 */
function readBody(req: IncomingMessage): Promise<Buffer> {
  return new Promise((resolve, reject) => {
    const chunks: Buffer[] = [];
    let size = 0;
    req.on('data', (chunk: Buffer) => {
      if (size > MAX_BODY) return;
      size += chunk.length;
      if (size > MAX_BODY) {
        chunks.length = 0;
        reject(new BodyTooLarge());
      } else chunks.push(chunk);
    });
    req.on('end', () => resolve(Buffer.concat(chunks)));
    req.on('error', reject);
    // A request cut off before its end: nothing more comes.
    req.on('close', () => reject(new Error('request closed before its body ended')));
  });
}

export async function readJson(req: IncomingMessage): Promise<unknown> {
  const text = (await readBody(req)).toString('utf8');
  if (text.trim() === '') return undefined;
  if (jsonDepth(text) > MAX_JSON_DEPTH) throw new RestError(400, 'PGRST102', 'Empty or invalid json');
  try {
    return JSON.parse(text);
  } catch {
    throw new RestError(400, 'PGRST102', 'Empty or invalid json');
  }
}

export function bearer(req: IncomingMessage): string | null {
  const h = req.headers.authorization;
  const m = typeof h === 'string' ? /^Bearer\s+(\S+)$/i.exec(h) : null;
  return m ? m[1] : null;
}

export async function inTransaction<T>(pool: pg.Pool, fn: (c: pg.PoolClient) => Promise<T>): Promise<T> {
  const client = await pool.connect();
  // The pool listens for errors of its idle clients only. A connection that ends
  // under a request (its backend ended, the server restarted) emits one on the
  // client it lent, which unheard would end the process; the request itself
  // fails through its statement.
  let broken: Error | undefined;
  const onError = (err: Error) => {
    broken = err;
  };
  client.on('error', onError);
  try {
    await client.query('begin');
    const result = await fn(client);
    await client.query('commit');
    return result;
  } catch (err) {
    // A connection that cannot even roll back is in no state to serve another request.
    await client.query('rollback').catch((e: Error) => {
      broken ??= e;
    });
    throw err;
  } finally {
    client.removeListener('error', onError);
    // Given an error, the pool closes the client instead of keeping it, and opens a new one when needed.
    client.release(broken);
  }
}
