// A question's picture in a list: its box is reserved from the known picture
// size before the file arrives, so the list does not jump while it loads.
import { imageSizeFor } from '../../bank/imageSize';

export interface QuestionImageProps {
  src: string;
  alt: string;
  onZoom: () => void;
}

export function QuestionImage({ src, alt, onZoom }: QuestionImageProps) {
  const [width, height] = imageSizeFor(src);
  return (
    <button
      type="button"
      onClick={onZoom}
      className="flex w-full cursor-zoom-in justify-center rounded-md focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-ring focus-visible:ring-offset-2 ring-offset-background"
    >
      <img
        src={src}
        alt={alt}
        width={width}
        height={height}
        loading="lazy"
        decoding="async"
        style={{ maxWidth: width }}
        className="h-auto max-h-52 w-full rounded-md object-contain sm:max-h-56"
      />
    </button>
  );
}
