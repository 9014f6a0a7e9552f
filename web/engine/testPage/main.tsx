// A page for the browser and window tests of the engine forms: it shows one
// form, chosen by the query, the way a mode shows it in place of its picker.
// Built only for the tests, never into the shipped page.
import '../../shell/styles.css';
import { StrictMode, useState } from 'react';
import { createRoot } from 'react-dom/client';
import { BrowserRouter } from 'react-router';
import { AuthProvider } from '../../account/AuthProvider';
import { LanguageProvider } from '../../shell/language';
import type { QuestionRecord } from '../../bank/types';
import { CombinedTestInterface, TestInterfaceBase, TopicTestInterface, VariantTestInterface } from '../TestForms';

const query = new URLSearchParams(location.search);
const num = (name: string, fallback: number) => (query.has(name) ? Number(query.get(name)) : fallback);
document.documentElement.classList.toggle('dark', query.get('theme') === 'dark');

function Form({ onExit }: { onExit: () => void }) {
  switch (query.get('form')) {
    case 'combined':
      return (
        <CombinedTestInterface
          onExit={onExit}
          dataSources={(query.get('sources') ?? '/barcha.json').split(',')}
          testName={`Test (${num('count', 50)} ta)`}
          questionCount={num('count', 50)}
          timeLimit={num('limit', 3000)}
        />
      );
    case 'variant':
      return <VariantTestInterface onExit={onExit} variant={num('variant', 1)} />;
    case 'topic':
      return (
        <TopicTestInterface
          onExit={onExit}
          topicId={query.get('topic') ?? '1'}
          topicName={query.get('name') ?? 'Mavzu'}
        />
      );
    case 'base': {
      // `pool` supplies the first records of the bank through a pool instead of the file.
      const pool = query.has('pool')
        ? async () => ((await (await fetch('/barcha.json')).json()) as QuestionRecord[]).slice(0, num('pool', 0))
        : undefined;
      return (
        <TestInterfaceBase
          onExit={onExit}
          dataSource={query.get('source') ?? '/barcha.json'}
          testName={query.get('name') ?? 'Test (20 ta)'}
          questionCount={num('count', 20)}
          timeLimit={num('limit', 1500)}
          randomize={query.get('randomize') !== 'false'}
          variant={num('result', 0)}
          poolProvider={pool}
        />
      );
    }
    default:
      return null;
  }
}

function Harness() {
  const [shown, setShown] = useState(true);
  if (shown) return <Form onExit={() => setShown(false)} />;
  return (
    <button type="button" onClick={() => setShown(true)}>
      Picker
    </button>
  );
}

createRoot(document.getElementById('root')!).render(
  <StrictMode>
    <BrowserRouter>
      <AuthProvider>
        <LanguageProvider>
          <Harness />
        </LanguageProvider>
      </AuthProvider>
    </BrowserRouter>
  </StrictMode>,
);
