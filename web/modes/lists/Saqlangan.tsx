// The learner's saved (bookmarked) questions, most recently seen first.
import { Layout } from '../../frame/Layout';
import { PageHeader } from '../../frame/PageHeader';
import { useLanguage } from '../../shell/language';
import { PageMeta } from '../../shell/PageMeta';
import { SavedWrongList } from './SavedWrongList';

export function Saqlangan() {
  const { t } = useLanguage();
  return (
    <Layout>
      <PageMeta
        title={t('sections.saqlangan')}
        description="Keyinroq qaytib ko'rish uchun saqlab qo'ygan savollaringiz."
        path="/saqlangan"
        noIndex
      />
      <div className="mx-auto max-w-[56rem] px-5 py-8">
        <PageHeader title={t('sections.saqlangan')} description={t('pages.saqlanganDesc')} />
        <SavedWrongList mode="saved" />
      </div>
    </Layout>
  );
}
