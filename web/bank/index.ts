export * from './types';
export { toQuestions, shownKey, explanation } from './toQuestions';
export { ticketFileQuestions, topicFileQuestions } from './screenQuestions';
export { resolveImageUrl, IMAGE_PREFIX } from './resolveImageUrl';
export { imageSizeFor, pictureFileName, DEFAULT_IMAGE_SIZE, type ImageSize, type ImageSizeTable } from './imageSize';
export { fetchJson, loadCorpus, resolveIds, corpusFile, corpusLanguage, requestUrl, type Corpus, type CorpusLanguage } from './corpus';
