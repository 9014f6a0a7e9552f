import * as React from 'react';
import * as ToastPrimitives from '@radix-ui/react-toast';
import { cva } from 'class-variance-authority';
import { X } from 'lucide-react';
import { Toaster as Sonner, toast as stackedToast } from 'sonner';
import { cn } from './kit/cn';

// Two kinds of passing notification under one name: `toast({...})` fills the
// single slot (a newer one replaces the older at once), `toast.success` and
// `toast.error` join the stack.

const TOAST_LIMIT = 1;
/** A closed entry leaves the list this long after it closed. */
const TOAST_REMOVE_DELAY = 1_000_000;
const SINGLE_DURATION = 5_000;
const STACKED_DURATION = 4_000;
const STACKED_VISIBLE = 3;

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

export const toast = Object.assign(showSingle, {
  success: (message: string) => {
    stackedToast.success(message);
  },
  error: (message: string) => {
    stackedToast.error(message);
  },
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

const toastVariants = cva(
  'group pointer-events-auto relative flex w-full items-center justify-between space-x-4 overflow-hidden rounded-md border p-6 pr-8 shadow-lg transition-all data-[swipe=cancel]:translate-x-0 data-[swipe=end]:translate-x-[var(--radix-toast-swipe-end-x)] data-[swipe=move]:translate-x-[var(--radix-toast-swipe-move-x)] data-[swipe=move]:transition-none data-[state=open]:animate-kit-toast-in-top sm:data-[state=open]:animate-kit-toast-in-bottom data-[state=closed]:animate-kit-toast-out data-[swipe=end]:animate-kit-toast-out',
  {
    variants: {
      variant: {
        default: 'border bg-background text-foreground',
        destructive: 'destructive group border-destructive bg-destructive text-destructive-foreground',
      },
    },
    defaultVariants: { variant: 'default' },
  },
);

/** The single-slot area: bottom right on wide windows, across the top on narrow ones. */
export function Toaster() {
  const list = useToastEntries();
  return (
    <ToastPrimitives.Provider duration={SINGLE_DURATION} swipeDirection="right" swipeThreshold={50}>
      {list.map(({ id, title, description, action, variant, open, onOpenChange }) => (
        <ToastPrimitives.Root
          key={id}
          open={open}
          onOpenChange={onOpenChange}
          className={cn(toastVariants({ variant }))}
        >
          <div className="grid gap-1">
            {title && <ToastPrimitives.Title className="text-sm font-bold">{title}</ToastPrimitives.Title>}
            {description && (
              <ToastPrimitives.Description className="text-sm opacity-90">{description}</ToastPrimitives.Description>
            )}
          </div>
          {action}
          <ToastPrimitives.Close
            className="absolute right-2 top-2 rounded-md p-1 text-foreground/50 opacity-0 transition-opacity hover:text-foreground focus:opacity-100 focus:outline-none group-focus-within:opacity-100 focus:ring-2 group-hover:opacity-100 group-[.destructive]:text-red-300 group-[.destructive]:hover:text-red-50"
            toast-close=""
          >
            <X className="h-4 w-4" />
          </ToastPrimitives.Close>
        </ToastPrimitives.Root>
      ))}
      <ToastPrimitives.Viewport className="fixed top-0 z-[100] flex max-h-full w-full flex-col-reverse p-4 sm:bottom-0 sm:right-0 sm:top-auto sm:flex-col md:max-w-[420px]" />
    </ToastPrimitives.Provider>
  );
}

/** The stacked area; its panels take the page theme's colours. */
export function StackedToaster() {
  return (
    <Sonner
      theme="system"
      position="bottom-right"
      visibleToasts={STACKED_VISIBLE}
      duration={STACKED_DURATION}
      style={
        {
          '--normal-bg': 'hsl(var(--background))',
          '--normal-text': 'hsl(var(--foreground))',
          '--normal-border': 'hsl(var(--border))',
        } as React.CSSProperties
      }
      toastOptions={{ classNames: { toast: 'shadow-lg!' } }}
    />
  );
}
