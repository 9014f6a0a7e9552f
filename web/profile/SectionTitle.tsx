import type { ReactNode } from 'react';
import type { LucideIcon } from 'lucide-react';
import { cn } from '../shell/kit/cn';

/** A card's title on the profile: the look of the kit's card title, one level below the learner's name. */
export function SectionTitle({
  icon: Icon,
  iconClass,
  children,
}: {
  icon: LucideIcon;
  iconClass: string;
  children: ReactNode;
}) {
  return (
    <h2 className="flex items-center gap-2 text-lg font-semibold leading-none tracking-tight">
      <Icon className={cn('h-5 w-5', iconClass)} aria-hidden="true" />
      {children}
    </h2>
  );
}
