// One HTTP request through node:http, which hears every close of its
// connection: Node 20's built-in fetch can lose a close that lands while its
// first parser is compiled, and that request then never settles.
import { request } from 'node:http';

class TimeoutError extends Error {
  name = 'TimeoutError';
}

/**
 * Sends one request on a connection of its own and answers the status and the
 * whole body. Fails when the connection ends before the whole answer, when
 * SIGNAL aborts, and with a TimeoutError past TIMEOUT_MS.
 * @param {string | URL} url
 * @param {{ method?: string, headers?: Record<string, string>, body?: string, timeoutMs: number, signal?: AbortSignal }} options
 * @returns {Promise<{ status: number, text: string }>}
 */
export function httpRequest(url, { method = 'GET', headers = {}, body, timeoutMs, signal }) {
  return new Promise((resolve, reject) => {
    if (signal?.aborted) return reject(signal.reason);
    let settled = false;
    /** @param {() => void} settle */
    const finish = (settle) => {
      if (settled) return;
      settled = true;
      clearTimeout(timer);
      signal?.removeEventListener('abort', aborted);
      req.destroy();
      settle();
    };
    /** @param {unknown} err */
    const fail = (err) => finish(() => reject(err));
    const aborted = () => fail(signal?.reason);
    // Its own timer: the wait has an end even when nothing else keeps the process alive.
    const timer = setTimeout(() => fail(new TimeoutError(`no answer from ${url} within ${timeoutMs} ms`)), timeoutMs);
    signal?.addEventListener('abort', aborted);
    const sent = body === undefined ? headers : { ...headers, 'content-length': String(Buffer.byteLength(body)) };
    const req = request(url, { method, headers: sent, agent: false }, (res) => {
      let text = '';
      res.setEncoding('utf8');
      res.on('data', (chunk) => (text += chunk));
      res.on('end', () => finish(() => resolve({ status: res.statusCode ?? 0, text })));
      res.on('error', fail);
      res.on('close', () => fail(new Error(`the connection to ${url} closed before the whole answer`)));
    });
    req.on('error', fail);
    req.on('close', () => fail(new Error(`the connection to ${url} closed without an answer`)));
    req.end(body);
  });
}
