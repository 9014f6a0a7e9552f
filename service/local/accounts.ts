// Accounts of the local service, with passwords hashed by pgcrypto (bcrypt).
import { withClient } from './withClient';
import type { DemoAccount } from './config';

/** Adds an account (its profile row comes from the schema's trigger); answers its id. */
export function createAccount(adminUrl: string, a: DemoAccount): Promise<string> {
  return withClient(adminUrl, async (client) => {
    const r = await client.query<{ id: string }>(
      `insert into auth.users (email, encrypted_password, email_confirmed_at, raw_user_meta_data)
       values ($1, extensions.crypt($2, extensions.gen_salt('bf')), case when $3::boolean then now() end,
               jsonb_build_object('full_name', $4::text))
       on conflict (email) do update set email = excluded.email
       returning id`,
      [a.email, a.password, a.confirmed, a.fullName],
    );
    return r.rows[0].id;
  });
}
