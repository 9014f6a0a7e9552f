// Settings of the local service, kept in service/local/config.json.
import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';

export interface DemoAccount {
  email: string;
  password: string;
  confirmed: boolean;
  fullName: string;
}

export interface LocalConfig {
  port: number;
  jwtSecret: string;
  accessTokenSeconds: number;
  allowedOrigins: string[];
  demoAccounts: DemoAccount[];
}

export const configPath = fileURLToPath(new URL('./config.json', import.meta.url));

export function readLocalConfig(): LocalConfig {
  return JSON.parse(readFileSync(configPath, 'utf8')) as LocalConfig;
}
