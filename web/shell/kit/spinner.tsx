import * as React from 'react';
import { Loader2 } from 'lucide-react';
import { cn } from './cn';

export interface SpinnerProps extends React.HTMLAttributes<HTMLDivElement> {
  /** "default" draws a 32 px wheel, "lg" a 40 px one. */
  size?: 'default' | 'lg';
  /** Classes of the wheel itself, merged last. */
  iconClassName?: string;
}

/**
 * A turning wheel centred in its box, announced as a status. Its name is
 * "Yuklanmoqda" unless visible text beside the wheel names it.
 */
export function Spinner({ size = 'default', className, iconClassName, children, ...props }: SpinnerProps) {
  return (
    <div
      role="status"
      aria-label={children === undefined ? 'Yuklanmoqda' : undefined}
      className={cn('flex items-center justify-center', className)}
      {...props}
    >
      <Loader2
        className={cn(
          'animate-spin text-primary dark:text-foreground',
          size === 'lg' ? 'h-10 w-10' : 'h-8 w-8',
          iconClassName,
        )}
        aria-hidden="true"
      />
      {children}
    </div>
  );
}
