import type { HTMLAttributes } from 'react';
import { cn } from '../shell/kit/cn';

/** Loading placeholder; callers give it its size through classes. */
export function Skeleton({ className, ...props }: HTMLAttributes<HTMLDivElement>) {
  return <div className={cn('animate-pulse rounded-md bg-muted [animation-duration:2s]', className)} {...props} />;
}
