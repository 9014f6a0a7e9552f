export { QuestionReviewCard, type QuestionReviewCardProps } from './QuestionReviewCard';
export { QuestionImage, type QuestionImageProps } from './QuestionImage';
export { ImageLightbox, type ImageLightboxProps } from './ImageLightbox';
