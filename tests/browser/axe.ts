import AxeBuilder from '@axe-core/playwright';
import type { Page } from '@playwright/test';

export interface AxeOptions {
  /** Look only inside the elements this selector finds. */
  include?: string;
  /** Count skipped heading levels too, whatever axe rates them. */
  headingOrder?: boolean;
}

/**
 * What axe finds that a check fails on: its serious and critical findings (and,
 * when asked, skipped heading levels), one line each with the rule and where.
 */
export async function axeFindings(page: Page, options: AxeOptions = {}): Promise<string[]> {
  const builder = new AxeBuilder({ page });
  if (options.include !== undefined) builder.include(options.include);
  const { violations } = await builder.analyze();
  return violations
    .filter(
      (v) =>
        v.impact === 'serious' ||
        v.impact === 'critical' ||
        (options.headingOrder === true && v.id === 'heading-order'),
    )
    .map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
}
