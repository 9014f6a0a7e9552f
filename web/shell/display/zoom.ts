import { readStored, writeStored } from '../storage';
import { clampZoom, ZOOM_DEFAULT, ZOOM_KEY, zoomOf } from './startRules';

export { ZOOM_DEFAULT, ZOOM_KEY, ZOOM_MAX, ZOOM_MIN } from './startRules';
export const ZOOM_STEP = 0.1;

type ZoomListener = (factor: number) => void;
const listeners = new Set<ZoomListener>();

export function readStoredZoom(): number {
  return zoomOf(readStored(ZOOM_KEY));
}

function rootStyle(): CSSStyleDeclaration & { zoom: string } {
  return document.documentElement.style as CSSStyleDeclaration & { zoom: string };
}

export function applyStoredZoom(): void {
  const factor = readStoredZoom();
  if (factor !== ZOOM_DEFAULT) rootStyle().zoom = String(factor);
}

export function getZoom(): number {
  const value = parseFloat(rootStyle().zoom);
  return Number.isFinite(value) ? value : ZOOM_DEFAULT;
}

export function setZoom(value: number): number {
  // Half up on tenths; the small nudge keeps 1.15 (really 1.1499…) from rounding down.
  const rounded = Math.floor(value * 10 + 0.5 + 1e-9) / 10;
  const factor = clampZoom(rounded);
  rootStyle().zoom = String(factor);
  writeStored(ZOOM_KEY, String(factor));
  for (const listener of [...listeners]) listener(factor);
  return factor;
}

export const zoomIn = () => setZoom(getZoom() + ZOOM_STEP);
export const zoomOut = () => setZoom(getZoom() - ZOOM_STEP);
export const resetZoom = () => setZoom(ZOOM_DEFAULT);

export function subscribeZoom(listener: ZoomListener): () => void {
  listeners.add(listener);
  return () => {
    listeners.delete(listener);
  };
}

/** Ctrl with "=", "+", "-" or "0" changes the page zoom instead of the web view's own. */
export function handleZoomKey(event: KeyboardEvent): void {
  if (!event.ctrlKey) return;
  const action = { '=': zoomIn, '+': zoomIn, '-': zoomOut, '0': resetZoom }[event.key];
  if (!action) return;
  event.preventDefault();
  action();
}

export function installZoomKeys(): () => void {
  window.addEventListener('keydown', handleZoomKey);
  return () => window.removeEventListener('keydown', handleZoomKey);
}
