// The catalogue's placeholders "{n}", "{s}" and "{x}", each filled once.
export type PlaceholderValues = Partial<Record<'n' | 's' | 'x', string | number>>;

export function fillPlaceholders(text: string, values: PlaceholderValues): string {
  let out = text;
  for (const [name, value] of Object.entries(values)) {
    if (value === undefined) continue;
    // A function as the replacement keeps "$" in the value from being read as a pattern.
    out = out.replace(`{${name}}`, () => String(value));
  }
  return out;
}
