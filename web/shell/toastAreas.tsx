// The two notification areas, loaded with the first notice (toast.tsx).
import * as React from 'react';
import * as ToastPrimitives from '@radix-ui/react-toast';
import { cva } from 'class-variance-authority';
import { X } from 'lucide-react';
import { Toaster as Sonner, toast as stackedToast } from 'sonner';
import { cn } from './kit/cn';
import type { StackedKind, ToastEntry } from './toast';

const SINGLE_DURATION = 5_000;
const STACKED_DURATION = 4_000;
const STACKED_VISIBLE = 3;

const toastVariants = cva(
  'group pointer-events-auto relative flex w-full items-center justify-between space-x-4 overflow-hidden rounded-md border p-6 pr-8 shadow-lg transition-all data-[swipe=cancel]:translate-x-0 data-[swipe=end]:translate-x-[var(--radix-toast-swipe-end-x)] data-[swipe=move]:translate-x-[var(--radix-toast-swipe-move-x)] data-[swipe=move]:transition-none data-[state=open]:animate-kit-toast-in-top sm:data-[state=open]:animate-kit-toast-in-bottom data-[state=closed]:animate-kit-toast-out data-[swipe=end]:animate-kit-toast-out',
  {
    variants: {
      variant: {
        default: 'border bg-background text-foreground',
        // A deeper red than the style sheet's destructive colour, under which
        // white text would fall short of the 4.5:1 contrast of body text.
        destructive: 'destructive group border-red-700 bg-red-700 text-white',
      },
    },
    defaultVariants: { variant: 'default' },
  },
);

/** The single-slot area: bottom right on wide windows, across the top on narrow ones. */
export function SingleToastArea({ list }: { list: ToastEntry[] }) {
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
            aria-label="Yopish"
            className="absolute right-2 top-2 rounded-md p-1 text-foreground/50 opacity-0 transition-opacity hover:text-foreground focus:opacity-100 focus:outline-none group-focus-within:opacity-100 focus:ring-2 group-hover:opacity-100 group-[.destructive]:text-red-100 group-[.destructive]:hover:text-white group-[.destructive]:focus:ring-white"
            toast-close=""
          >
            <X className="h-4 w-4" aria-hidden="true" />
          </ToastPrimitives.Close>
        </ToastPrimitives.Root>
      ))}
      <ToastPrimitives.Viewport className="fixed top-0 z-[100] flex max-h-full w-full flex-col-reverse p-4 sm:bottom-0 sm:right-0 sm:top-auto sm:flex-col md:max-w-[420px]" />
    </ToastPrimitives.Provider>
  );
}

/** The stacked area; its panels take the page theme's colours. */
export function StackedToastArea({
  attach,
}: {
  attach: (show: (kind: StackedKind, message: string) => void) => () => void;
}) {
  // Runs after the area's own listener is in place, so no notice is dropped.
  React.useEffect(() => attach((kind, message) => stackedToast[kind](message)), [attach]);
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
