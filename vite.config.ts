import { defineConfig } from 'vite';
import react from '@vitejs/plugin-react';
import tailwindcss from '@tailwindcss/vite';
import { fileURLToPath } from 'node:url';
import { pageDefines, readBuildConfig } from './scripts/build-config.mjs';
import { pageAnalyticsTags } from './web/app/analytics.ts';
import { renderStartFrames, startFrameStyles, startScripts } from './scripts/start-frame.mjs';
import { PACKED_FILES } from './web/bank/dataFile.ts';
import { existsSync, readFileSync, writeFileSync } from 'node:fs';
import { gzipSync, constants as zlib } from 'node:zlib';

const config = readBuildConfig();
const here = (p: string) => fileURLToPath(new URL(p, import.meta.url));

export default defineConfig({
  root: here('./web/app'),
  // Generated content (question bank, pictures, sign page) is copied as is.
  publicDir: here('./build/content'),
  base: '/',
  plugins: [
    react(),
    tailwindcss(),
    {
      // The entry page's fixed head names the configured site address.
      name: 'site-origin',
      transformIndexHtml: {
        order: 'pre',
        handler: (html) => html.replaceAll('%SITE_ORIGIN%', config.siteOrigin),
      },
    },
    {
      // The analytics loaders run inline in the entry page, after the root element;
      // their connection hints go into the head.
      name: 'page-analytics',
      transformIndexHtml: () => pageAnalyticsTags(config.analyticsMeasurementId),
    },
    {
      // The first frame is drawn before the main module has run: the stored
      // theme and zoom are applied in the head, and the home screen's markup
      // per language and the script that picks one go right after the root element.
      name: 'start-frame',
      apply: 'build',
      transformIndexHtml: {
        order: 'post',
        handler: async (html, ctx) => {
          if (!ctx.filename.endsWith('/web/app/index.html')) return html;
          const { frames, sessionKey } = await renderStartFrames(here('./web/app'), pageDefines(config));
          const scripts = await startScripts(sessionKey);
          const templates = frames
            .map(({ language, markup }) => `<template id="home-${language}">${markup}</template>`)
            .join('');
          // The style sheet's rules for the frame come inline, and the sheet itself
          // loads without holding back the first paint (or the inline script);
          // the main module waits for it, until it has loaded or failed (either
          // ends its "print" media, also before the module runs). The sheet comes
          // after its inline rules, so its own order decides between them.
          const sheet = Object.values(ctx.bundle ?? {}).find(
            (file) => file.type === 'asset' && file.fileName.endsWith('.css'),
          );
          const css = sheet?.type === 'asset' ? String(sheet.source) : '';
          // The main module is async, so the first paint does not wait for it.
          return html
            .replace(/(<meta name="viewport"[^>]*>)/, (meta) => `${meta}\n    <script>${scripts.head}</script>`)
            .replace(
              /<script type="module" crossorigin src="\/assets\//,
              '<script type="module" async crossorigin src="/assets/',
            )
            .replace(/<link rel="stylesheet" crossorigin href="(\/assets\/[^"]+\.css)">/, (link, href: string) =>
              css
                ? `<style>${startFrameStyles(css, frames)}</style>\n    <link rel="stylesheet" crossorigin href="${href}" media="print" onload="this.media='all'" onerror="this.media='all'">`
                : link,
            )
            .replace(
              /(<div id="root">[\s\S]*?<\/div>)/,
              (root) => `${root}\n    ${templates}\n    <script>${scripts.frame}</script>`,
            );
        },
      },
    },
    {
      // The files the page reads through a gzip copy (web/bank/dataFile.ts) go out with it beside them.
      name: 'packed-data-files',
      apply: 'build',
      writeBundle: ({ dir }) => {
        for (const file of PACKED_FILES) {
          const path = `${dir}${file}`;
          if (existsSync(path))
            writeFileSync(`${path}.gz`, gzipSync(readFileSync(path), { level: zlib.Z_BEST_COMPRESSION }));
        }
      },
    },
  ],
  define: pageDefines(config),
  build: {
    outDir: here('./dist'),
    emptyOutDir: true,
    target: 'es2022',
    reportCompressedSize: false,
  },
});
