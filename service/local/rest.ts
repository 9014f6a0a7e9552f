// Turns a data request (/rest/v1/<table> or /rest/v1/rpc/<name>) into SQL.
// Tables, columns and procedures come from fixed allow-lists and are quoted;
// every value from the request is a bound parameter.

export const TABLES: Record<string, readonly string[]> = {
  profiles: ['id', 'username', 'full_name', 'avatar_url', 'created_at'],
  test_results: [
    'id',
    'user_id',
    'variant',
    'correct_answers',
    'total_questions',
    'time_taken_seconds',
    'completed_at',
  ],
  best_test_results: ['user_id', 'variant', 'correct_answers', 'total_questions', 'time_taken_seconds', 'completed_at'],
  user_question_state: ['user_id', 'global_id', 'saved', 'wrong_count', 'last_seen_at'],
};

/** Procedures with their parameters and the SQL type each is passed as. */
export const PROCEDURES: Record<string, Record<string, 'jsonb' | 'text'>> = {
  record_question_answers: { p_answers: 'jsonb' },
  toggle_saved_question: { p_global_id: 'text' },
};

/** A refusal in the shape and status the hosted data interface answers with. */
export class RestError extends Error {
  constructor(
    readonly status: number,
    readonly code: string,
    message: string,
    readonly details: string | null = null,
    readonly hint: string | null = null,
  ) {
    super(message);
  }
  body() {
    return { code: this.code, details: this.details, hint: this.hint, message: this.message };
  }
}

const ident = (name: string) => `"${name.replace(/"/g, '""')}"`;
const RESERVED = new Set(['select', 'order', 'limit', 'offset', 'columns', 'apikey']);
const OPERATORS: Record<string, string> = { eq: '=', neq: '<>', gt: '>', gte: '>=', lt: '<', lte: '<=' };

export interface Sql {
  text: string;
  values: unknown[];
}

class Builder {
  values: unknown[] = [];
  bind(v: unknown): string {
    this.values.push(v === null || v === undefined ? null : typeof v === 'object' ? JSON.stringify(v) : v);
    return `$${this.values.length}`;
  }
}

export function tableOf(name: string): readonly string[] {
  const cols = Object.hasOwn(TABLES, name) ? TABLES[name] : undefined;
  if (!cols) {
    throw new RestError(404, 'PGRST205', `Could not find the table 'public.${name}' in the schema cache`);
  }
  return cols;
}

function column(table: string, cols: readonly string[], name: string): string {
  if (!cols.includes(name)) throw new RestError(400, '42703', `column ${table}.${name} does not exist`);
  return ident(name);
}

function selectList(table: string, cols: readonly string[], raw: string | null): string {
  if (raw === null || raw === '' || raw === '*') return cols.map(ident).join(', ');
  return raw
    .split(',')
    .map((item) => {
      if (item === '*') return cols.map(ident).join(', ');
      if (!/^[a-z_][a-z0-9_]*$/.test(item)) {
        throw new RestError(400, 'PGRST100', `failed to parse select parameter (${raw})`);
      }
      return column(table, cols, item);
    })
    .join(', ');
}

function whereClause(table: string, cols: readonly string[], params: URLSearchParams, b: Builder): string {
  const conds: string[] = [];
  for (const [key, raw] of params) {
    if (RESERVED.has(key)) continue;
    const col = column(table, cols, key);
    const dot = raw.indexOf('.');
    const op = dot < 0 ? '' : raw.slice(0, dot);
    const value = dot < 0 ? '' : raw.slice(dot + 1);
    if (op === 'is') {
      const lit = { null: 'null', true: 'true', false: 'false' }[value];
      if (!lit) throw new RestError(400, 'PGRST100', `failed to parse filter (${raw})`);
      conds.push(`${col} is ${lit}`);
    } else if (Object.hasOwn(OPERATORS, op)) {
      conds.push(`${col} ${OPERATORS[op]} ${b.bind(value)}`);
    } else {
      throw new RestError(400, 'PGRST100', `failed to parse filter (${raw})`);
    }
  }
  return conds.length ? ` where ${conds.join(' and ')}` : '';
}

function orderClause(table: string, cols: readonly string[], raw: string | null): string {
  if (!raw) return '';
  const items = raw.split(',').map((item) => {
    const [name, ...mods] = item.split('.');
    let dir = '';
    let nulls = '';
    for (const m of mods) {
      if ((m === 'asc' || m === 'desc') && !dir) dir = ` ${m}`;
      else if ((m === 'nullsfirst' || m === 'nullslast') && !nulls)
        nulls = m === 'nullsfirst' ? ' nulls first' : ' nulls last';
      else throw new RestError(400, 'PGRST100', `failed to parse order (${raw})`);
    }
    return `${column(table, cols, name)}${dir}${nulls}`;
  });
  return ` order by ${items.join(', ')}`;
}

function wholeNumber(raw: string | null, what: string): number | null {
  if (raw === null) return null;
  if (!/^\d{1,9}$/.test(raw)) throw new RestError(400, 'PGRST100', `failed to parse ${what} (${raw})`);
  return Number(raw);
}

export interface ReadPlan {
  rows: Sql;
  count: Sql;
}

export function planRead(table: string, params: URLSearchParams): ReadPlan {
  const cols = tableOf(table);
  const b = new Builder();
  const list = selectList(table, cols, params.get('select'));
  const where = whereClause(table, cols, params, b);
  const order = orderClause(table, cols, params.get('order'));
  const limit = wholeNumber(params.get('limit'), 'limit');
  const offset = wholeNumber(params.get('offset'), 'offset');
  const from = ` from public.${ident(table)}${where}`;
  const page = `${limit !== null ? ` limit ${limit}` : ''}${offset !== null ? ` offset ${offset}` : ''}`;
  return {
    rows: { text: `select row_to_json(t)::text as j from (select ${list}${from}${order}${page}) t`, values: b.values },
    count: { text: `select count(*)::bigint as n${from}`, values: b.values },
  };
}

function rowObjects(body: unknown): Record<string, unknown>[] {
  const rows = Array.isArray(body) ? body : [body];
  for (const r of rows) {
    if (r === null || typeof r !== 'object' || Array.isArray(r)) {
      throw new RestError(400, 'PGRST102', 'All object keys must match');
    }
  }
  return rows as Record<string, unknown>[];
}

function returning(
  table: string,
  cols: readonly string[],
  params: URLSearchParams,
  wanted: boolean,
  cte: string,
): string {
  return wanted
    ? ` returning ${selectList(table, cols, params.get('select'))}) select row_to_json(${cte})::text as j from ${cte}`
    : '';
}

/** One statement per row, so each row keeps the defaults of the columns it leaves out. */
export function planInsert(table: string, params: URLSearchParams, body: unknown, representation: boolean): Sql[] {
  const cols = tableOf(table);
  return rowObjects(body).map((row) => {
    const b = new Builder();
    const keys = Object.keys(row);
    const head = representation ? 'with w as (' : '';
    const tail = returning(table, cols, params, representation, 'w');
    if (keys.length === 0)
      return { text: `${head}insert into public.${ident(table)} default values${tail}`, values: [] };
    const names = keys.map((k) => column(table, cols, k));
    const vals = keys.map((k) => b.bind(row[k]));
    return {
      text: `${head}insert into public.${ident(table)} (${names.join(', ')}) values (${vals.join(', ')})${tail}`,
      values: b.values,
    };
  });
}

export function planUpdate(table: string, params: URLSearchParams, body: unknown, representation: boolean): Sql {
  const cols = tableOf(table);
  if (body === null || typeof body !== 'object' || Array.isArray(body)) {
    throw new RestError(400, 'PGRST102', 'Empty or invalid json');
  }
  const b = new Builder();
  const sets = Object.entries(body as Record<string, unknown>).map(
    ([k, v]) => `${column(table, cols, k)} = ${b.bind(v)}`,
  );
  if (sets.length === 0) throw new RestError(400, 'PGRST102', 'Empty or invalid json');
  const where = whereClause(table, cols, params, b);
  const head = representation ? 'with w as (' : '';
  const tail = returning(table, cols, params, representation, 'w');
  return { text: `${head}update public.${ident(table)} set ${sets.join(', ')}${where}${tail}`, values: b.values };
}

export function planCall(name: string, body: unknown): Sql {
  const spec = Object.hasOwn(PROCEDURES, name) ? PROCEDURES[name] : undefined;
  const args = body === undefined || body === null ? {} : body;
  const given = typeof args === 'object' && !Array.isArray(args) ? Object.keys(args).sort() : null;
  const wanted = spec ? Object.keys(spec).sort() : [];
  if (!spec || !given || given.join(',') !== wanted.join(',')) {
    const shown = given ? given.join(', ') : '';
    throw new RestError(404, 'PGRST202', `Could not find the function public.${name}(${shown}) in the schema cache`);
  }
  const b = new Builder();
  const list = wanted.map((p) => {
    const v = (args as Record<string, unknown>)[p];
    const value =
      spec[p] === 'jsonb'
        ? v === undefined
          ? null
          : JSON.stringify(v)
        : v === null || v === undefined
          ? null
          : typeof v === 'object'
            ? JSON.stringify(v)
            : String(v);
    b.values.push(value);
    return `${ident(p)} => $${b.values.length}::${spec[p]}`;
  });
  return { text: `select to_json(public.${ident(name)}(${list.join(', ')}))::text as j`, values: b.values };
}

/** Status of a database error, as the hosted data interface maps it. */
export function statusOfSqlState(code: string | undefined, role: string): number {
  if (!code) return 500;
  if (code === '42501') return role === 'anon' ? 401 : 403;
  if (code === '23505' || code === '23503') return 409;
  if (code === '42883' || code === '42P01') return 404;
  if (code.startsWith('22') || code.startsWith('23') || code.startsWith('P0') || code.startsWith('42')) return 400;
  // A row written into a view that cannot take rows (best results): the request's fault, not the service's.
  if (code === '55000') return 400;
  return 500;
}
