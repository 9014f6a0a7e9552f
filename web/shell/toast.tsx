import * as React from 'react';

// Two kinds of passing notification under one name: `toast({...})` fills the
// single slot (a newer one replaces the older at once), `toast.success` and
// `toast.error` join the stack. Both areas load with their first notice
// (toastAreas.tsx); a notice given before then is kept and shown once the
// area is there.

const TOAST_LIMIT = 1;
/** A closed entry leaves the list this long after it closed. */
const TOAST_REMOVE_DELAY = 1_000_000;

export interface ToastInput {
  title?: React.ReactNode;
  description?: React.ReactNode;
  variant?: 'default' | 'destructive';
  action?: React.ReactElement;
}

export interface ToastEntry extends ToastInput {
  id: string;
  open: boolean;
  onOpenChange: (open: boolean) => void;
}

export interface ToastHandle {
  id: string;
  dismiss: () => void;
  update: (fields: Partial<ToastInput>) => void;
}

let count = 0;
let entries: ToastEntry[] = [];
const listeners = new Set<(entries: ToastEntry[]) => void>();
const removals = new Map<string, ReturnType<typeof setTimeout>>();

function publish(next: ToastEntry[]) {
  entries = next;
  for (const listener of listeners) listener(entries);
}

function scheduleRemoval(id: string) {
  if (removals.has(id)) return;
  removals.set(
    id,
    setTimeout(() => {
      removals.delete(id);
      publish(entries.filter((entry) => entry.id !== id));
    }, TOAST_REMOVE_DELAY),
  );
}

function dismiss(id: string) {
  if (!entries.some((entry) => entry.id === id)) return;
  scheduleRemoval(id);
  publish(entries.map((entry) => (entry.id === id ? { ...entry, open: false } : entry)));
}

function update(id: string, fields: Partial<ToastInput>) {
  if (!entries.some((entry) => entry.id === id)) return;
  publish(entries.map((entry) => (entry.id === id ? { ...entry, ...fields } : entry)));
}

function showSingle(input: ToastInput): ToastHandle {
  count += 1;
  const id = String(count);
  const entry: ToastEntry = {
    variant: 'default',
    ...input,
    id,
    open: true,
    onOpenChange: (open) => {
      if (!open) dismiss(id);
    },
  };
  publish([entry, ...entries].slice(0, TOAST_LIMIT));
  return { id, dismiss: () => dismiss(id), update: (fields) => update(id, fields) };
}

export type StackedKind = 'success' | 'error';
type StackedShow = (kind: StackedKind, message: string) => void;

/** Stacked notices given before the stacked area was there, oldest first. */
let stackedWaiting: { kind: StackedKind; message: string }[] = [];
let stackedShow: StackedShow | undefined;
const stackedListeners = new Set<() => void>();

function showStacked(kind: StackedKind, message: string) {
  if (stackedShow) {
    stackedShow(kind, message);
    return;
  }
  stackedWaiting.push({ kind, message });
  for (const listener of stackedListeners) listener();
}

/** Called by the stacked area once it listens: later notices go straight to it, waiting ones first. */
function attachStackedArea(show: StackedShow): () => void {
  stackedShow = show;
  const waiting = stackedWaiting;
  stackedWaiting = [];
  for (const { kind, message } of waiting) show(kind, message);
  return () => {
    if (stackedShow === show) stackedShow = undefined;
  };
}

export const toast = Object.assign(showSingle, {
  success: (message: string) => showStacked('success', message),
  error: (message: string) => showStacked('error', message),
});

/** The single-slot list as the area draws it, following every change. */
export function useToastEntries(): ToastEntry[] {
  return React.useSyncExternalStore(subscribeEntries, currentEntries, currentEntries);
}

function subscribeEntries(onChange: () => void): () => void {
  listeners.add(onChange);
  return () => {
    listeners.delete(onChange);
  };
}

const currentEntries = () => entries;

const SingleArea = React.lazy(() => import('./toastAreas').then((m) => ({ default: m.SingleToastArea })));
const StackedArea = React.lazy(() => import('./toastAreas').then((m) => ({ default: m.StackedToastArea })));

/** The single-slot area: bottom right on wide windows, across the top on narrow ones; loads with its first notice. */
export function Toaster() {
  const list = useToastEntries();
  const needed = useLatch(list.length > 0);
  return needed ? (
    <React.Suspense fallback={null}>
      <SingleArea list={list} />
    </React.Suspense>
  ) : null;
}

/** The stacked area; loads with its first notice. */
export function StackedToaster() {
  const waiting = React.useSyncExternalStore(subscribeStacked, stackedWaitingCount, stackedWaitingCount);
  const needed = useLatch(waiting > 0 || stackedShow !== undefined);
  return needed ? (
    <React.Suspense fallback={null}>
      <StackedArea attach={attachStackedArea} />
    </React.Suspense>
  ) : null;
}

function subscribeStacked(onChange: () => void): () => void {
  stackedListeners.add(onChange);
  return () => {
    stackedListeners.delete(onChange);
  };
}

const stackedWaitingCount = () => stackedWaiting.length;

/** True from the first render where `now` was true on. */
function useLatch(now: boolean): boolean {
  const [latched, setLatched] = React.useState(now);
  if (now && !latched) setLatched(true);
  return latched || now;
}
