// The account service as `make run` starts it: the kept cluster, the demo
// accounts, and the HTTP front on the port the page build points at.
import { createAccount } from './accounts';
import { readLocalConfig } from './config';
import { httpRequest } from './httpRequest.mjs';
import { anonKey } from './jwt';
import { type KeptCluster, serviceDataFolder, startKeptCluster } from './keptCluster';
import { servicePort, startFront } from './startLocalService';

export interface KeptService {
  url: string;
  anonKey: string;
  folder: string;
  cluster: KeptCluster;
  stop(): Promise<void>;
}

export interface KeptServiceOptions {
  /** Data folder; the user's by default. */
  folder?: string;
  /** HTTP port; 0 picks a free one. The configured port by default. */
  port?: number;
  /** The port programs reach the service at, when something stands in front of it; told to a start that finds the data folder held. */
  reachedAt?: number;
  migrations?: string[];
  /** Ends the start: what it had started is stopped, and it fails with the signal's reason. */
  signal?: AbortSignal;
}

const ANSWER_WAIT_MS = 10_000;
/** The longest one try waits: a try whose answer is lost ends, and the next one is made. */
const TRY_WAIT_MS = 5_000;

/** Waits until the front answers a table read (refused to the public key, which still proves the database answers). */
async function waitUntilAnswering(url: string, key: string, signal?: AbortSignal): Promise<void> {
  const until = Date.now() + ANSWER_WAIT_MS;
  let last = '';
  while (Date.now() < until) {
    try {
      const res = await httpRequest(`${url}/rest/v1/profiles?select=id&limit=1`, {
        headers: { apikey: key },
        timeoutMs: Math.min(TRY_WAIT_MS, Math.max(until - Date.now(), 1)),
        signal,
      });
      if (res.status < 500) return;
      last = `HTTP ${res.status}`;
    } catch (err) {
      signal?.throwIfAborted();
      last = (err as Error).message;
    }
    await new Promise((resolve) => setTimeout(resolve, 200));
  }
  throw new Error(`the service at ${url} does not answer (${last})`);
}

export async function startKeptService(options: KeptServiceOptions = {}): Promise<KeptService> {
  const config = readLocalConfig();
  const folder = options.folder ?? serviceDataFolder();
  const { signal } = options;
  const port = await servicePort(options.port, config);
  const cluster = await startKeptCluster({
    folder,
    migrations: options.migrations,
    reachedAt: options.reachedAt ?? port,
    signal,
  });
  try {
    // Adding an account that is there already changes nothing, so this is safe on every start.
    for (const account of config.demoAccounts) await createAccount(cluster.adminUrl, account);
    signal?.throwIfAborted();
    const server = await startFront(cluster, config, port, options.port);
    const key = anonKey(config.jwtSecret);
    try {
      await waitUntilAnswering(server.url, key, signal);
      signal?.throwIfAborted();
    } catch (err) {
      await server.close();
      throw err;
    }
    return {
      url: server.url,
      anonKey: key,
      folder,
      cluster,
      async stop() {
        await server.close();
        await cluster.stop();
      },
    };
  } catch (err) {
    await cluster.stop();
    throw err;
  }
}
