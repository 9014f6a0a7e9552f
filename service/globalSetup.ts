import type { TestProject } from 'vitest/node';
import { type LocalService, startLocalService } from './local/startLocalService';

let service: LocalService | undefined;

export async function setup(project: TestProject) {
  service = await startLocalService({ port: Number(process.env.RULMON_TEST_SERVICE_PORT) });
  project.provide('localService', {
    url: service.url,
    anonKey: service.anonKey,
    adminUrl: service.cluster.adminUrl,
  });
}

export async function teardown() {
  await service?.stop();
}

declare module 'vitest' {
  export interface ProvidedContext {
    localService: { url: string; anonKey: string; adminUrl: string } | undefined;
  }
}
