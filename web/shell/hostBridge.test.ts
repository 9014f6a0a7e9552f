import { afterEach, beforeEach, describe, expect, test, vi } from 'vitest';

type Message = Record<string, unknown> & { callback: number; error: number };
type Answer = { ok: unknown } | { fail: unknown };

const win = window as unknown as Record<string, unknown>;
const callbackProperties = () => Object.getOwnPropertyNames(window).filter((name) => /^_\d+$/.test(name));

let sent: Message[];

/** A host that answers each message, one task later, with the next scripted answer. */
function fakeHost(answers: Answer[], label: string | null = 'main-window') {
  win.__HOST__ = {};
  if (label !== null) win.__HOST_METADATA__ = { __currentWindow: { label } };
  win.__HOST_IPC__ = (message: Message) => {
    sent.push(JSON.parse(JSON.stringify(message)));
    const answer = answers.shift();
    if (!answer) return;
    setTimeout(() => {
      const callback = win['ok' in answer ? `_${message.callback}` : `_${message.error}`] as (v: unknown) => void;
      callback('ok' in answer ? answer.ok : answer.fail);
    });
  };
}

async function bridge() {
  vi.resetModules();
  return import('./hostBridge');
}

beforeEach(() => {
  sent = [];
});

afterEach(() => {
  for (const name of ['__HOST__', '__HOST_IPC__', '__HOST_METADATA__', ...callbackProperties()]) delete win[name];
  vi.restoreAllMocks();
});

const windowMessage = (label: string, cmd: Record<string, unknown>) => ({
  __hostModule: 'Window',
  message: { cmd: 'manage', data: { label, cmd } },
});

describe('host bridge', () => {
  test('outside the host nothing is sent', async () => {
    win.__HOST_IPC__ = () => sent.push({} as Message);
    const host = await bridge();
    expect(host.isDesktopHost()).toBe(false);
    expect(await host.isFullscreen()).toBe(false);
    await host.ensureFullscreen();
    await host.setFullscreen(true);
    await host.exitApp();
    expect(sent).toEqual([]);
  });

  test.each([
    [true, 1],
    [false, 2],
    [null, 2],
  ])('ensureFullscreen when the window answers %s sends %i message(s), in order', async (answer, count) => {
    fakeHost([{ ok: answer }, { ok: null }]);
    const host = await bridge();
    expect(host.isDesktopHost()).toBe(true);
    await host.ensureFullscreen();
    expect(sent).toHaveLength(count);
    const [query, command] = sent;
    expect(Object.keys(query)).toEqual(['cmd', 'callback', 'error', '__hostModule', 'message']);
    expect(query).toMatchObject({ cmd: 'host', ...windowMessage('main-window', { type: 'isFullscreen' }) });
    if (command) {
      expect(command).toMatchObject(windowMessage('main-window', { type: 'setFullscreen', payload: true }));
    }
    expect(callbackProperties()).toEqual([]);
  });

  test('exitApp sends Process exit with code 0', async () => {
    fakeHost([{ ok: null }]);
    const host = await bridge();
    await host.exitApp();
    expect(sent).toEqual([
      expect.objectContaining({ cmd: 'host', __hostModule: 'Process', message: { cmd: 'exit', exitCode: 0 } }),
    ]);
  });

  test('without window metadata the label is "main" and one warning is written', async () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    fakeHost([{ ok: false }, { ok: null }], null);
    const host = await bridge();
    expect(await host.isFullscreen()).toBe(false);
    await host.setFullscreen(false);
    expect(sent[0]).toMatchObject(windowMessage('main', { type: 'isFullscreen' }));
    expect(sent[1]).toMatchObject(windowMessage('main', { type: 'setFullscreen', payload: false }));
    expect(warn).toHaveBeenCalledTimes(1);
  });

  test('a refused call rejects with the host text and leaves no callback behind', async () => {
    fakeHost([{ fail: 'window command not allowed' }]);
    const host = await bridge();
    await expect(host.setFullscreen(true)).rejects.toBe('window command not allowed');
    expect(callbackProperties()).toEqual([]);
  });

  test('a missing bridge function fails at once with a type error; its callbacks stay', async () => {
    win.__HOST__ = true;
    const host = await bridge();
    await expect(host.invoke('host', {})).rejects.toBeInstanceOf(TypeError);
    expect(callbackProperties()).toHaveLength(2);
  });

  test('callback properties are not writable and run their handler once', async () => {
    const { transformCallback } = await bridge();
    const seen: unknown[] = [];
    const id = transformCallback((value) => seen.push(value), true);
    const descriptor = Object.getOwnPropertyDescriptor(window, `_${id}`)!;
    expect(descriptor.writable).toBe(false);
    expect(descriptor.configurable).toBe(true);
    (descriptor.value as (v: unknown) => void)(7);
    expect(seen).toEqual([7]);
    expect(callbackProperties()).toEqual([]);
  });
});
