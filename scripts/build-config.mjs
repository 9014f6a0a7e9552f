// The one build configuration: config/build.json holds development defaults;
// a release build overrides any value with an environment variable
// (RULMON_BACKEND_URL, RULMON_BACKEND_ANON_KEY, RULMON_SITE_ORIGIN,
// RULMON_ERROR_REPORT_DSN, RULMON_ANALYTICS_ID, RULMON_APPLICATION_ID).
import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';

const file = fileURLToPath(new URL('../config/build.json', import.meta.url));

const overrides = {
  backendUrl: 'RULMON_BACKEND_URL',
  backendAnonKey: 'RULMON_BACKEND_ANON_KEY',
  siteOrigin: 'RULMON_SITE_ORIGIN',
  errorReportDsn: 'RULMON_ERROR_REPORT_DSN',
  analyticsMeasurementId: 'RULMON_ANALYTICS_ID',
  applicationId: 'RULMON_APPLICATION_ID',
};

export function readBuildConfig(env = process.env) {
  const config = JSON.parse(readFileSync(file, 'utf8'));
  for (const [key, name] of Object.entries(overrides)) {
    if (env[name] !== undefined && env[name] !== '') config[key] = env[name];
  }
  // The site address is an origin: canonical and picture addresses append a path beginning "/".
  config.siteOrigin = String(config.siteOrigin).replace(/\/+$/, '');
  return config;
}

/** The page's compile-time constants (declared in web/config.d.ts) for Vite's `define`. */
export function pageDefines(config) {
  return {
    __BACKEND_URL__: JSON.stringify(config.backendUrl),
    __BACKEND_ANON_KEY__: JSON.stringify(config.backendAnonKey),
    __SITE_ORIGIN__: JSON.stringify(config.siteOrigin),
    __ERROR_REPORT_DSN__: JSON.stringify(config.errorReportDsn),
    __ANALYTICS_ID__: JSON.stringify(config.analyticsMeasurementId),
    __APPLICATION_ID__: JSON.stringify(config.applicationId),
  };
}
