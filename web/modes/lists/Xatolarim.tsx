// The learner's wrongly answered questions, most wrong first.
import { Layout } from '../../frame/Layout';
import { PageHeader } from '../../frame/PageHeader';
import { useLanguage } from '../../shell/language';
import { PageMeta } from '../../shell/PageMeta';
import { SavedWrongList } from './SavedWrongList';

export function Xatolarim() {
  const { t } = useLanguage();
  return (
    <Layout>
      <PageMeta
        title={t('sections.xatolarim')}
        description="Test ishlashda xato javob bergan savollaringiz — takrorlash uchun bir joyda."
        path="/xatolarim"
        noIndex
      />
      <div className="mx-auto max-w-[56rem] px-5 py-8">
        <PageHeader title={t('sections.xatolarim')} description={t('pages.xatolarimDesc')} />
        <SavedWrongList mode="wrong" />
      </div>
    </Layout>
  );
}
