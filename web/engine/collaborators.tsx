// Stand-ins for the results store, the per-question online state and the
// picture viewer until those units land; replaced by re-exports then.
import type { ResultNumber } from './resultNumbers';

export function useTestResults() {
  return {
    saveTestResult: async (_variant: ResultNumber, _correct: number, _total: number, _seconds?: number) => ({ success: true }),
  };
}

export async function recordAnswers(_outcomes: { globalId: string; isCorrect: boolean }[]): Promise<number> {
  return 0;
}

export function SaveQuestionButton(_props: { globalId?: string; className?: string }) {
  return null;
}

export function ImageLightbox({ imageUrl, onClose }: { imageUrl: string | null | undefined; onClose: () => void }) {
  if (!imageUrl) return null;
  return (
    <div role="dialog" className="fixed inset-0 z-[100] bg-black/90" onClick={onClose}>
      <img src={imageUrl} alt="Kattalashtirilgan rasm" className="m-auto max-h-[90vh]" />
    </div>
  );
}
