// `make run`: starts the kept account service, then the program given on the
// command line, and stops the service when the program ends (also on Ctrl-C).
// Signed-out use needs no service, so when it cannot start one line says why
// and the program starts anyway.
import { type ChildProcess, spawn } from 'node:child_process';
import { constants } from 'node:os';
import { type KeptService, startKeptService } from './keptService';

const [program, ...args] = process.argv.slice(2);
if (!program) {
  console.error('usage: run.ts <program> [arguments]');
  process.exit(2);
}

let service: KeptService | undefined;
let interrupted: NodeJS.Signals | undefined;
// Filled once the program runs; the signal handlers may fire before that.
const running: { child?: ChildProcess } = {};

const stopService = async () => {
  const s = service;
  service = undefined;
  await s?.stop().catch(() => {});
};

// Ctrl-C reaches the program too (same process group); the service stops once the program has ended.
for (const signal of ['SIGINT', 'SIGTERM', 'SIGHUP'] as const) {
  process.on(signal, () => {
    interrupted = signal;
    const { child } = running;
    if (child && child.exitCode === null && child.signalCode === null) child.kill(signal);
  });
}

try {
  service = await startKeptService(
    process.env.RULMON_SERVICE_PORT ? { port: Number(process.env.RULMON_SERVICE_PORT) } : {},
  );
  console.error(`Account service: ${service.url} (data in ${service.folder})`);
} catch (err) {
  const why = String((err as Error).message ?? err).split('\n')[0];
  console.error(`Account service not started, the program runs without it: ${why}`);
}

if (interrupted) {
  await stopService();
  process.exit(128 + constants.signals[interrupted]);
}

const child = spawn(program, args, { stdio: 'inherit' });
running.child = child;
const code = await new Promise<number>((resolve) => {
  child.on('error', (err) => {
    console.error(`${program}: ${err.message}`);
    resolve(127);
  });
  child.on('exit', (status, signal) => resolve(status ?? 128 + (signal ? constants.signals[signal] : 0)));
});
await stopService();
process.exit(code);
