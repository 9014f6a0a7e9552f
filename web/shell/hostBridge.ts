// The page's operations on the desktop host. Outside the host (a plain
// browser) they send nothing: `isFullscreen` gives false and the others finish
// at once. The process and window commands are separate modules, loaded the
// first time an operation needs them.

export { transformCallback, invoke, invokeHostCommand, type HostModuleCall } from './hostIpc';

export function isDesktopHost(): boolean {
  return '__HOST__' in window;
}

export async function exitApp(): Promise<void> {
  if (!isDesktopHost()) return;
  const { exit } = await import('./hostProcess');
  await exit(0);
}

export async function isFullscreen(): Promise<boolean> {
  if (!isDesktopHost()) return false;
  const { appWindow } = await import('./hostWindow');
  return appWindow.isFullscreen();
}

export async function setFullscreen(on: boolean): Promise<void> {
  if (!isDesktopHost()) return;
  const { appWindow } = await import('./hostWindow');
  await appWindow.setFullscreen(on);
}

/** Makes the window full screen: one query, and the command only when it is not. */
export async function ensureFullscreen(): Promise<void> {
  if (!isDesktopHost()) return;
  const { appWindow } = await import('./hostWindow');
  if ((await appWindow.isFullscreen()) !== true) await appWindow.setFullscreen(true);
}
