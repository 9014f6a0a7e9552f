// `make run`: starts the program given on the command line at once and the
// kept account service beside it, and stops the service when the program ends
// (also on Ctrl-C). The service's port is taken first, so the program's
// requests made while the service still starts wait for it instead of
// failing. Signed-out use needs no service, so when it cannot start one line
// says why and the program runs without it. When another instance (a second
// `make run`, or `make service-start`) holds the port, the program's requests
// reach that instance's service, and the line says so; a port held by another
// user's program is named as that, and nothing is sent to it. The account data is
// kept by one live start at a time: a second run on another port is told
// which holds it.
//
// Plain JavaScript, so the program starts before the TypeScript loader and
// the service's modules are loaded (`run.ts` runs it under that loader).
import { spawn } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { connect, createServer } from 'node:net';
import { constants, setPriority } from 'node:os';
import { httpRequest } from './httpRequest.mjs';
import { loopbackListeners } from './portHolder.mjs';

const [program, ...args] = process.argv.slice(2);
if (!program) {
  console.error('usage: run.mjs <program> [arguments]');
  process.exit(2);
}

// As readLocalConfig() reads it, without the TypeScript loader.
const port = process.env.RULMON_SERVICE_PORT
  ? Number(process.env.RULMON_SERVICE_PORT)
  : JSON.parse(readFileSync(new URL('./config.json', import.meta.url), 'utf8')).port;
/** Filled once the program runs; the signal handlers may fire before that. @type {{ child?: import('node:child_process').ChildProcess }} */
const running = {};

// Ctrl-C reaches the program too (same process group); the service stops once the program has ended.
for (const signal of /** @type {const} */ (['SIGINT', 'SIGTERM', 'SIGHUP'])) {
  process.on(signal, () => {
    const { child } = running;
    if (child && child.exitCode === null && child.signalCode === null) child.kill(signal);
  });
}

/**
 * Listens on the service's port at once. Connections wait until the service
 * is up and are then carried to it; when it cannot start they are closed.
 */
function openGate() {
  /** @type {number | undefined | null} null: still starting; undefined: never */
  let target = null;
  /** @type {import('node:net').Socket[]} */
  const waiting = [];
  /** @param {import('node:net').Socket} socket */
  const carry = (socket) => {
    if (target === undefined || target === null) {
      socket.destroy();
      return;
    }
    const upstream = connect(target, '127.0.0.1');
    socket.pipe(upstream).pipe(socket);
    const end = () => {
      socket.destroy();
      upstream.destroy();
    };
    socket.on('error', end).on('close', end);
    upstream.on('error', end).on('close', end);
  };
  const server = createServer((socket) => {
    // A client that gives up while waiting must not end the starter.
    socket.on('error', () => socket.destroy());
    if (target === null) {
      socket.pause();
      waiting.push(socket);
    } else {
      carry(socket);
    }
  });
  /** @type {Promise<{ server: import('node:net').Server, open(to: number | undefined): void }>} */
  const opened = new Promise((resolve, reject) => {
    server.once('error', (err) => reject(err));
    server.listen(port, '127.0.0.1', () =>
      resolve({
        server,
        /** @param {number | undefined} to */
        open(to) {
          target = to;
          for (const socket of waiting.splice(0)) {
            carry(socket);
            socket.resume();
          }
        },
      }),
    );
  });
  return opened;
}

/** Loads the TypeScript loader, only once the program is already starting. */
async function loadTypeScript() {
  const { register } = await import('tsx/esm/api');
  register();
}

/** Ends when the program has ended, so that nothing waits or starts on its behalf any longer. */
const programEnded = new AbortController();
/** The longest wait for the holder of the port to answer: a first start of another instance's service makes its cluster. */
const HOLDER_WAIT_MS = 30_000;

/**
 * Whether the holder of the port answers as the local account service does: a
 * table read with the local public key (refused or not, but by that service).
 * @returns {Promise<boolean | undefined>} undefined: the program ended first
 */
async function holderIsAccountService() {
  await loadTypeScript();
  const { anonKey } = await import('./jwt.ts');
  const { readLocalConfig } = await import('./config.ts');
  const key = anonKey(readLocalConfig().jwtSecret);
  try {
    const res = await httpRequest(`http://127.0.0.1:${port}/rest/v1/profiles?select=id&limit=1`, {
      headers: { apikey: key },
      timeoutMs: HOLDER_WAIT_MS,
      signal: programEnded.signal,
    });
    const body = jsonOf(res.text);
    return res.status < 500 && (Array.isArray(body) || typeof body?.code === 'string');
  } catch {
    return programEnded.signal.aborted ? undefined : false;
  }
}

/** @param {string} text */
function jsonOf(text) {
  try {
    return JSON.parse(text);
  } catch {
    return undefined;
  }
}

/** The user, other than this process's, whose program listens on the port, if any: that is never another instance. */
async function otherUserHolding() {
  const other = loopbackListeners(port).find(({ uid }) => uid !== process.getuid?.());
  if (!other) return undefined;
  await loadTypeScript();
  const { userCalled } = await import('./passwd.ts');
  return userCalled(other.uid);
}

/** Says what the program's account requests reach when the port is held by someone else. */
async function reportHolder() {
  const user = await otherUserHolding();
  if (user !== undefined) {
    if (programEnded.signal.aborted) return;
    console.error(
      `Account service not started: port ${port} on 127.0.0.1 is held by a program of ${user}; signing in does not work`,
    );
    return;
  }
  const isService = await holderIsAccountService();
  if (isService === undefined) return;
  console.error(
    isService
      ? `Account service: port ${port} is held by another instance (make run or make service-start); the program uses that instance's service until it stops`
      : `Account service not started: port ${port} on 127.0.0.1 is held by a program that is not the account service; signing in does not work`,
  );
}

/** @returns {Promise<{ stop(): Promise<void> } | undefined>} */
async function startService() {
  /** @type {Awaited<ReturnType<typeof openGate>> | undefined} */
  let gate;
  try {
    gate = await openGate();
  } catch (err) {
    if (/** @type {NodeJS.ErrnoException} */ (err).code === 'EADDRINUSE') {
      await reportHolder().catch((why) =>
        console.error(`Account service not started, the program runs without it: ${firstLine(why)}`),
      );
    } else {
      console.error(`Account service not started, the program runs without it: ${firstLine(err)}`);
    }
    return undefined;
  }
  try {
    await loadTypeScript();
    const { startKeptService } = await import('./keptService.ts');
    // Once the program has ended nothing more starts, and what was starting stops without a word.
    const service = await startKeptService({ port: 0, reachedAt: port, signal: programEnded.signal });
    gate.open(Number(new URL(service.url).port));
    const { port: listening } = /** @type {import('node:net').AddressInfo} */ (gate.server.address());
    console.error(`Account service: http://127.0.0.1:${listening} (data in ${service.folder})`);
    const g = gate;
    return {
      async stop() {
        g.server.close();
        await service.stop();
      },
    };
  } catch (err) {
    gate.open(undefined);
    gate.server.close();
    if (!programEnded.signal.aborted) {
      console.error(`Account service not started, the program runs without it: ${firstLine(err)}`);
    }
    return undefined;
  }
}

/** @param {unknown} err */
function firstLine(err) {
  return String(/** @type {Error} */ (err)?.message ?? err).split('\n')[0];
}

const child = spawn(program, args, { stdio: 'inherit' });
running.child = child;
// The program comes first: the service, started beside it, yields the
// processor to it (its server processes inherit this).
try {
  setPriority(10);
} catch {
  // Not allowed here: the service starts at the same priority.
}
const service = startService();
/** @type {number} */
const code = await new Promise((resolve) => {
  child.on('error', (err) => {
    console.error(`${program}: ${err.message}`);
    resolve(127);
  });
  child.on('exit', (status, signal) => resolve(status ?? 128 + (signal ? constants.signals[signal] : 0)));
});
programEnded.abort();
await (await service)?.stop().catch(() => {});
process.exit(code);
