// A fake of Snowflake's SQL API (POST /api/v2/statements, GET
// /api/v2/statements/<handle>[?partition=N]) on one loopback port.
//
//   node snowflake-fake.js <config.json> <folder>
//
// A request needs a key-pair JWT for config.account and config.user, signed
// by the key in config.privateKeyFile (issuer "ACCOUNT.USER.SHA256:<base64
// SHA-256 of the public key>", at most an hour long), or config.oauthToken.
// Statements: "SELECT 1"; "SHOW TERSE OBJECTS IN ACCOUNT" over
// config.objects ([created_on, name, kind, database_name, schema_name]),
// answered later (202, then by handle) in two partitions; and the SELECT
// of select-subset.js ("?" bound by typed bindings) over config.tables ({ "DB.S.T":
// { columns: [{ name, type, precision, scale }], rows, slow } }), a slow
// table's statement (but a LIMIT 0) running until POST …/<handle>/cancel.
// Writing: CREATE TABLE <name> ("c" TYPE, …), INSERT INTO <name> ("c", …)
// VALUES (?, …), … whose values must all come as typed bindings (checked
// against the column's type and turned into the SQL API's result forms),
// ALTER TABLE <name> RENAME TO <name> (refused when taken), DROP TABLE IF
// EXISTS <name>; the tables made are read like config.tables. A table made
// in a schema named in config.failInsertInSchema ({ "SCHEMA": n }) has its
// n-th INSERT refused; after each of these statements the names of the
// tables there are are written to <folder>/tables.json. The port is
// written to <folder>/port, request lines to <folder>/requests.log,
// statements and cancellations to <folder>/queries.log, a SELECT's
// bindings to <folder>/bindings.log.
'use strict';
const http = require('http');
const crypto = require('crypto');
const fs = require('fs');
const path = require('path');
const { runSelect, tableOf } = require('./select-subset.js');

const config = JSON.parse(fs.readFileSync(process.argv[2], 'utf8'));
const folder = process.argv[3];
const publicKey = crypto.createPublicKey(fs.readFileSync(config.privateKeyFile));
const fingerprint = crypto.createHash('sha256').update(publicKey.export({ type: 'spki', format: 'der' })).digest('base64');
const qualified = `${config.account.toUpperCase()}.${config.user.toUpperCase()}`;
const results = new Map();

function reply(res, status, body) {
  res.writeHead(status, { 'Content-Type': 'application/json' });
  res.end(JSON.stringify(body));
}
function authorised(req) {
  const bearer = /^Bearer (.+)$/.exec(req.headers['authorization'] || '');
  if (!bearer) return false;
  const type = req.headers['x-snowflake-authorization-token-type'];
  if (type === 'OAUTH') return config.oauthToken && bearer[1] === config.oauthToken;
  if (type !== 'KEYPAIR_JWT') return false;
  const parts = bearer[1].split('.');
  if (parts.length !== 3) return false;
  const [header, claims] = parts.slice(0, 2).map((p) => JSON.parse(Buffer.from(p, 'base64url').toString()));
  const now = Date.now() / 1000;
  return header.alg === 'RS256'
    && crypto.verify('sha256', Buffer.from(parts[0] + '.' + parts[1]), publicKey, Buffer.from(parts[2], 'base64url'))
    && claims.iss === `${qualified}.SHA256:${fingerprint}` && claims.sub === qualified
    && claims.iat <= now + 60 && claims.exp > now && claims.exp - claims.iat <= 3600;
}
function quoted(text) {
  const names = [];
  const re = /"((?:[^"]|"")*)"/g;
  let m;
  while ((m = re.exec(text))) names.push(m[1].replace(/""/g, '"'));
  return names;
}
// Snowflake SQL as the SQL API's cells read: fixed numbers of scale 0 as
// integers, dates as their day counts, text by its UTF-8 bytes (the 'utf8'
// collation), NaN above every number.
const snowflakeSql = {
  quote: '"',
  nanFirst: false,
  cell(type, text) {
    if (text === null || text === undefined) return null;
    if (type.type === 'fixed' && !type.scale) return BigInt(text);
    if (type.type === 'real') return Number(text);
    if (type.type === 'date') return Number(text);
    if (type.type === 'boolean') return text === 'true';
    return text;
  },
  text(value) { return typeof value === 'boolean' ? (value ? 'true' : 'false') : String(value); },
  datePart(value, part) {
    const date = new Date(value * 86400000);
    return BigInt({ YEAR: date.getUTCFullYear(), MONTH: date.getUTCMonth() + 1, DAY: date.getUTCDate() }[part]);
  },
};
// A "?"'s typed binding as the value it stands for.
function boundValue(binding) {
  if (!binding || typeof binding.value !== 'string') throw new Error('a binding has no value');
  let m;
  switch (binding.type) {
    case 'FIXED': return BigInt(binding.value);
    case 'TEXT': return binding.value;
    case 'BOOLEAN': return binding.value === 'true';
    case 'DATE':
      if (!(m = new RegExp(`^${DAY}$`).exec(binding.value))) throw new Error('Invalid date binding ' + binding.value);
      return days(m);
    default: throw new Error('unsupported binding type ' + binding.type);
  }
}
// The result of a SELECT over config.tables, or an error message.
function select(statement, bindings) {
  let key;
  try { key = tableOf(statement, snowflakeSql); } catch (error) { return { error: 'SQL compilation error: ' + error.message }; }
  const table = (config.tables || {})[key];
  if (!table) return { error: `SQL compilation error:\nObject '${key}' does not exist or not authorized.` };
  try {
    const params = {};
    for (const [position, binding] of Object.entries(bindings || {})) params[position] = boundValue(binding);
    const typed = { columns: table.columns.map((c) => ({ name: c.name, type: c })), rows: table.rows };
    const result = runSelect(statement, typed, params, snowflakeSql);
    const rowType = result.columns.map((index, k) => (index >= 0 ? { nullable: true, ...table.columns[index] }
      : result.counts[k] ? { name: `COUNT${k}`, type: 'fixed', precision: 18, scale: 0, nullable: false }
        : { name: '1', type: 'fixed', precision: 1, scale: 0 }));
    const limitZero = / LIMIT 0$/.test(statement);
    return { rowType, rows: result.rows, partitioned: result.rows.length > 2, pending: table.slow && !limitZero ? Infinity : 0 };
  } catch (error) {
    return { error: 'SQL compilation error: ' + error.message };
  }
}
const NAME = '("(?:[^"]|"")*")\\.("(?:[^"]|"")*")\\.("(?:[^"]|"")*")';
function keyOf(m, at) { return [m[at], m[at + 1], m[at + 2]].map((q) => quoted(q)[0]).join('.'); }
const inserts = new Map();
// A declared type as the SQL API's rowType describes it.
function rowTypeOf(name, declared) {
  const number = /^NUMBER\((\d+),(\d+)\)$/.exec(declared);
  if (number) return { name, type: 'fixed', precision: Number(number[1]), scale: Number(number[2]) };
  const kinds = { FLOAT: 'real', VARCHAR: 'text', BINARY: 'binary', BOOLEAN: 'boolean', DATE: 'date', 'TIME(9)': 'time',
    'TIMESTAMP_NTZ(9)': 'timestamp_ntz', 'TIMESTAMP_TZ(9)': 'timestamp_tz' };
  return kinds[declared] ? { name, type: kinds[declared], precision: 0, scale: 0 } : null;
}
const DAY = String.raw`(-?\d{4})-(\d{2})-(\d{2})`;
const CLOCK = String.raw`(\d{2}):(\d{2}):(\d{2})(?:\.(\d{1,9}))?`;
function days(m) { return Date.UTC(Number(m[1]), Number(m[2]) - 1, Number(m[3])) / 86400000; }
function seconds(m, at) { return Number(m[at]) * 3600 + Number(m[at + 1]) * 60 + Number(m[at + 2]); }
function fraction(digits) { return (digits || '').padEnd(9, '0'); }
// Seconds since the epoch with nine decimals, as the SQL API writes them.
function epochText(m) {
  const nanos = (BigInt(days(m)) * 86400n + BigInt(seconds(m, 4))) * 1000000000n + BigInt(fraction(m[7]));
  const size = nanos < 0n ? -nanos : nanos;
  return `${nanos < 0n ? '-' : ''}${size / 1000000000n}.${String(size % 1000000000n).padStart(9, '0')}`;
}
// A bound value in the form the SQL API answers it in, or undefined when it
// does not fit the column.
function cellOf(column, binding) {
  if (!binding || typeof binding !== 'object') return undefined;
  const expected = { fixed: 'FIXED', real: 'REAL', text: 'TEXT', binary: 'BINARY', boolean: 'BOOLEAN', date: 'DATE', time: 'TIME',
    timestamp_ntz: 'TIMESTAMP_NTZ', timestamp_tz: 'TIMESTAMP_TZ' }[column.type];
  if (binding.type !== expected) return undefined;
  const value = binding.value;
  if (value === null) return null;
  if (typeof value !== 'string') return undefined;
  let m;
  switch (column.type) {
    case 'fixed': return /^-?\d+(\.\d+)?$/.test(value) ? value : undefined;
    case 'real': return /^(-?\d+(\.\d+)?(e[-+]?\d+)?|-?inf|nan)$/i.test(value) ? value : undefined;
    case 'boolean': return value === 'true' || value === 'false' ? value : undefined;
    case 'binary': return /^([0-9A-F]{2})*$/.test(value) ? value : undefined;
    case 'date': return (m = new RegExp(`^${DAY}$`).exec(value)) ? String(days(m)) : undefined;
    case 'time': return (m = new RegExp(`^${CLOCK}$`).exec(value)) ? `${seconds(m, 1)}.${fraction(m[4])}` : undefined;
    case 'timestamp_ntz':
      return (m = new RegExp(`^${DAY} ${CLOCK}$`).exec(value)) ? epochText(m) : undefined;
    case 'timestamp_tz':
      return (m = new RegExp(`^${DAY} ${CLOCK} \\+00:00$`).exec(value)) ? `${epochText(m)} 1440` : undefined;
    default: return value;
  }
}
// A CREATE, INSERT, ALTER or DROP over the tables: an error message, or nothing.
function write(statement, bindings) {
  const tables = (config.tables = config.tables || {});
  let m;
  if ((m = new RegExp(`^CREATE TABLE ${NAME} \\((.+)\\)$`, 's').exec(statement))) {
    const key = keyOf(m, 1);
    if (tables[key]) return `SQL compilation error:\nObject '${key}' already exists.`;
    const columns = [];
    const re = /"((?:[^"]|"")*)" ([A-Z_]+(?:\(\d+(?:,\d+)?\))?)(?:, |$)/gy;
    let c;
    let end = 0;
    while ((c = re.exec(m[4]))) {
      columns.push(rowTypeOf(c[1].replace(/""/g, '"'), c[2]));
      end = re.lastIndex;
    }
    if (end !== m[4].length || columns.includes(null)) return 'SQL compilation error: unsupported column definition';
    tables[key] = { columns, rows: [] };
    return null;
  }
  if ((m = new RegExp(`^INSERT INTO ${NAME} \\((.+?)\\) VALUES (.+)$`, 's').exec(statement))) {
    const key = keyOf(m, 1);
    const table = tables[key];
    if (!table) return `SQL compilation error:\nTable '${key}' does not exist or not authorized.`;
    const count = (inserts.get(key) || 0) + 1;
    inserts.set(key, count);
    if ((config.failInsertInSchema || {})[quoted(m[2])[0]] === count) return 'Warehouse suspended while loading.';
    const names = quoted(m[4]);
    if (names.join('\u0000') !== table.columns.map((col) => col.name).join('\u0000')) return 'SQL compilation error: invalid identifier';
    const tuple = `(${names.map(() => '?').join(', ')})`;
    const tuples = m[5].split(', (').length;
    if (m[5] !== Array.from({ length: tuples }, () => tuple).join(', ')) return 'SQL compilation error: values must be bound';
    if (!bindings || Object.keys(bindings).length !== tuples * names.length) return 'Bind variable count mismatch';
    for (let r = 0; r < tuples; ++r) {
      const row = table.columns.map((column, c) => cellOf(column, bindings[String(r * names.length + c + 1)]));
      const bad = row.indexOf(undefined);
      if (bad !== -1) return `Numeric value is not recognized for bind variable ${r * names.length + bad + 1}`;
      table.rows.push(row);
    }
    return null;
  }
  if ((m = new RegExp(`^ALTER TABLE ${NAME} RENAME TO ${NAME}$`, 's').exec(statement))) {
    const from = keyOf(m, 1);
    const to = keyOf(m, 4);
    if (!tables[from]) return `SQL compilation error:\nTable '${from}' does not exist or not authorized.`;
    if (tables[to]) return `SQL compilation error:\nObject '${to}' already exists.`;
    tables[to] = tables[from];
    delete tables[from];
    return null;
  }
  if ((m = new RegExp(`^DROP TABLE IF EXISTS ${NAME}$`, 's').exec(statement))) {
    delete tables[keyOf(m, 1)];
    return null;
  }
  return undefined;
}
function resultOf(handle, partition) {
  const result = results.get(handle);
  const half = Math.ceil(result.rows.length / 2);
  const partitions = result.partitioned ? [result.rows.slice(0, half), result.rows.slice(half)] : [result.rows];
  const body = { statementHandle: handle, data: partitions[partition] || [] };
  if (partition === 0) {
    body.resultSetMetaData = { numRows: result.rows.length, format: 'jsonv2',
      rowType: result.rowType || result.columns.map((name) => ({ name, type: 'text', nullable: true })),
      partitionInfo: partitions.map((p) => ({ rowCount: p.length })) };
    body.code = '090001';
    body.message = 'Statement executed successfully.';
  }
  return body;
}

const server = http.createServer((req, res) => {
  const chunks = [];
  req.on('data', (c) => chunks.push(c));
  req.on('end', () => {
    fs.appendFileSync(path.join(folder, 'requests.log'), `${req.method} ${req.url}\n`);
    if (!authorised(req)) return reply(res, 401, { code: '390144', message: 'JWT token is invalid.' });
    const [pathname, rawQuery = ''] = req.url.split('?');
    const params = new URLSearchParams(rawQuery);
    if (req.method === 'POST' && pathname === '/api/v2/statements') {
      const submitted = JSON.parse(Buffer.concat(chunks).toString() || '{}');
      const statement = submitted.statement;
      const handle = crypto.randomUUID();
      fs.appendFileSync(path.join(folder, 'queries.log'), JSON.stringify(statement) + '\n');
      if (submitted.bindings && /^SELECT /.test(statement))
        fs.appendFileSync(path.join(folder, 'bindings.log'), JSON.stringify(submitted.bindings) + '\n');
      const written = write(statement, submitted.bindings);
      if (written !== undefined) fs.writeFileSync(path.join(folder, 'tables.json'), JSON.stringify(Object.keys(config.tables)));
      if (written) return reply(res, 422, { code: '002003', message: written, statementHandle: handle });
      if (written === null) {
        results.set(handle, { columns: ['status'], rows: [['Statement executed successfully.']] });
        return reply(res, 200, resultOf(handle, 0));
      }
      if (statement === 'SELECT 1') {
        results.set(handle, { columns: ['1'], rows: [['1']] });
        return reply(res, 200, resultOf(handle, 0));
      }
      if (statement === 'SHOW TERSE OBJECTS IN ACCOUNT') {
        results.set(handle, { columns: ['created_on', 'name', 'kind', 'database_name', 'schema_name'], rows: config.objects, partitioned: true, pending: 1 });
        return reply(res, 202, { code: '333334', message: 'Asynchronous execution in progress.', statementHandle: handle });
      }
      const result = select(statement, submitted.bindings);
      if (result.error) return reply(res, 422, { code: '002003', message: result.error, statementHandle: handle });
      results.set(handle, result);
      if (result.pending > 0) return reply(res, 202, { code: '333334', message: 'Asynchronous execution in progress.', statementHandle: handle });
      return reply(res, 200, resultOf(handle, 0));
    }
    const cancel = /^\/api\/v2\/statements\/([0-9a-f-]+)\/cancel$/.exec(pathname);
    if (req.method === 'POST' && cancel && results.has(cancel[1])) {
      results.get(cancel[1]).cancelled = true;
      fs.appendFileSync(path.join(folder, 'queries.log'), JSON.stringify('cancelled') + '\n');
      return reply(res, 200, { code: '000604', message: 'Statement cancelled.', statementHandle: cancel[1] });
    }
    const m = /^\/api\/v2\/statements\/([0-9a-f-]+)$/.exec(pathname);
    if (req.method === 'GET' && m && results.has(m[1])) {
      const result = results.get(m[1]);
      if (result.cancelled) return reply(res, 422, { code: '000604', message: 'SQL execution canceled', statementHandle: m[1] });
      if (result.pending > 0) {
        result.pending -= 1;
        return reply(res, 202, { code: '333334', message: 'Asynchronous execution in progress.', statementHandle: m[1] });
      }
      return reply(res, 200, resultOf(m[1], Number(params.get('partition') || 0)));
    }
    reply(res, 404, { code: '000404', message: 'Not found' });
  });
});
server.listen(0, '127.0.0.1', () => fs.writeFileSync(path.join(folder, 'port'), String(server.address().port)));
process.on('SIGTERM', () => server.close(() => process.exit(0)));
