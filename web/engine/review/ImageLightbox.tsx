// A picture enlarged over the whole window. The caller owns the open state:
// the viewer shows exactly while it is handed a URL. Escape is listened to
// without being kept from the rest of the page, so a frame's own Escape
// handling still runs.
import { type KeyboardEvent, useEffect } from 'react';
import { createPortal } from 'react-dom';
import { X } from 'lucide-react';

export interface ImageLightboxProps {
  imageUrl: string | null | undefined;
  onClose: () => void;
}

export function ImageLightbox({ imageUrl, onClose }: ImageLightboxProps) {
  const open = Boolean(imageUrl);

  useEffect(() => {
    if (!open) return;
    const onKey = (event: globalThis.KeyboardEvent) => {
      if (event.key === 'Escape') onClose();
    };
    document.addEventListener('keydown', onKey);
    const { body } = document;
    const overflow = body.style.overflow;
    body.style.overflow = 'hidden';
    return () => {
      document.removeEventListener('keydown', onKey);
      body.style.overflow = overflow;
    };
  }, [open, onClose]);

  if (!imageUrl) return null;

  const closeOnEnter = (event: KeyboardEvent<HTMLElement>) => {
    if (event.key === 'Enter') {
      event.preventDefault();
      onClose();
    }
  };

  return createPortal(
    <div className="fixed inset-0 z-[1000] flex items-center justify-center p-4">
      <div
        role="button"
        tabIndex={0}
        aria-label="Rasmni yopish"
        className="absolute inset-0 bg-black/90 focus-visible:outline-none"
        onClick={onClose}
        onKeyDown={closeOnEnter}
      />
      <img
        src={imageUrl}
        alt="Kattalashtirilgan rasm"
        draggable={false}
        className="relative max-h-[90vh] max-w-full select-none object-contain"
      />
      <button
        type="button"
        aria-label="Yopish"
        className="absolute right-4 top-4 flex size-10 items-center justify-center rounded-full bg-white/15 text-white transition-colors hover:bg-white/25 focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-white"
        onClick={onClose}
        onKeyDown={closeOnEnter}
      >
        <X className="size-5" aria-hidden="true" />
      </button>
    </div>,
    document.body,
  );
}
