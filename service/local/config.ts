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

/** The settings, with the port moved by RULMON_SERVICE_PORT when that is set (as `make run` and `make build` take it). */
export function readLocalConfig(env: NodeJS.ProcessEnv = process.env): LocalConfig {
  const config = JSON.parse(readFileSync(configPath, 'utf8')) as LocalConfig;
  const moved = env.RULMON_SERVICE_PORT;
  return moved ? { ...config, port: Number(moved) } : config;
}
