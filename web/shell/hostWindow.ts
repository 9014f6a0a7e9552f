import { invokeHostCommand } from './hostIpc';

interface HostMetadata {
  __currentWindow?: { label?: string };
}

function currentLabel(): string {
  const metadata = (window as unknown as { __HOST_METADATA__?: HostMetadata }).__HOST_METADATA__;
  if (metadata === undefined) {
    console.warn('Host window metadata is missing; using the window label "main".');
    return 'main';
  }
  return metadata.__currentWindow?.label ?? 'main';
}

/** The window this page runs in; its label is fixed when this module loads. */
export const appWindow = {
  label: currentLabel(),

  isFullscreen(): Promise<boolean> {
    return manage<boolean>({ type: 'isFullscreen' });
  },

  async setFullscreen(on: boolean): Promise<void> {
    await manage({ type: 'setFullscreen', payload: on });
  },
};

function manage<T>(cmd: Record<string, unknown>): Promise<T> {
  return invokeHostCommand<T>({
    __hostModule: 'Window',
    message: { cmd: 'manage', data: { label: appWindow.label, cmd } },
  });
}
