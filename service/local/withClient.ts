// One connection for a few statements. It imports nothing but pg, as the
// page's service tests load it (through accounts.ts) where the service's
// settings cannot be read.
import pg from 'pg';

/**
 * Runs WORK on a connection of its own to URL, closed afterwards. A connection
 * that breaks under it (its backend ended, the server stopped) fails the
 * statement under way; unheard, the client's 'error' event would end the process.
 */
export async function withClient<T>(url: string, work: (client: pg.Client) => Promise<T>): Promise<T> {
  const client = new pg.Client({ connectionString: url });
  client.on('error', () => {});
  await client.connect();
  try {
    return await work(client);
  } finally {
    await client.end().catch(() => {});
  }
}
