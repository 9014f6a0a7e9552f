// Road-sign catalogue: every sign of the delivered sign page by category, with
// a search and an enlarged view. Its texts are fixed Uzbek.
import { useEffect, useMemo, useState } from 'react';
import * as Dialog from '@radix-ui/react-dialog';
import { Search, X } from 'lucide-react';
import { Layout } from '../frame/Layout';
import { Card } from '../shell/kit/card';
import { Input } from '../shell/kit/input';
import { Spinner } from '../shell/kit/spinner';
import { PageMeta } from '../shell/PageMeta';
import { countSigns, filterSignGroups, loadSignCatalogue, type SignGroup, type SignItem } from './signCatalogue';

export function Belgilar() {
  const [groups, setGroups] = useState<SignGroup[]>([]);
  const [loading, setLoading] = useState(true);
  const [search, setSearch] = useState('');
  const [enlarged, setEnlarged] = useState<SignItem | null>(null);

  useEffect(() => {
    let open = true;
    void loadSignCatalogue().then((loaded) => {
      // A load that ends after the screen was left is dropped.
      if (!open) return;
      setGroups(loaded);
      setLoading(false);
    });
    return () => {
      open = false;
    };
  }, []);

  const shown = useMemo(() => filterSignGroups(groups, search), [groups, search]);
  const total = useMemo(() => countSigns(groups), [groups]);

  return (
    <Layout>
      <PageMeta
        title="Yo'l belgilari 2026 - Barcha yangi belgilar"
        description="O'zbekiston yo'l belgilari 2026 yil uchun. Ogohlantiruvchi, taqiqlovchi, buyuruvchi va axborot belgilari. Haydovchilik guvohnomasiga tayyorlanish uchun."
        path="/belgilar"
        keywords="yo'l belgilari, ogohlantiruvchi belgilar, taqiqlovchi belgilar, buyuruvchi belgilar, YHQ belgilari"
      />
      <div className="mx-auto max-w-[1400px] space-y-6 px-5 py-8">
        <div>
          <h1 className="text-2xl font-bold tracking-tight">Yo'l belgilari</h1>
          <p className="mt-1 text-sm text-foreground/70">{`Yangi yo'l belgilari 2025 — ${total} ta belgi`}</p>
        </div>
        <div className="relative max-w-xl">
          <Search
            className="pointer-events-none absolute left-3 top-1/2 h-4 w-4 -translate-y-1/2 text-muted-foreground"
            aria-hidden="true"
          />
          <Input
            type="search"
            className="pl-10"
            placeholder="Belgilarni qidirish..."
            aria-label="Belgilarni qidirish..."
            value={search}
            onChange={(e) => setSearch(e.target.value)}
          />
        </div>
        {loading ? (
          <Spinner className="py-16" />
        ) : shown.length === 0 ? (
          <p className="py-16 text-center text-foreground/70">{`"${search}" bo'yicha hech narsa topilmadi`}</p>
        ) : (
          shown.map((group, index) => (
            <section key={`${index}-${group.title}`} aria-label={group.title} className="space-y-3">
              <div className="flex items-center gap-3">
                <h2 className="text-lg font-semibold">{group.title}</h2>
                <span className="rounded-full bg-secondary px-2.5 py-0.5 text-xs font-medium text-secondary-foreground">
                  {`${group.items.length} ta`}
                </span>
              </div>
              <ul className="grid grid-cols-4 gap-3 sm:grid-cols-5 md:grid-cols-6 lg:grid-cols-7 xl:grid-cols-8">
                {group.items.map((item) => (
                  <li key={item.src}>
                    <Card className="h-full overflow-hidden">
                      <button
                        type="button"
                        className="flex h-full w-full flex-col items-center gap-2 p-2 text-center hover:bg-accent focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-ring"
                        onClick={() => setEnlarged(item)}
                      >
                        <span className="flex aspect-square w-full items-center justify-center rounded-md bg-white p-1">
                          <img
                            src={item.src}
                            alt={item.title}
                            loading="lazy"
                            className="max-h-full max-w-full object-contain"
                          />
                        </span>
                        <span className="line-clamp-2 text-xs leading-snug">{item.title}</span>
                      </button>
                    </Card>
                  </li>
                ))}
              </ul>
            </section>
          ))
        )}
      </div>
      <Dialog.Root open={enlarged !== null} onOpenChange={(open) => !open && setEnlarged(null)}>
        <Dialog.Portal>
          <Dialog.Overlay className="fixed inset-0 z-50 bg-black/70" />
          <Dialog.Content
            aria-describedby={undefined}
            className="fixed left-1/2 top-1/2 z-50 w-[min(90vw,36rem)] -translate-x-1/2 -translate-y-1/2 rounded-lg border bg-card p-6 text-card-foreground shadow-lg"
          >
            {enlarged && (
              <div className="flex flex-col items-center gap-4">
                <div className="flex w-full items-center justify-center rounded-md bg-white p-4">
                  <img
                    src={enlarged.src}
                    alt={enlarged.title}
                    className="h-[min(50vh,22rem)] w-auto max-w-full object-contain"
                  />
                </div>
                <Dialog.Title className="text-center text-xl font-semibold">{enlarged.title}</Dialog.Title>
              </div>
            )}
            <Dialog.Close
              aria-label="Yopish"
              className="absolute right-3 top-3 flex h-8 w-8 items-center justify-center rounded-md text-muted-foreground hover:bg-accent hover:text-foreground focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-ring"
            >
              <X className="h-4 w-4" aria-hidden="true" />
            </Dialog.Close>
          </Dialog.Content>
        </Dialog.Portal>
      </Dialog.Root>
    </Layout>
  );
}
