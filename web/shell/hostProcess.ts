import { invokeHostCommand } from './hostIpc';

/** Asks the host to end the process; the host answers nothing in the normal case. */
export function exit(exitCode = 0): Promise<unknown> {
  return invokeHostCommand({ __hostModule: 'Process', message: { cmd: 'exit', exitCode } });
}
