import * as React from 'react';
import { messages, type InterfaceLanguage, type MessageKey, type MessageTree } from './messages';
import { readStored, writeStored } from './storage';
import { LANGUAGE_KEY, languageOf } from './display/startRules';

export type { InterfaceLanguage, MessageKey } from './messages';
export type QuestionLanguage = 'oz' | 'uz' | 'ru';

export interface LanguageContextValue {
  language: InterfaceLanguage;
  setLanguage: (language: InterfaceLanguage) => void;
  /** The text of a catalogue key in the current language. */
  t: (key: MessageKey) => string;
  questionLang: QuestionLanguage;
}

/** The stored language when it is exactly one of the three codes, otherwise the default. */
export function readStoredLanguage(): InterfaceLanguage {
  return languageOf(readStored(LANGUAGE_KEY));
}

export function questionLanguageOf(language: InterfaceLanguage): QuestionLanguage {
  return language === 'uz-lat' ? 'oz' : language;
}

/**
 * Looks a key up in one language's tree: the key is split at every "."; a
 * name missing on the way, or a key that ends on a group, gives the key itself.
 */
export function translate(language: InterfaceLanguage, key: string): string {
  let node: string | MessageTree | undefined = messages[language];
  if (node === undefined) return key;
  for (const name of key.split('.')) {
    if (typeof node !== 'object' || !Object.hasOwn(node, name)) return key;
    node = node[name];
  }
  return typeof node === 'string' ? node : key;
}

const LanguageContext = React.createContext<LanguageContextValue | null>(null);

export function LanguageProvider({ children }: { children: React.ReactNode }) {
  const [language, setLanguage] = React.useState<InterfaceLanguage>(readStoredLanguage);

  // After the first render and after every change, so an invalid stored value is replaced.
  React.useEffect(() => {
    writeStored(LANGUAGE_KEY, language);
  }, [language]);

  const value = React.useMemo<LanguageContextValue>(
    () => ({
      language,
      setLanguage,
      t: (key: MessageKey) => translate(language, key),
      questionLang: questionLanguageOf(language),
    }),
    [language],
  );

  return <LanguageContext.Provider value={value}>{children}</LanguageContext.Provider>;
}

export function useLanguage(): LanguageContextValue {
  const context = React.useContext(LanguageContext);
  if (!context) throw new Error('useLanguage must be used within a LanguageProvider');
  return context;
}
