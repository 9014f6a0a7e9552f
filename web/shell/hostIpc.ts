// The page's end of the message channel to the desktop host. The host's
// bridge script defines `__HOST__`, `__HOST_IPC__` and `__HOST_METADATA__`
// before any page script runs; every call posts one message and is answered
// through a pair of one-shot callbacks on the window.

export interface HostModuleCall {
  __hostModule: 'Process' | 'Window';
  message: Record<string, unknown>;
}

type Callback = (value: unknown) => void;

interface HostWindow {
  __HOST_IPC__?: (message: Record<string, unknown>) => void;
}

/**
 * Registers a callback as the window property "_" + id, where id is a random
 * unsigned 32-bit number; a once callback deletes its property before running.
 */
export function transformCallback(handler?: Callback, once = false): number {
  const id = crypto.getRandomValues(new Uint32Array(1))[0];
  const property = `_${id}`;
  Object.defineProperty(window, property, {
    value: (value: unknown) => {
      if (once) Reflect.deleteProperty(window, property);
      handler?.(value);
    },
    writable: false,
    configurable: true,
  });
  return id;
}

/** Sends one message with a fresh pair of callbacks and settles with the host's answer. */
export function invoke<T>(cmd: string, args: Record<string, unknown> = {}): Promise<T> {
  return new Promise<T>((resolve, reject) => {
    const callback = transformCallback((value) => {
      resolve(value as T);
      Reflect.deleteProperty(window, `_${error}`);
    }, true);
    const error = transformCallback((value) => {
      reject(value);
      Reflect.deleteProperty(window, `_${callback}`);
    }, true);
    // Without the bridge this throws a type error, which rejects the call.
    (window as unknown as HostWindow).__HOST_IPC__!({ cmd, callback, error, ...args });
  });
}

export function invokeHostCommand<T>(command: HostModuleCall): Promise<T> {
  return invoke<T>('host', { __hostModule: command.__hostModule, message: command.message });
}
