// The whole local service: a throwaway cluster with the schema applied, the
// demo accounts, and the HTTP front that the page talks to.
import { createAccount } from './accounts';
import { assertPortFree, type Cluster, freePort, onFreePort, startCluster } from './cluster';
import { type DemoAccount, type LocalConfig, readLocalConfig } from './config';
import { anonKey } from './jwt';
import { startServer } from './server';

export interface LocalService {
  url: string;
  anonKey: string;
  cluster: Cluster;
  config: LocalConfig;
  /** Adds an account with a hashed password; answers its id. */
  createAccount(account: DemoAccount): Promise<string>;
  stop(): Promise<void>;
}

export interface StartOptions {
  /** HTTP port; 0 picks a free one. The configured port by default. */
  port?: number;
  seedDemoAccounts?: boolean;
}

/** The HTTP port asked for (0: a free one; none: the configured one), found free before any cluster is made. */
export async function servicePort(asked: number | undefined, config: LocalConfig): Promise<number> {
  const port = asked === 0 ? await freePort() : (asked ?? config.port);
  await assertPortFree(port);
  return port;
}

/**
 * The HTTP front on PORT for CLUSTER, with the configured keys and origins. A
 * port chosen free (ASKED 0) and taken before the front binds it gets another
 * try on another one.
 */
export function startFront(
  cluster: Pick<Cluster, 'adminUrl' | 'authenticatorUrl'>,
  config: LocalConfig,
  port: number,
  asked?: number,
) {
  const start = (on: number) =>
    startServer({
      port: on,
      jwtSecret: config.jwtSecret,
      accessTokenSeconds: config.accessTokenSeconds,
      allowedOrigins: config.allowedOrigins,
      adminUrl: cluster.adminUrl,
      authenticatorUrl: cluster.authenticatorUrl,
    });
  if (asked !== 0) return start(port);
  return onFreePort(start, (err) => (err as NodeJS.ErrnoException).code === 'EADDRINUSE', port);
}

export async function startLocalService(options: StartOptions = {}): Promise<LocalService> {
  const config = readLocalConfig();
  const port = await servicePort(options.port, config);
  const cluster = await startCluster();
  try {
    if (options.seedDemoAccounts !== false) {
      for (const account of config.demoAccounts) await createAccount(cluster.adminUrl, account);
    }
    const server = await startFront(cluster, config, port, options.port);
    return {
      url: server.url,
      anonKey: anonKey(config.jwtSecret),
      cluster,
      config,
      createAccount: (a) => createAccount(cluster.adminUrl, a),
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
