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
// answered later (202, then by handle) in two partitions; and SELECT <"c",
// … or *> FROM "db"."schema"."table" [LIMIT n] over config.tables ({ "DB.S.T":
// { columns: [{ name, type, precision, scale }], rows, slow } }), a slow
// table's statement (but a LIMIT 0) running until POST …/<handle>/cancel. The port is
// written to <folder>/port, request lines to <folder>/requests.log,
// statements and cancellations to <folder>/queries.log.
'use strict';
const http = require('http');
const crypto = require('crypto');
const fs = require('fs');
const path = require('path');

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
// The result of a SELECT over config.tables, or an error message.
function select(statement) {
  const m = /^SELECT (.+) FROM ("(?:[^"]|"")*")\.("(?:[^"]|"")*")\.("(?:[^"]|"")*")(?: LIMIT (\d+))?$/s.exec(statement);
  if (!m) return { error: 'SQL compilation error: syntax error' };
  const key = [m[2], m[3], m[4]].map((q) => quoted(q)[0]).join('.');
  const table = (config.tables || {})[key];
  if (!table) return { error: `SQL compilation error:\nObject '${key}' does not exist or not authorized.` };
  const picked = m[1] === '*' ? table.columns.map((_, i) => i) : m[1] === '1' ? [] : quoted(m[1]).map((c) => table.columns.findIndex((col) => col.name === c));
  if (picked.includes(-1)) return { error: 'SQL compilation error: invalid identifier' };
  let rows = table.rows.map((row) => (picked.length ? picked.map((i) => row[i]) : ['1']));
  if (m[5] !== undefined) rows = rows.slice(0, Number(m[5]));
  const rowType = picked.length ? picked.map((i) => ({ nullable: true, ...table.columns[i] })) : [{ name: '1', type: 'fixed', precision: 1, scale: 0 }];
  return { rowType, rows, partitioned: rows.length > 2, pending: table.slow && m[5] !== '0' ? Infinity : 0 };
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
      const statement = JSON.parse(Buffer.concat(chunks).toString() || '{}').statement;
      const handle = crypto.randomUUID();
      fs.appendFileSync(path.join(folder, 'queries.log'), JSON.stringify(statement) + '\n');
      if (statement === 'SELECT 1') {
        results.set(handle, { columns: ['1'], rows: [['1']] });
        return reply(res, 200, resultOf(handle, 0));
      }
      if (statement === 'SHOW TERSE OBJECTS IN ACCOUNT') {
        results.set(handle, { columns: ['created_on', 'name', 'kind', 'database_name', 'schema_name'], rows: config.objects, partitioned: true, pending: 1 });
        return reply(res, 202, { code: '333334', message: 'Asynchronous execution in progress.', statementHandle: handle });
      }
      const result = select(statement);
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
