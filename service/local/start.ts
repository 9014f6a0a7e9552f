// Starts the local account service until Ctrl-C: `make service-start`, on
// the port `make run` and `make build` take too.
import { startLocalService } from './startLocalService';

let service;
try {
  service = await startLocalService();
} catch (err) {
  console.error(`Local account service did not start: ${(err as Error).message}`);
  process.exit(1);
}
const { config } = service;
console.log(`Local account service: ${service.url}`);
console.log(`PostgreSQL (throwaway cluster): 127.0.0.1:${service.cluster.port}`);
console.log(`Public key (build default backendAnonKey): ${service.anonKey}`);
console.log('Demo accounts:');
for (const a of config.demoAccounts) {
  console.log(`  ${a.email}  password ${a.password}  ${a.confirmed ? '(confirmed)' : '(e-mail not confirmed)'}`);
}
console.log('Press Ctrl-C to stop; the database is thrown away.');

let stopping = false;
const stop = async () => {
  if (stopping) return;
  stopping = true;
  await service.stop();
  process.exit(0);
};
for (const signal of ['SIGINT', 'SIGTERM', 'SIGHUP'] as const) process.on(signal, stop);
