// A fake of the AWS services the engine speaks to — S3 (path-style REST),
// STS (GetCallerIdentity) and Athena (AWS JSON 1.1) — on one loopback port.
// Every request must carry a valid Signature Version 4 signature, checked
// here with Node's own crypto, for the one account of the configuration.
//
//   node aws-fake.js <config.json> <folder>
//
// config.json: { accessKeyId, secretKey, sessionToken?, account, arn,
//   buckets: [{ name, region, listed: bool }], catalogs: { name: { db: { table:
//   { columns: [[name, type]], partitions: [[name, type]], rows: [[text|null]],
//   slow: bool } } } }, workgroups: [names], pageSize, refusedTables: [names
//   whose CREATE EXTERNAL TABLE fails], slowTables: [names whose CREATE EXTERNAL
//   TABLE runs until it is stopped] }
// S3 objects live as files in <folder>/s3/<bucket>/<key>. The port is
// written to <folder>/port once the server listens; every request line
// (method and URL) is appended to <folder>/requests.log, every Athena
// statement to <folder>/queries.log.
'use strict';
const http = require('http');
const crypto = require('crypto');
const fs = require('fs');
const path = require('path');

const config = JSON.parse(fs.readFileSync(process.argv[2], 'utf8'));
const folder = process.argv[3];
const s3root = path.join(folder, 's3');
for (const bucket of config.buckets) fs.mkdirSync(path.join(s3root, bucket.name), { recursive: true });
const pageSize = config.pageSize || 1000;

const sha256 = (data) => crypto.createHash('sha256').update(data).digest('hex');
const hmac = (key, data) => crypto.createHmac('sha256', key).update(data).digest();
const encode = (text) => encodeURIComponent(text).replace(/[!'()*]/g, (c) => '%' + c.charCodeAt(0).toString(16).toUpperCase());

// Checks the request's signature; returns null or [status, code, message].
function checkSignature(req, body, rawQuery) {
  const auth = req.headers['authorization'] || '';
  const m = /^AWS4-HMAC-SHA256 Credential=([^/]+)\/(\d{8})\/([^/]+)\/([^/]+)\/aws4_request, SignedHeaders=([^,]+), Signature=([0-9a-f]{64})$/.exec(auth);
  if (!m) return [403, 'MissingAuthenticationToken', 'Request is missing a valid Authentication Token'];
  const [, keyId, date, region, service, signedHeaders, signature] = m;
  if (keyId !== config.accessKeyId) return [403, 'InvalidClientTokenId', 'The security token included in the request is invalid.'];
  const amzDate = req.headers['x-amz-date'] || '';
  if (!amzDate.startsWith(date)) return [403, 'SignatureDoesNotMatch', 'Date mismatch'];
  if (config.sessionToken && req.headers['x-amz-security-token'] !== config.sessionToken)
    return [403, 'InvalidClientTokenId', 'The security token included in the request is invalid.'];
  const names = signedHeaders.split(';');
  if (!names.includes('host') || !names.includes('x-amz-date')) return [403, 'SignatureDoesNotMatch', 'Host and date must be signed'];
  if (req.headers['x-amz-security-token'] && !names.includes('x-amz-security-token')) return [403, 'SignatureDoesNotMatch', 'Token not signed'];
  const canonicalHeaders = names.map((n) => n + ':' + String(req.headers[n] ?? '').trim().replace(/ +/g, ' ') + '\n').join('');
  const query = rawQuery === '' ? [] : rawQuery.split('&').map((p) => {
    const i = p.indexOf('=');
    const k = decodeURIComponent(i < 0 ? p : p.slice(0, i));
    const v = i < 0 ? '' : decodeURIComponent(p.slice(i + 1));
    return [encode(k), encode(v)];
  });
  query.sort((a, b) => (a[0] < b[0] ? -1 : a[0] > b[0] ? 1 : a[1] < b[1] ? -1 : a[1] > b[1] ? 1 : 0));
  const payloadHash = sha256(body);
  if (service === 's3' && req.headers['x-amz-content-sha256'] !== payloadHash) return [400, 'XAmzContentSHA256Mismatch', 'The provided x-amz-content-sha256 header does not match what was computed.'];
  const canonical = [req.method, req.url.split('?')[0], query.map(([k, v]) => k + '=' + v).join('&'), canonicalHeaders, signedHeaders, payloadHash].join('\n');
  const scope = `${date}/${region}/${service}/aws4_request`;
  const toSign = ['AWS4-HMAC-SHA256', amzDate, scope, sha256(canonical)].join('\n');
  let key = hmac('AWS4' + config.secretKey, date);
  for (const part of [region, service, 'aws4_request']) key = hmac(key, part);
  if (hmac(key, toSign).toString('hex') !== signature) return [403, 'SignatureDoesNotMatch', 'The request signature we calculated does not match the signature you provided.'];
  return null;
}

const xmlEscape = (t) => String(t).replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
function xml(res, status, text, headers = {}) {
  res.writeHead(status, { 'Content-Type': 'application/xml', ...headers });
  res.end('<?xml version="1.0" encoding="UTF-8"?>\n' + text);
}
const s3Error = (res, status, code, message) => xml(res, status, `<Error><Code>${code}</Code><Message>${xmlEscape(message)}</Message></Error>`);

// ---- S3 ----
const uploads = new Map();
function objectPath(bucket, key) {
  const full = path.join(s3root, bucket, key);
  if (!full.startsWith(path.join(s3root, bucket) + path.sep)) throw new Error('bad key');
  return full;
}
function listFiles(dir, prefix = '') {
  if (!fs.existsSync(dir)) return [];
  let out = [];
  for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
    const key = prefix + entry.name;
    if (entry.isDirectory()) out = out.concat(listFiles(path.join(dir, entry.name), key + '/'));
    else out.push(key);
  }
  return out.sort();
}
function handleS3(req, res, pathname, params, body) {
  const parts = pathname.split('/').slice(1).map(decodeURIComponent);
  const bucketName = parts[0];
  const key = parts.slice(1).join('/');
  if (!bucketName) {
    const buckets = config.buckets.map((b) => `<Bucket><Name>${xmlEscape(b.name)}</Name><CreationDate>2024-01-01T00:00:00.000Z</CreationDate>${b.listed ? `<BucketRegion>${b.region}</BucketRegion>` : ''}</Bucket>`).join('');
    return xml(res, 200, `<ListAllMyBucketsResult><Owner><ID>1</ID></Owner><Buckets>${buckets}</Buckets></ListAllMyBucketsResult>`);
  }
  const bucket = config.buckets.find((b) => b.name === bucketName);
  if (!bucket) return s3Error(res, 404, 'NoSuchBucket', 'The specified bucket does not exist');
  if (params.has('location') && !key)
    return xml(res, 200, `<LocationConstraint>${bucket.region === 'us-east-1' ? '' : bucket.region}</LocationConstraint>`);
  if (req.method === 'GET' && !key && params.get('list-type') === '2') {
    const prefix = params.get('prefix') || '';
    const all = listFiles(path.join(s3root, bucketName)).filter((k) => k.startsWith(prefix));
    const start = params.has('continuation-token') ? Number(Buffer.from(params.get('continuation-token'), 'base64').toString()) : 0;
    const max = Math.min(Number(params.get('max-keys') || 1000), config.s3PageSize || 1000);
    const page = all.slice(start, start + max);
    const truncated = start + max < all.length;
    const contents = page.map((k) => `<Contents><Key>${xmlEscape(k)}</Key><Size>${fs.statSync(objectPath(bucketName, k)).size}</Size><ETag>"${sha256(k).slice(0, 32)}"</ETag></Contents>`).join('');
    return xml(res, 200, `<ListBucketResult><Name>${bucketName}</Name><Prefix>${xmlEscape(prefix)}</Prefix><KeyCount>${page.length}</KeyCount><IsTruncated>${truncated}</IsTruncated>${truncated ? `<NextContinuationToken>${Buffer.from(String(start + max)).toString('base64')}</NextContinuationToken>` : ''}${contents}</ListBucketResult>`);
  }
  if (!key) return s3Error(res, 400, 'InvalidRequest', 'Unsupported bucket request');
  const file = objectPath(bucketName, key);
  if (req.method === 'POST' && params.has('uploads')) {
    const id = crypto.randomUUID();
    uploads.set(id, new Map());
    return xml(res, 200, `<InitiateMultipartUploadResult><Bucket>${bucketName}</Bucket><Key>${xmlEscape(key)}</Key><UploadId>${id}</UploadId></InitiateMultipartUploadResult>`);
  }
  if (req.method === 'PUT' && params.has('uploadId')) {
    const upload = uploads.get(params.get('uploadId'));
    if (!upload) return s3Error(res, 404, 'NoSuchUpload', 'The specified upload does not exist.');
    const etag = '"' + crypto.createHash('md5').update(body).digest('hex') + '"';
    upload.set(Number(params.get('partNumber')), { body, etag });
    res.writeHead(200, { ETag: etag });
    return res.end();
  }
  if (req.method === 'POST' && params.has('uploadId')) {
    const upload = uploads.get(params.get('uploadId'));
    if (!upload) return s3Error(res, 404, 'NoSuchUpload', 'The specified upload does not exist.');
    const numbers = [...body.toString().matchAll(/<PartNumber>(\d+)<\/PartNumber>/g)].map((m) => Number(m[1]));
    fs.mkdirSync(path.dirname(file), { recursive: true });
    fs.writeFileSync(file, Buffer.concat(numbers.map((n) => upload.get(n).body)));
    uploads.delete(params.get('uploadId'));
    return xml(res, 200, `<CompleteMultipartUploadResult><Key>${xmlEscape(key)}</Key></CompleteMultipartUploadResult>`);
  }
  if (req.method === 'DELETE' && params.has('uploadId')) {
    uploads.delete(params.get('uploadId'));
    res.writeHead(204);
    return res.end();
  }
  if (req.method === 'PUT') {
    fs.mkdirSync(path.dirname(file), { recursive: true });
    fs.writeFileSync(file, body);
    res.writeHead(200, { ETag: '"' + crypto.createHash('md5').update(body).digest('hex') + '"' });
    return res.end();
  }
  if (req.method === 'DELETE') {
    fs.rmSync(file, { force: true });
    res.writeHead(204);
    return res.end();
  }
  if (!fs.existsSync(file)) return s3Error(res, 404, 'NoSuchKey', 'The specified key does not exist.');
  const data = fs.readFileSync(file);
  const etag = '"' + crypto.createHash('md5').update(data).digest('hex') + '"';
  if (req.headers['if-match'] && req.headers['if-match'] !== etag) return s3Error(res, 412, 'PreconditionFailed', 'At least one of the pre-conditions you specified did not hold');
  if (req.method === 'HEAD') {
    res.writeHead(200, { 'Content-Length': data.length, ETag: etag });
    return res.end();
  }
  const range = /^bytes=(\d+)-(\d+)$/.exec(req.headers['range'] || '');
  if (range) {
    const first = Number(range[1]);
    const last = Math.min(Number(range[2]), data.length - 1);
    res.writeHead(206, { 'Content-Range': `bytes ${first}-${last}/${data.length}`, ETag: etag });
    return res.end(data.subarray(first, last + 1));
  }
  res.writeHead(200, { ETag: etag });
  res.end(data);
}

// ---- STS ----
function handleSts(req, res, body) {
  const form = new URLSearchParams(body.toString());
  if (form.get('Action') !== 'GetCallerIdentity') return xml(res, 400, '<ErrorResponse><Error><Code>InvalidAction</Code><Message>Unknown action</Message></Error></ErrorResponse>');
  xml(res, 200, `<GetCallerIdentityResponse xmlns="https://sts.amazonaws.com/doc/2011-06-15/"><GetCallerIdentityResult><Arn>${config.arn}</Arn><UserId>AIDAFAKE</UserId><Account>${config.account}</Account></GetCallerIdentityResult><ResponseMetadata><RequestId>1</RequestId></ResponseMetadata></GetCallerIdentityResponse>`);
}

// ---- Athena ----
const executions = new Map();
function athenaError(res, type, message) {
  res.writeHead(400, { 'Content-Type': 'application/x-amz-json-1.1', 'x-amzn-ErrorType': type });
  res.end(JSON.stringify({ __type: type, Message: message }));
}
function paged(list, request, limit) {
  const start = request.NextToken ? Number(request.NextToken) : 0;
  const size = Math.min(request.MaxResults || limit, limit);
  const page = list.slice(start, start + size);
  return [page, start + size < list.length ? String(start + size) : undefined];
}
function tableOf(catalog, database, table) {
  return config.catalogs[catalog]?.[database]?.[table];
}
function columnsJson(columns) { return (columns || []).map(([Name, Type]) => ({ Name, Type })); }
// Parses "name" lists and runs the statements the engine sends.
function identifiers(text) {
  const names = [];
  const re = /"((?:[^"]|"")*)"/g;
  let m;
  while ((m = re.exec(text))) names.push(m[1].replace(/""/g, '"'));
  return names;
}
function run(sql, context) {
  let m = /^SELECT (.+) FROM ("(?:[^"]|"")*")\.("(?:[^"]|"")*")\.("(?:[^"]|"")*")(?: LIMIT (\d+))?$/s.exec(sql);
  if (m) {
    const [catalog, database, name] = [m[2], m[3], m[4]].map((q) => identifiers(q)[0]);
    const table = tableOf(catalog, database, name);
    if (!table) return { error: `TABLE_NOT_FOUND: line 1:1: Table '${catalog}.${database}.${name}' does not exist` };
    const all = [...table.columns, ...(table.partitions || [])];
    const picked = m[1] === '1' ? [] : identifiers(m[1]).map((c) => all.findIndex(([n]) => n === c));
    if (picked.includes(-1)) return { error: 'COLUMN_NOT_FOUND: line 1:8: Column cannot be resolved' };
    let rows = table.rows.map((row) => (picked.length ? picked.map((i) => row[i]) : ['1']));
    if (m[5] !== undefined) rows = rows.slice(0, Number(m[5]));
    const names = picked.length ? picked.map((i) => all[i][0]) : ['_col0'];
    return { slow: table.slow, columns: names.map((n, k) => ({ Name: n, Type: picked.length ? all[picked[k]][1] : 'integer' })), rows: [names, ...rows] };
  }
  m = /^CREATE EXTERNAL TABLE `((?:[^`]|``)*)`\.`((?:[^`]|``)*)` \((.*?)\)(?: PARTITIONED BY \((.*?)\))? .*LOCATION '([^']*)'/s.exec(sql);
  if (m) {
    const unquote = (t) => t.replace(/``/g, '`');
    const catalog = context.Catalog || 'AwsDataCatalog';
    const [database, name] = [unquote(m[1]), unquote(m[2])];
    const db = (config.catalogs[catalog] ??= {})[database] ??= {};
    if (db[name]) return { error: `AlreadyExistsException: Table ${name} already exists` };
    if ((config.slowTables || []).includes(name)) return { slow: true, columns: [], rows: [] };
    if ((config.refusedTables || []).includes(name)) return { error: `FAILED: Execution Error, the table ${name} is refused` };
    const columnsOf = (list) => list ? [...list.matchAll(/`((?:[^`]|``)*)` ([^,]+(?:<[^>]*>)?)/g)].map((c) => [unquote(c[1]), c[2].trim()]) : [];
    db[name] = { columns: columnsOf(m[3]), partitions: columnsOf(m[4]), rows: [], location: m[5], ddl: sql };
    return { columns: [], rows: [] };
  }
  m = /^DROP TABLE IF EXISTS `((?:[^`]|``)*)`\.`((?:[^`]|``)*)`$/.exec(sql);
  if (m) {
    delete config.catalogs[context.Catalog || 'AwsDataCatalog']?.[m[1].replace(/``/g, '`')]?.[m[2].replace(/``/g, '`')];
    return { columns: [], rows: [] };
  }
  if (/^MSCK REPAIR TABLE /.test(sql)) return { columns: [], rows: [] };
  return { error: `SYNTAX_ERROR: line 1:1: the fake does not run: ${sql.slice(0, 40)}` };
}
function handleAthena(req, res, body) {
  const action = (req.headers['x-amz-target'] || '').replace(/^AmazonAthena\./, '');
  let request;
  try { request = JSON.parse(body.toString() || '{}'); } catch { return athenaError(res, 'InvalidRequestException', 'Malformed JSON'); }
  const reply = (value) => { res.writeHead(200, { 'Content-Type': 'application/x-amz-json-1.1' }); res.end(JSON.stringify(value)); };
  switch (action) {
  case 'ListWorkGroups': {
    const [page, NextToken] = paged(config.workgroups.map((Name) => ({ Name, State: 'ENABLED' })), request, 2);
    return reply({ WorkGroups: page, NextToken });
  }
  case 'ListDataCatalogs': {
    const [page, NextToken] = paged(Object.keys(config.catalogs).map((CatalogName) => ({ CatalogName, Type: 'GLUE' })), request, 2);
    return reply({ DataCatalogsSummary: page, NextToken });
  }
  case 'ListDatabases': {
    const catalog = config.catalogs[request.CatalogName];
    if (!catalog) return athenaError(res, 'MetadataException', 'Catalog not found');
    const [page, NextToken] = paged(Object.keys(catalog).map((Name) => ({ Name })), request, 2);
    return reply({ DatabaseList: page, NextToken });
  }
  case 'ListTableMetadata': {
    const database = config.catalogs[request.CatalogName]?.[request.DatabaseName];
    if (!database) return athenaError(res, 'MetadataException', 'Database not found');
    const list = Object.entries(database).map(([Name, t]) => ({ Name, Columns: columnsJson(t.columns), PartitionKeys: columnsJson(t.partitions) }));
    const [page, NextToken] = paged(list, request, 2);
    return reply({ TableMetadataList: page, NextToken });
  }
  case 'GetTableMetadata': {
    const table = tableOf(request.CatalogName, request.DatabaseName, request.TableName);
    if (!table) return athenaError(res, 'MetadataException', `Table ${request.TableName} not found`);
    return reply({ TableMetadata: { Name: request.TableName, Columns: columnsJson(table.columns), PartitionKeys: columnsJson(table.partitions) } });
  }
  case 'StartQueryExecution': {
    const output = request.ResultConfiguration?.OutputLocation || '';
    if (!request.QueryString) return athenaError(res, 'InvalidRequestException', 'QueryString is required');
    if (!output.startsWith('s3://') && !request.WorkGroup) return athenaError(res, 'InvalidRequestException', 'No output location provided.');
    fs.appendFileSync(path.join(folder, 'queries.log'), JSON.stringify(request.QueryString) + '\n');
    const id = crypto.randomUUID();
    const result = run(request.QueryString, request.QueryExecutionContext || {});
    executions.set(id, { result, polls: 0, stopped: false });
    return reply({ QueryExecutionId: id });
  }
  case 'GetQueryExecution': {
    const execution = executions.get(request.QueryExecutionId);
    if (!execution) return athenaError(res, 'InvalidRequestException', 'QueryExecution not found');
    execution.polls += 1;
    const state = execution.stopped ? 'CANCELLED' : execution.result.error ? 'FAILED'
      : execution.result.slow || execution.polls < 2 ? 'RUNNING' : 'SUCCEEDED';
    const Status = { State: state };
    if (execution.result.error) Status.StateChangeReason = execution.result.error;
    return reply({ QueryExecution: { QueryExecutionId: request.QueryExecutionId, Status } });
  }
  case 'StopQueryExecution': {
    const execution = executions.get(request.QueryExecutionId);
    if (execution) execution.stopped = true;
    fs.appendFileSync(path.join(folder, 'queries.log'), JSON.stringify('stopped') + '\n');
    return reply({});
  }
  case 'GetQueryResults': {
    const execution = executions.get(request.QueryExecutionId);
    if (!execution || execution.stopped || execution.result.error || execution.result.slow)
      return athenaError(res, 'InvalidRequestException', 'Query has not yet finished');
    const rows = execution.result.rows.map((row) => ({ Data: row.map((v) => (v === null ? {} : { VarCharValue: String(v) })) }));
    const [page, NextToken] = paged(rows, request, pageSize);
    return reply({ ResultSet: { Rows: page, ResultSetMetadata: { ColumnInfo: execution.result.columns } }, NextToken, UpdateCount: 0 });
  }
  default:
    return athenaError(res, 'UnknownOperationException', action);
  }
}

const server = http.createServer((req, res) => {
  const chunks = [];
  req.on('data', (c) => chunks.push(c));
  req.on('end', () => {
    const body = Buffer.concat(chunks);
    const [pathname, rawQuery = ''] = req.url.split('?');
    fs.appendFileSync(path.join(folder, 'requests.log'), `${req.method} ${req.url}\n`);
    const service = (/Credential=[^/]+\/\d{8}\/[^/]+\/([^/]+)\//.exec(req.headers['authorization'] || '') || [])[1];
    const refused = checkSignature(req, body, rawQuery);
    try {
      if (service === 'athena') {
        if (refused) return athenaError(res, refused[1] === 'InvalidClientTokenId' ? 'UnrecognizedClientException' : 'InvalidSignatureException', refused[2]);
        return handleAthena(req, res, body);
      }
      if (service === 'sts') {
        if (refused) return xml(res, refused[0], `<ErrorResponse><Error><Type>Sender</Type><Code>${refused[1]}</Code><Message>${xmlEscape(refused[2])}</Message></Error></ErrorResponse>`);
        return handleSts(req, res, body);
      }
      if (refused) return s3Error(res, refused[0], refused[1] === 'InvalidClientTokenId' ? 'InvalidAccessKeyId' : refused[1], refused[2]);
      return handleS3(req, res, pathname, new URLSearchParams(rawQuery), body);
    } catch (error) {
      fs.appendFileSync(path.join(folder, 'requests.log'), `FAILED ${error.stack}\n`);
      res.writeHead(500);
      res.end(String(error));
    }
  });
});
server.listen(0, '127.0.0.1', () => fs.writeFileSync(path.join(folder, 'port'), String(server.address().port)));
process.on('SIGTERM', () => server.close(() => process.exit(0)));
