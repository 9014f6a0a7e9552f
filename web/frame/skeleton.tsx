import type { HTMLAttributes } from 'react';
import { cn } from '../shell/kit/cn';

/** Loading placeholder; callers give it its size through classes. */
export function skeleton({ className, ...props }: HTMLAttributes<HTMLDivElement>) {
  return <div className={cn('animate-pulse rounded-md bg-muted [animation-duration:2s]', className)} {...props} />;
}

/** The same placeholder under a component name, for JSX. */
export const Skeleton = skeleton;
