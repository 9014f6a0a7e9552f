import * as React from 'react';
import { cn } from './cn';

type ImageStatus = 'idle' | 'loading' | 'loaded' | 'error';

const AvatarContext = React.createContext<{
  status: ImageStatus;
  setStatus: (status: ImageStatus) => void;
} | null>(null);

export const Avatar = React.forwardRef<HTMLSpanElement, React.HTMLAttributes<HTMLSpanElement>>(
  ({ className, ...props }, ref) => {
    const [status, setStatus] = React.useState<ImageStatus>('idle');
    const value = React.useMemo(() => ({ status, setStatus }), [status]);
    return (
      <AvatarContext.Provider value={value}>
        <span
          ref={ref}
          className={cn('relative flex h-10 w-10 shrink-0 overflow-hidden rounded-full', className)}
          {...props}
        />
      </AvatarContext.Provider>
    );
  },
);
Avatar.displayName = 'Avatar';

/** The picture; it stays hidden until it has loaded, so the fallback shows meanwhile. */
export const AvatarImage = React.forwardRef<HTMLImageElement, React.ImgHTMLAttributes<HTMLImageElement>>(
  ({ className, src, alt, onLoad, onError, ...props }, ref) => {
    const context = React.useContext(AvatarContext);
    const setStatus = context?.setStatus;
    React.useLayoutEffect(() => {
      setStatus?.(src ? 'loading' : 'error');
    }, [src, setStatus]);
    if (!src) return null;
    return (
      <img
        ref={ref}
        src={src}
        alt={alt}
        className={cn('aspect-square h-full w-full', context?.status !== 'loaded' && 'hidden', className)}
        onLoad={(event) => {
          setStatus?.('loaded');
          onLoad?.(event);
        }}
        onError={(event) => {
          setStatus?.('error');
          onError?.(event);
        }}
        {...props}
      />
    );
  },
);
AvatarImage.displayName = 'AvatarImage';

export const AvatarFallback = React.forwardRef<HTMLSpanElement, React.HTMLAttributes<HTMLSpanElement>>(
  ({ className, ...props }, ref) => {
    const context = React.useContext(AvatarContext);
    if (context?.status === 'loaded') return null;
    return (
      <span
        ref={ref}
        className={cn('flex h-full w-full items-center justify-center rounded-full bg-muted', className)}
        {...props}
      />
    );
  },
);
AvatarFallback.displayName = 'AvatarFallback';
