// Build configuration values, replaced at build time (see config/build.json).
declare const __BACKEND_URL__: string;
declare const __BACKEND_ANON_KEY__: string;
declare const __SITE_ORIGIN__: string;
declare const __ERROR_REPORT_DSN__: string;
declare const __ANALYTICS_ID__: string;
declare const __APPLICATION_ID__: string;
