export interface BuildConfig {
  applicationId: string;
  productName: string;
  siteOrigin: string;
  backendUrl: string;
  backendAnonKey: string;
  errorReportDsn: string;
  analyticsMeasurementId: string;
}

export function readBuildConfig(env?: Record<string, string | undefined>): BuildConfig;

export function pageDefines(config: BuildConfig): Record<string, string>;
