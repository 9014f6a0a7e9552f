// The review card and the picture viewer in the page's document.
import { fireEvent, render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it, vi } from 'vitest';
import type { TestQuestion } from '../../bank/types';
import { imageSizeFor } from '../../bank/imageSize';
import { LanguageProvider } from '../../shell/language';
import { ImageLightbox } from './ImageLightbox';
import { QuestionReviewCard } from './QuestionReviewCard';

const question = (over: Partial<TestQuestion> = {}): TestQuestion => ({
  id: 3,
  globalId: 't_2_q_3',
  text: 'Qaysi belgi?',
  image: '/images/u8uz.webp',
  correctAnswer: 4,
  answers: [1, 2, 3, 4, 5].map((id) => ({ id, text: `Javob ${id}` })),
  izoh: 'Birinchi qator\nIkkinchi qator',
  ...over,
});

const card = (props: Partial<Parameters<typeof QuestionReviewCard>[0]> = {}) =>
  render(
    <LanguageProvider>
      <QuestionReviewCard question={question()} index={7} onZoom={() => {}} {...props} />
    </LanguageProvider>,
  );

describe('QuestionReviewCard', () => {
  it('shows every answer in order with only the correct one marked', () => {
    card({ action: <button type="button">Saqlash</button> });
    expect(screen.getByRole('heading', { level: 2 })).toHaveTextContent('7. Qaysi belgi?');
    expect(screen.getByRole('button', { name: 'Saqlash' })).toBeVisible();
    const rows = screen.getAllByRole('listitem');
    expect(rows.map((r) => r.textContent)).toEqual(['Javob 1', 'Javob 2', 'Javob 3', 'Javob 4', 'Javob 5']);
    expect(within(rows[3]).getByRole('img', { name: "To'g'ri javob" })).toBeInTheDocument();
    expect(screen.getAllByRole('img', { name: "To'g'ri javob" })).toHaveLength(1);
  });

  it.each([
    ['a known picture', '/images/u8uz.webp', imageSizeFor('/images/u8uz.webp')],
    ['an unknown picture', '/images/nowhere.webp', [1280, 794]],
  ])('reserves the box of %s and zooms it on click', async (_name, image, [width, height]) => {
    const onZoom = vi.fn();
    card({ question: question({ image }), onZoom });
    const img = screen.getByRole('img', { name: 'Qaysi belgi?' });
    expect(img).toHaveAttribute('width', String(width));
    expect(img).toHaveAttribute('height', String(height));
    expect(img).toHaveAttribute('loading', 'lazy');
    await userEvent.click(screen.getByRole('button', { name: 'Qaysi belgi?' }));
    expect(onZoom).toHaveBeenCalledWith(image);
  });

  it('without a picture shows the answers alone', () => {
    card({ question: question({ image: '' }) });
    expect(screen.queryByRole('img', { name: 'Qaysi belgi?' })).toBeNull();
    expect(screen.getAllByRole('listitem')).toHaveLength(5);
  });

  it('folds the explanation away, and draws none when there is none or it is not wanted', async () => {
    const { unmount } = card();
    const summary = screen.getByText('Izoh');
    const text = screen.getByText(/Birinchi qator/);
    expect(text).not.toBeVisible();
    await userEvent.click(summary);
    expect(text).toBeVisible();
    expect(text.textContent).toBe('Birinchi qator\nIkkinchi qator');
    unmount();

    for (const props of [{ question: question({ izoh: undefined }) }, { showIzoh: false }]) {
      const { container, unmount: done } = card(props);
      expect(container.querySelector('details')).toBeNull();
      expect(screen.queryByText('Bu savol uchun izoh mavjud emas.')).toBeNull();
      done();
    }
  });
});

describe('ImageLightbox', () => {
  function open(onClose = vi.fn()) {
    const view = render(
      <>
        <button type="button">behind</button>
        <ImageLightbox imageUrl="/images/u8uz.webp" onClose={onClose} />
      </>,
    );
    return { onClose, ...view };
  }

  it('draws nothing and listens to nothing while closed', () => {
    const onClose = vi.fn();
    const { container } = render(<ImageLightbox imageUrl={null} onClose={onClose} />);
    fireEvent.keyDown(document, { key: 'Escape' });
    expect(container).toBeEmptyDOMElement();
    expect(onClose).not.toHaveBeenCalled();
  });

  it('Escape closes from any focus and still reaches the rest of the page', () => {
    const { onClose } = open();
    const frame = vi.fn();
    window.addEventListener('keydown', frame);
    screen.getByRole('button', { name: 'behind' }).focus();
    fireEvent.keyDown(document.activeElement!, { key: 'Escape' });
    window.removeEventListener('keydown', frame);
    expect(onClose).toHaveBeenCalledTimes(1);
    expect(frame).toHaveBeenCalledTimes(1);
  });

  it('Enter closes only from the backdrop or the close button; other keys pass by', () => {
    const { onClose } = open();
    fireEvent.keyDown(screen.getByRole('button', { name: 'behind' }), { key: 'Enter' });
    fireEvent.keyDown(document, { key: 'F1' });
    expect(onClose).not.toHaveBeenCalled();
    fireEvent.keyDown(screen.getByRole('button', { name: 'Rasmni yopish' }), { key: 'Enter' });
    fireEvent.keyDown(screen.getByRole('button', { name: 'Yopish' }), { key: 'Enter' });
    expect(onClose).toHaveBeenCalledTimes(2);
  });

  it('a click on the picture keeps it open; the backdrop and the cross close it', async () => {
    const { onClose } = open();
    const picture = screen.getByRole('img', { name: 'Kattalashtirilgan rasm' });
    expect(picture).toHaveAttribute('draggable', 'false');
    await userEvent.click(picture);
    expect(onClose).not.toHaveBeenCalled();
    await userEvent.click(screen.getByRole('button', { name: 'Rasmni yopish' }));
    await userEvent.click(screen.getByRole('button', { name: 'Yopish' }));
    expect(onClose).toHaveBeenCalledTimes(2);
  });

  it('holds the page still while open', () => {
    document.body.style.overflow = 'auto';
    const { rerender } = open();
    expect(document.body.style.overflow).toBe('hidden');
    rerender(<ImageLightbox imageUrl={null} onClose={() => {}} />);
    expect(document.body.style.overflow).toBe('auto');
    expect(screen.queryByRole('img', { name: 'Kattalashtirilgan rasm' })).toBeNull();
  });
});
