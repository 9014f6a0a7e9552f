import { describe, expect, test } from 'vitest';
import { fireEvent, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import {
  AlertDialog,
  AlertDialogAction,
  AlertDialogCancel,
  AlertDialogContent,
  AlertDialogDescription,
  AlertDialogTitle,
} from './alertDialog';
import { Avatar, AvatarFallback, AvatarImage } from './avatar';
import { Button } from './button';
import { cn } from './cn';
import { Spinner } from './spinner';

describe('interface kit', () => {
  test.each([
    [['px-2', 'px-4'], 'px-4'],
    [['h-10', false, undefined, '', 'h-9'], 'h-9'],
    [['text-sm font-medium', 'text-lg'], 'font-medium text-lg'],
  ])('cn(%j) gives %j', (parts, joined) => {
    expect(cn(...parts)).toBe(joined);
  });

  test('extra classes win over the button look; asChild draws the child', () => {
    render(
      <>
        <Button className="h-12" size="sm">
          Go
        </Button>
        <Button asChild variant="link">
          <a href="/bolimlar">Link</a>
        </Button>
      </>,
    );
    const button = screen.getByRole('button', { name: 'Go' });
    expect(button.className).toContain('h-12');
    expect(button.className).not.toContain('h-9');
    expect(screen.getByRole('link', { name: 'Link' }).className).toContain('underline-offset-4');
  });

  test('the avatar fallback shows until the picture has loaded', () => {
    render(
      <Avatar>
        <AvatarImage src="/me.png" alt="me" />
        <AvatarFallback>AB</AvatarFallback>
      </Avatar>,
    );
    expect(screen.getByText('AB')).toBeInTheDocument();
    fireEvent.load(screen.getByAltText('me'));
    expect(screen.queryByText('AB')).toBeNull();
  });

  test('the confirmation starts on cancel, ignores outside clicks and closes by its buttons', async () => {
    const user = userEvent.setup({ pointerEventsCheck: 0 });
    function Dialog() {
      return (
        <AlertDialog defaultOpen>
          <AlertDialogContent>
            <AlertDialogTitle>Close?</AlertDialogTitle>
            <AlertDialogDescription>Really</AlertDialogDescription>
            <AlertDialogCancel>No</AlertDialogCancel>
            <AlertDialogAction>Yes</AlertDialogAction>
          </AlertDialogContent>
        </AlertDialog>
      );
    }
    render(<Dialog />);
    expect(screen.getByRole('button', { name: 'No' })).toHaveFocus();
    await user.click(document.body);
    expect(screen.getByRole('alertdialog')).toBeInTheDocument();
    await user.click(screen.getByRole('button', { name: 'Yes' }));
    expect(screen.queryByRole('alertdialog')).toBeNull();
  });
  test('the spinner is a status named "Yuklanmoqda" unless its own text names it', () => {
    render(
      <>
        <Spinner className="py-10" size="lg" />
        <Spinner iconClassName="dark:text-primary">
          <span>Yuklanmoqda...</span>
        </Spinner>
      </>,
    );
    const [named, texted] = screen.getAllByRole('status');
    expect(named).toHaveAccessibleName('Yuklanmoqda');
    expect(named.className).toContain('py-10');
    expect(named.querySelector('svg')!.getAttribute('class')).toContain('h-10');
    expect(texted).not.toHaveAttribute('aria-label');
    expect(texted).toHaveTextContent('Yuklanmoqda...');
    expect(texted.querySelector('svg')!.getAttribute('class')).not.toContain('dark:text-foreground');
  });
});
