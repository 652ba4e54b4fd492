// A fake of the Google Cloud services the engine speaks to — the OAuth 2
// token endpoint, resource manager v1, Cloud Storage v1 and BigQuery v2
// listings — on one loopback port.
//
//   node google-fake.js <config.json> <folder>
//
// At start it makes a service account key and writes it, as Google's JSON
// key file, to <folder>/service-account.json. The token endpoint (POST
// /token) grants an access token for a JWT assertion signed RS256 by that
// key (audience: this server's /token, scope cloud-platform) or for the
// configured user's refresh token; every other call needs "Authorization:
// Bearer <a granted token>" or the configured user token. Lists come in pages
// of two. config.json: { userToken, clientId, clientSecret, refreshToken,
// organizations: [{ id, name }], projects: [{ projectId, name, number }],
// buckets: { project: [{ name, location, locationType }] }, datasets:
// { project: [{ id, location, tables: [names] }] }, data: { "project.dataset.
// table": { fields: [{ name, type, mode }], rows: [[text|null]], slow } } }.
// BigQuery queries (the SELECT of select-subset.js, named parameters) run over `data` and answer in pages of three rows; a slow table's job never ends
// until it is cancelled.
//
// The application's own sign-in is faked too: GET /auth (the authorization
// page a browser opens: it redirects at once to the redirect_uri with a code
// and the state, or with error=access_denied when config.refuseSignIn; it
// grants config.grantScopes when given, else every scope asked), the
// authorization_code grant at /token (the PKCE verifier checked against the
// challenge, the redirect_uri and client_id against the authorization's),
// refresh tokens it issued, /tokeninfo (access_token or id_token, by query or
// form) and /oauth2/v2/userinfo (Bearer); tokens live config.expiresIn
// seconds (3599 by default) and the identity is config.identity.
// The port is written to <folder>/port; request lines
// to <folder>/requests.log, queries and cancellations to <folder>/queries.log.
// Objects uploaded to Cloud Storage live in <folder>/gcs/<bucket>/<name>; a
// load job copies its source to <folder>/tables/<project.dataset.table>.<format>
// and makes the table, unless the table is in config.failLoads (the job
// fails) or config.slowLoads (the job runs until it is cancelled).
'use strict';
const http = require('http');
const crypto = require('crypto');
const fs = require('fs');
const path = require('path');
const { runSelect, tableOf } = require('./select-subset.js');

const config = JSON.parse(fs.readFileSync(process.argv[2], 'utf8'));
const folder = process.argv[3];
const { privateKey, publicKey } = crypto.generateKeyPairSync('rsa', { modulusLength: 2048 });
const account = 'tester@vorn-fake.iam.gserviceaccount.com';
const granted = new Set([config.userToken]);
const refreshTokens = new Set([config.refreshToken]);
const authorizations = new Map(); // code → { challenge, redirectUri, clientId, scope }
const idTokens = new Map(); // id token → claims
const identity = Object.assign({ email: 'tester@example.com', name: 'Test Er', given_name: 'Test', family_name: 'Er',
  locale: 'en', picture: 'https://example.com/me.png' }, config.identity || {});
const lifetime = () => config.expiresIn || 3599;
let port = 0;

function reply(res, status, body) {
  res.writeHead(status, { 'Content-Type': 'application/json' });
  res.end(JSON.stringify(body));
}
const apiError = (res, status, state, message) => reply(res, status, { error: { code: status, message, status: state } });
function page(list, params) {
  const start = Number(params.get('pageToken') || 0);
  const items = list.slice(start, start + 2);
  return [items, start + 2 < list.length ? String(start + 2) : undefined];
}

function grant(res, form) {
  const refuse = (description) => reply(res, 400, { error: 'invalid_grant', error_description: description });
  if (form.get('grant_type') === 'urn:ietf:params:oauth:grant-type:jwt-bearer') {
    const parts = (form.get('assertion') || '').split('.');
    if (parts.length !== 3) return refuse('Invalid JWT');
    const [header, claims] = parts.slice(0, 2).map((p) => JSON.parse(Buffer.from(p, 'base64url').toString()));
    const valid = crypto.verify('sha256', Buffer.from(parts[0] + '.' + parts[1]), publicKey, Buffer.from(parts[2], 'base64url'));
    const now = Date.now() / 1000;
    if (header.alg !== 'RS256' || !valid) return refuse('Invalid JWT Signature.');
    if (claims.iss !== account || claims.aud !== `http://127.0.0.1:${port}/token` || claims.scope !== 'https://www.googleapis.com/auth/cloud-platform')
      return refuse('Invalid JWT: wrong issuer, audience or scope');
    if (!(claims.iat <= now + 60 && claims.exp > now && claims.exp - claims.iat <= 3600)) return refuse('Invalid JWT: Token must be a short-lived token');
  } else if (form.get('grant_type') === 'refresh_token') {
    if (form.get('client_id') !== config.clientId || form.get('client_secret') !== config.clientSecret) return reply(res, 401, { error: 'invalid_client', error_description: 'Unauthorized' });
    if (!refreshTokens.has(form.get('refresh_token'))) return refuse('Bad Request');
  } else if (form.get('grant_type') === 'authorization_code') {
    const authorization = authorizations.get(form.get('code'));
    authorizations.delete(form.get('code'));
    if (!authorization) return refuse('Malformed auth code.');
    const challenge = crypto.createHash('sha256').update(form.get('code_verifier') || '').digest('base64url');
    if (challenge !== authorization.challenge) return refuse('Invalid code verifier.');
    if (form.get('redirect_uri') !== authorization.redirectUri || form.get('client_id') !== authorization.clientId)
      return refuse('redirect_uri_mismatch');
    const token = 'ya29.' + crypto.randomBytes(24).toString('hex');
    const refresh = '1//' + crypto.randomBytes(24).toString('hex');
    const idToken = 'id.' + crypto.randomBytes(24).toString('hex');
    const now = Math.floor(Date.now() / 1000);
    granted.add(token);
    refreshTokens.add(refresh);
    idTokens.set(idToken, Object.assign({}, identity, { email_verified: 'true', iat: String(now), exp: String(now + lifetime()) }));
    return reply(res, 200, { access_token: token, refresh_token: refresh, id_token: idToken, expires_in: lifetime(),
      scope: authorization.scope, token_type: 'Bearer' });
  } else {
    return reply(res, 400, { error: 'unsupported_grant_type', error_description: 'Invalid grant_type' });
  }
  const token = 'ya29.' + crypto.randomBytes(24).toString('hex');
  granted.add(token);
  reply(res, 200, { access_token: token, expires_in: lifetime(), token_type: 'Bearer' });
}

// The authorization page: answers at once, as a user who agrees would.
function authorize(res, params) {
  if (params.get('client_id') !== config.clientId || params.get('response_type') !== 'code'
    || params.get('code_challenge_method') !== 'S256' || !params.get('code_challenge'))
    return reply(res, 400, { error: 'invalid_request' });
  const target = new URL(params.get('redirect_uri'));
  if (target.hostname !== '127.0.0.1') return reply(res, 400, { error: 'invalid_request', error_description: 'not a loopback address' });
  target.searchParams.set('state', params.get('state') || '');
  if (config.refuseSignIn) {
    target.searchParams.set('error', 'access_denied');
  } else {
    const code = '4/' + crypto.randomBytes(16).toString('hex');
    const scope = config.grantScopes ? config.grantScopes.join(' ') : params.get('scope');
    authorizations.set(code, { challenge: params.get('code_challenge'), redirectUri: params.get('redirect_uri'),
      clientId: params.get('client_id'), scope });
    target.searchParams.set('code', code);
  }
  res.writeHead(302, { Location: target.toString() });
  res.end();
}

function tokenInfo(res, params) {
  if (params.get('access_token')) {
    if (!granted.has(params.get('access_token'))) return reply(res, 400, { error: 'invalid_token', error_description: 'Invalid Value' });
    return reply(res, 200, { email: identity.email, expires_in: String(lifetime()), scope: 'https://www.googleapis.com/auth/bigquery' });
  }
  const claims = idTokens.get(params.get('id_token'));
  if (!claims) return reply(res, 400, { error: 'invalid_token', error_description: 'Invalid Value' });
  reply(res, 200, claims);
}

const jobs = new Map();
// GoogleSQL as BigQuery reads its cells: INT64 as integers, STRING by code
// point, DATE as its "YYYY-MM-DD" text, NaN below every number.
const googleSql = {
  quote: '`',
  nanFirst: true,
  cell(type, text) {
    if (text === null || text === undefined) return null;
    if (type === 'INTEGER' || type === 'INT64') return BigInt(text);
    if (type === 'FLOAT' || type === 'FLOAT64') return Number(text);
    if (type === 'BOOLEAN' || type === 'BOOL') return text === 'true';
    return text;
  },
  text(value) { return typeof value === 'boolean' ? (value ? 'true' : 'false') : String(value); },
  datePart(value, part) { return BigInt(value.split('-')[{ YEAR: 0, MONTH: 1, DAY: 2 }[part]]); },
};
function runQuery(sql, queryParameters) {
  let table;
  try { table = (config.data || {})[tableOf(sql, googleSql)]; } catch (error) { return { error: 'Syntax error: ' + error.message }; }
  if (!table) return { error: `Not found: Table ${tableOf(sql, googleSql)}` };
  const params = {};
  for (const p of queryParameters || []) params[p.name] = googleSql.cell(p.parameterType.type, p.parameterValue.value);
  try {
    return { rows: runSelect(sql, { columns: table.fields, rows: table.rows }, params, googleSql).rows, slow: table.slow };
  } catch (error) {
    return { error: error.message };
  }
}
function jobPage(res, id, params) {
  const job = jobs.get(id);
  if (!job) return apiError(res, 404, 'NOT_FOUND', `Not found: Job ${id}`);
  if (job.cancelled) return apiError(res, 400, 'INVALID_ARGUMENT', 'Job execution was cancelled: User requested cancellation');
  if (job.slow) return reply(res, 200, { kind: 'bigquery#getQueryResultsResponse', jobReference: { jobId: id, location: 'EU' }, jobComplete: false });
  const start = Number(params.get('pageToken') || 0);
  const rows = job.rows.slice(start, start + 3).map((row) => ({ f: row.map((v) => ({ v })) }));
  reply(res, 200, { kind: 'bigquery#getQueryResultsResponse', jobReference: { jobId: id, location: 'EU' }, jobComplete: true,
    totalRows: String(job.rows.length), rows, pageToken: start + 3 < job.rows.length ? String(start + 3) : undefined });
}

function api(req, res, pathname, params, body) {
  const bearer = /^Bearer (.+)$/.exec(req.headers['authorization'] || '');
  if (!bearer || !granted.has(bearer[1])) return apiError(res, 401, 'UNAUTHENTICATED', 'Request had invalid authentication credentials.');
  const parts = pathname.split('/').slice(1).map(decodeURIComponent);
  if (req.method === 'POST' && pathname === '/v1/organizations:search') {
    const request = JSON.parse(body.toString() || '{}');
    const [items, nextPageToken] = page(config.organizations.map((o) => ({ name: `organizations/${o.id}`, displayName: o.name })), new URLSearchParams(request.pageToken ? { pageToken: request.pageToken } : {}));
    return reply(res, 200, { organizations: items, nextPageToken });
  }
  if (req.method === 'POST' && parts[0] === 'upload' && parts[1] === 'storage' && parts[3] === 'b' && parts[5] === 'o') {
    if (params.get('uploadType') !== 'media' || !params.get('name')) return apiError(res, 400, 'INVALID_ARGUMENT', 'Bad upload');
    const file = path.join(folder, 'gcs', parts[4], params.get('name'));
    if (!file.startsWith(path.join(folder, 'gcs') + path.sep)) return apiError(res, 400, 'INVALID_ARGUMENT', 'Bad name');
    fs.mkdirSync(path.dirname(file), { recursive: true });
    fs.writeFileSync(file, body);
    return reply(res, 200, { kind: 'storage#object', bucket: parts[4], name: params.get('name'), size: String(body.length) });
  }
  if (req.method === 'DELETE' && parts[0] === 'storage' && parts[2] === 'b' && parts[4] === 'o') {
    const file = path.join(folder, 'gcs', parts[3], parts.slice(5).join('/'));
    if (!fs.existsSync(file)) return apiError(res, 404, 'NOT_FOUND', 'No such object');
    fs.rmSync(file);
    res.writeHead(204);
    return res.end();
  }
  if (pathname === '/v1/projects') {
    const [items, nextPageToken] = page(config.projects.map((p) => ({ projectNumber: String(p.number), projectId: p.projectId, lifecycleState: 'ACTIVE', name: p.name })), params);
    return reply(res, 200, { projects: items, nextPageToken });
  }
  if (pathname === '/storage/v1/b') {
    const buckets = config.buckets[params.get('project')];
    if (!buckets) return apiError(res, 404, 'NOT_FOUND', 'The requested project was not found.');
    const [items, nextPageToken] = page(buckets.map((b) => ({ kind: 'storage#bucket', name: b.name, location: b.location, locationType: b.locationType })), params);
    return reply(res, 200, { kind: 'storage#buckets', items, nextPageToken });
  }
  if (parts[0] === 'bigquery' && parts[1] === 'v2' && parts[2] === 'projects') {
    const datasets = config.datasets[parts[3]];
    if (!datasets) return apiError(res, 404, 'NOT_FOUND', `Not found: Project ${parts[3]}`);
    if (parts.length === 5 && parts[4] === 'datasets') {
      const [items, nextPageToken] = page(datasets.map((d) => ({ datasetReference: { datasetId: d.id, projectId: parts[3] }, location: d.location })), params);
      return reply(res, 200, { kind: 'bigquery#datasetList', datasets: items, nextPageToken });
    }
    if (req.method === 'POST' && parts.length === 5 && parts[4] === 'queries') {
      const request = JSON.parse(body.toString() || '{}');
      fs.appendFileSync(path.join(folder, 'queries.log'), JSON.stringify(request.query) + '\n');
      if (request.queryParameters)
        fs.appendFileSync(path.join(folder, 'queries.log'), JSON.stringify(request.queryParameters) + '\n');
      if (request.useLegacySql !== false) return apiError(res, 400, 'INVALID_ARGUMENT', 'Legacy SQL asked for');
      if (request.queryParameters && request.parameterMode !== 'NAMED')
        return apiError(res, 400, 'INVALID_ARGUMENT', 'Query parameters need parameterMode NAMED here');
      const result = runQuery(request.query, request.queryParameters);
      if (result.error) return apiError(res, 400, 'INVALID_ARGUMENT', result.error);
      const id = 'job_' + crypto.randomUUID();
      jobs.set(id, result);
      return jobPage(res, id, new URLSearchParams());
    }
    if (req.method === 'GET' && parts.length === 6 && parts[4] === 'queries') return jobPage(res, parts[5], params);
    if (req.method === 'POST' && parts.length === 5 && parts[4] === 'jobs') {
      const load = JSON.parse(body.toString() || '{}').configuration?.load;
      if (!load) return apiError(res, 400, 'INVALID_ARGUMENT', 'Only load jobs');
      const target = load.destinationTable;
      const key = `${target.projectId}.${target.datasetId}.${target.tableId}`;
      fs.appendFileSync(path.join(folder, 'queries.log'), JSON.stringify(`load ${key} ${load.sourceFormat} ${load.writeDisposition}`) + '\n');
      const id = 'job_' + crypto.randomUUID();
      const job = { load: true, key };
      const source = /^gs:\/\/([^/]+)\/(.+)$/.exec(load.sourceUris[0]);
      const file = source && path.join(folder, 'gcs', source[1], source[2]);
      if ((config.slowLoads || []).includes(target.tableId)) job.slow = true;
      else if (!file || !fs.existsSync(file)) job.error = `Not found: URI ${load.sourceUris[0]}`;
      else if ((config.failLoads || []).includes(target.tableId)) job.error = 'Error while reading data, error message: the fake refuses this load';
      else if ((config.data ||= {})[key] && load.writeDisposition === 'WRITE_EMPTY') job.error = `Already Exists: Table ${key}`;
      else {
        fs.mkdirSync(path.join(folder, 'tables'), { recursive: true });
        fs.copyFileSync(file, path.join(folder, 'tables', `${key}.${load.sourceFormat.toLowerCase()}`));
        config.data[key] = { fields: [], rows: [] };
      }
      jobs.set(id, job);
      return reply(res, 200, { kind: 'bigquery#job', jobReference: { projectId: parts[3], jobId: id, location: 'EU' }, status: { state: 'RUNNING' } });
    }
    if (req.method === 'GET' && parts.length === 6 && parts[4] === 'jobs') {
      const job = jobs.get(parts[5]);
      if (!job) return apiError(res, 404, 'NOT_FOUND', 'No such job');
      const status = job.cancelled ? { state: 'DONE', errorResult: { reason: 'stopped', message: 'Job execution was cancelled' } }
        : job.slow ? { state: 'RUNNING' } : job.error ? { state: 'DONE', errorResult: { reason: 'invalid', message: job.error } } : { state: 'DONE' };
      return reply(res, 200, { kind: 'bigquery#job', jobReference: { projectId: parts[3], jobId: parts[5], location: 'EU' }, status });
    }
    if (req.method === 'POST' && parts.length === 6 && parts[4] === 'jobs' && parts[5].endsWith(':cancel')) {
      const id = parts[5].slice(0, -':cancel'.length);
      const job = jobs.get(id);
      if (job) job.cancelled = true;
      fs.appendFileSync(path.join(folder, 'queries.log'), JSON.stringify('cancelled') + '\n');
      return reply(res, 200, { kind: 'bigquery#jobCancelResponse', job: { jobReference: { jobId: id } } });
    }
    if (req.method === 'GET' && parts.length === 8 && parts[6] === 'tables') {
      const table = (config.data || {})[`${parts[3]}.${parts[5]}.${parts[7]}`];
      if (!table) return apiError(res, 404, 'NOT_FOUND', `Not found: Table ${parts[3]}:${parts[5]}.${parts[7]}`);
      return reply(res, 200, { kind: 'bigquery#table', tableReference: { projectId: parts[3], datasetId: parts[5], tableId: parts[7] }, schema: { fields: table.fields } });
    }
    if (parts.length === 7 && parts[6] === 'tables') {
      const dataset = datasets.find((d) => d.id === parts[5]);
      if (!dataset) return apiError(res, 404, 'NOT_FOUND', `Not found: Dataset ${parts[3]}:${parts[5]}`);
      const [items, nextPageToken] = page(dataset.tables.map((t) => ({ tableReference: { projectId: parts[3], datasetId: dataset.id, tableId: t }, type: 'TABLE' })), params);
      return reply(res, 200, { kind: 'bigquery#tableList', tables: items, nextPageToken, totalItems: dataset.tables.length });
    }
  }
  apiError(res, 404, 'NOT_FOUND', 'No such method');
}

const server = http.createServer((req, res) => {
  const chunks = [];
  req.on('data', (c) => chunks.push(c));
  req.on('end', () => {
    const body = Buffer.concat(chunks);
    const [pathname, rawQuery = ''] = req.url.split('?');
    fs.appendFileSync(path.join(folder, 'requests.log'), `${req.method} ${req.url}\n`);
    try {
      if (req.method === 'POST' && pathname === '/token') return grant(res, new URLSearchParams(body.toString()));
      if (req.method === 'GET' && pathname === '/auth') return authorize(res, new URLSearchParams(rawQuery));
      if (pathname === '/tokeninfo')
        return tokenInfo(res, new URLSearchParams(req.method === 'POST' ? body.toString() : rawQuery));
      if (req.method === 'GET' && pathname === '/oauth2/v2/userinfo') {
        const bearer = /^Bearer (.+)$/.exec(req.headers['authorization'] || '');
        if (!bearer || !granted.has(bearer[1])) return apiError(res, 401, 'UNAUTHENTICATED', 'Request had invalid authentication credentials.');
        return reply(res, 200, { email: identity.email, verified_email: true, picture: identity.picture });
      }
      return api(req, res, pathname, new URLSearchParams(rawQuery), body);
    } catch (error) {
      fs.appendFileSync(path.join(folder, 'requests.log'), `FAILED ${error.stack}\n`);
      reply(res, 500, { error: { code: 500, message: 'fake failed', status: 'INTERNAL' } });
    }
  });
});
server.listen(0, '127.0.0.1', () => {
  port = server.address().port;
  fs.writeFileSync(path.join(folder, 'service-account.json'), JSON.stringify({
    type: 'service_account', project_id: 'vorn-fake', private_key_id: 'k1',
    private_key: privateKey.export({ type: 'pkcs8', format: 'pem' }), client_email: account,
    client_id: '1', token_uri: 'https://elsewhere.invalid/token',
  }));
  fs.writeFileSync(path.join(folder, 'port'), String(port));
});
process.on('SIGTERM', () => server.close(() => process.exit(0)));
