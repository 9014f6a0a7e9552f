export { QuestionReviewCard } from './QuestionReviewCard';
export { ImageLightbox } from './ImageLightbox';
