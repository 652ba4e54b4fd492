// A fake of the AWS services the engine speaks to — S3 (path-style REST),
// STS (GetCallerIdentity) and Athena (AWS JSON 1.1) — on one loopback port.
// Every request must carry a valid Signature Version 4 signature, checked
// here with Node's own crypto, for the one account of the configuration;
// the path is canonical by S3's rule (canonicalPath), not as sent.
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
// statement to <folder>/queries.log, its ExecutionParameters to
// <folder>/parameters.log. A SELECT is the one of select-subset.js, run
// over the table's rows with the parameters for its "?"s.
'use strict';
const http = require('http');
const crypto = require('crypto');
const fs = require('fs');
const path = require('path');
const { runSelect, tableOf: selectTable } = require('./select-subset.js');

const config = JSON.parse(fs.readFileSync(process.argv[2], 'utf8'));
const folder = process.argv[3];
const s3root = path.join(folder, 's3');
for (const bucket of config.buckets) fs.mkdirSync(path.join(s3root, bucket.name), { recursive: true });
const pageSize = config.pageSize || 1000;

const sha256 = (data) => crypto.createHash('sha256').update(data).digest('hex');
const hmac = (key, data) => crypto.createHmac('sha256', key).update(data).digest();
const encode = (text) => encodeURIComponent(text).replace(/[!'()*]/g, (c) => '%' + c.charCodeAt(0).toString(16).toUpperCase());
// The canonical path, by S3's rule: the path as the service reads it (its
// escapes decoded to bytes), then every byte but A-Z a-z 0-9 - _ . ~ and
// "/" written as %XY in upper case, once. The escapes as sent do not count:
// "%c3%a9", "%C3%A9" and a bare "=" or "%3D" sign alike, as on S3.
function canonicalPath(raw) {
  const bytes = [];
  const chars = [...raw];
  for (let i = 0; i < chars.length; i++) {
    const escape = chars.slice(i + 1, i + 3).join('');
    if (chars[i] === '%' && /^[0-9a-fA-F]{2}$/.test(escape)) {
      bytes.push(parseInt(escape, 16));
      i += 2;
    } else {
      bytes.push(...Buffer.from(chars[i], 'utf8'));
    }
  }
  const keep = (b) => (b >= 0x41 && b <= 0x5a) || (b >= 0x61 && b <= 0x7a) || (b >= 0x30 && b <= 0x39) || b === 0x2d || b === 0x5f || b === 0x2e || b === 0x7e || b === 0x2f;
  return bytes.map((b) => (keep(b) ? String.fromCharCode(b) : '%' + b.toString(16).toUpperCase().padStart(2, '0'))).join('');
}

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
  const canonical = [req.method, canonicalPath(req.url.split('?')[0]), query.map(([k, v]) => k + '=' + v).join('&'), canonicalHeaders, signedHeaders, payloadHash].join('\n');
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
// Two ways to keep objects. "paths" (the default): each object is the file
// <folder>/s3/<bucket>/<key>, so a test can read what was written. "keys"
// (config.s3Layout): each object is a file named by a counter, indexed by
// its exact key in memory, so keys a file system cannot hold ("a//b", "x/"
// beside "x/y", "..", 300-byte names) are kept as S3 keeps them.
//
// Runtime switches, read from <folder>/control.json at each request:
//   failListing: [bucket]       ListObjectsV2 of the bucket answers 500
//   denied: {bucket: [METHOD]}  requests of those methods answer 403 AccessDenied
//   slowParts: ms               each UploadPart waits that long first
//   deleteErrors: [key]         DeleteObjects reports these keys as failed
//   endlessListing: {bucket, prefix}  a listing under that prefix never ends:
//                               every page holds new keys and a next token
//   shortBodies: [key]          GetObject of these keys (whole or a range)
//                               announces the length, sends half and ends
//                               the answer (the connection closes when its
//                               keep-alive runs out)
//   failRequests: [{method, key, copy?, drop?}]  requests of that method on
//                               that key (with copy true only a CopyObject,
//                               false only another PUT) change nothing and
//                               answer 500 InternalError, or with drop the
//                               connection is closed without an answer
// config: enforceRegions (a request signed for another region than its
// bucket's answers 301 naming the right one), bucket.public (unsigned reads
// of its listing and objects are allowed), bucket.hidden (left out of ListBuckets),
// bucket.nameless (listed by ListBuckets without its Name), bucket.arn (its
// BucketArn in ListBuckets), sizeless: [key]
// (listed without their Size), seed: [{bucket, prefix, count, size}],
// regionLookups (below).
const md5 = (data) => crypto.createHash('md5').update(data).digest('hex');
let controlCache = { mtime: -1, value: {} };
function control() {
  const file = path.join(folder, 'control.json');
  try {
    const mtime = fs.statSync(file).mtimeMs;
    if (mtime !== controlCache.mtime) controlCache = { mtime, value: JSON.parse(fs.readFileSync(file, 'utf8')) };
  } catch { controlCache = { mtime: -1, value: {} }; }
  return controlCache.value;
}

class PathStore {
  constructor(root) { this.root = root; }
  file(bucket, key) {
    const full = path.join(this.root, bucket, key);
    if (!full.startsWith(path.join(this.root, bucket) + path.sep)) throw new Error('bad key');
    return full;
  }
  keys(bucket) { return listFiles(path.join(this.root, bucket)); }
  stat(bucket, key) {
    let file;
    try { file = this.file(bucket, key); } catch { return null; }
    if (!fs.existsSync(file) || !fs.statSync(file).isFile()) return null;
    const st = fs.statSync(file);
    return { file, size: st.size, mtime: st.mtimeMs, etag: '"' + md5(fs.readFileSync(file)) + '"' };
  }
  write(bucket, key, fill, etag) {
    const file = this.file(bucket, key);
    fs.mkdirSync(path.dirname(file), { recursive: true });
    fill(file);
    return this.stat(bucket, key);
  }
  remove(bucket, key) { try { fs.rmSync(this.file(bucket, key), { force: true }); } catch {} }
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

class KeyStore {
  constructor(root) { this.root = root; this.index = new Map(); this.sorted = new Map(); this.counter = 0; }
  bucketIndex(bucket) {
    if (!this.index.has(bucket)) this.index.set(bucket, new Map());
    return this.index.get(bucket);
  }
  keys(bucket) {
    if (!this.sorted.has(bucket))
      this.sorted.set(bucket, [...this.bucketIndex(bucket).keys()].map((k) => [Buffer.from(k), k]).sort((a, b) => Buffer.compare(a[0], b[0])).map((e) => e[1]));
    return this.sorted.get(bucket);
  }
  stat(bucket, key) { return this.bucketIndex(bucket).get(key) || null; }
  write(bucket, key, fill, etag) {
    fs.mkdirSync(this.root, { recursive: true });
    const file = path.join(this.root, 'object-' + (++this.counter));
    fill(file);
    const old = this.stat(bucket, key);
    const entry = { file, size: fs.statSync(file).size, mtime: Date.now(), etag: etag || '"' + md5(fs.readFileSync(file)) + '"' };
    this.bucketIndex(bucket).set(key, entry);
    if (!old) this.sorted.delete(bucket);
    if (old) fs.rmSync(old.file, { force: true });
    return entry;
  }
  remove(bucket, key) {
    const old = this.stat(bucket, key);
    if (old) { fs.rmSync(old.file, { force: true }); this.bucketIndex(bucket).delete(key); this.sorted.delete(bucket); }
  }
}
const store = config.s3Layout === 'keys' ? new KeyStore(path.join(folder, 's3keys')) : new PathStore(s3root);
for (const seed of config.seed || []) {
  const body = Buffer.alloc(seed.size || 0, 'x');
  for (let i = 0; i < seed.count; i++)
    store.write(seed.bucket, `${seed.prefix || ''}${String(i).padStart(6, '0')}.txt`, (file) => fs.writeFileSync(file, body));
}

// Region lookups (the unsigned HEAD of a bucket), when config.regionLookups
// = { window, hold, fail: [bucket] } is given, are answered in rounds: once
// `window` of them are in flight (or as many as are left), they wait 50 ms
// more, so a client that would send more shows it here, and are answered
// together. The lookup of `hold` is answered only after every other one: a
// client that waits for it before it starts the next lookups stalls, and
// when no lookup has come for 5 s every waiting one is answered and "held"
// says "timed out". Lookups of a `fail` bucket get no answer (the connection
// is closed). <folder>/region-lookups.json: { started, inFlight, maximum,
// answered, held }.
const lookupRule = config.regionLookups;
const lookups = { started: 0, inFlight: 0, maximum: 0, answered: 0, held: 'waiting' };
const lookupTotal = config.buckets.filter((b) => !b.hidden && !b.nameless).length;
let waitingLookups = [];
let lookupRound = null;
let lookupStall = null;
const saveLookups = () => fs.writeFileSync(path.join(folder, 'region-lookups.json'), JSON.stringify(lookups));
// The counts are saved before the answers go out: a client that has its
// answer reads them as they stand after it.
function answerLookups(entries) {
  lookups.inFlight -= entries.length;
  lookups.answered += entries.length;
  saveLookups();
  for (const entry of entries) entry.answer();
}
function answerLookupRound() {
  lookupRound = null;
  const held = waitingLookups.filter((e) => e.bucket === lookupRule.hold);
  const others = waitingLookups.filter((e) => e.bucket !== lookupRule.hold);
  waitingLookups = held;
  if (held.length && lookups.answered + others.length >= lookupTotal - held.length) {
    lookups.held = 'after the others';
    waitingLookups = [];
    others.push(...held);
  }
  answerLookups(others);
}
function regionLookup(req, bucket, answer) {
  lookups.started += 1;
  lookups.inFlight += 1;
  lookups.maximum = Math.max(lookups.maximum, lookups.inFlight);
  const failing = (lookupRule.fail || []).includes(bucket.name);
  waitingLookups.push({ bucket: bucket.name, answer: failing ? () => req.socket.destroy() : answer });
  saveLookups();
  clearTimeout(lookupStall);
  lookupStall = setTimeout(() => {
    if (waitingLookups.some((e) => e.bucket === lookupRule.hold)) lookups.held = 'timed out';
    const all = waitingLookups;
    waitingLookups = [];
    answerLookups(all);
  }, 5000);
  if (!lookupRound && waitingLookups.length >= Math.min(lookupRule.window, lookupTotal - lookups.answered))
    lookupRound = setTimeout(answerLookupRound, 50);
}

const uploads = new Map();
const urlEncode = (text) => encodeURIComponent(text).replace(/[!'()*]/g, (c) => '%' + c.charCodeAt(0).toString(16).toUpperCase());
const xmlUnescape = (t) => t.replace(/&lt;/g, '<').replace(/&gt;/g, '>').replace(/&quot;/g, '"').replace(/&apos;/g, "'").replace(/&amp;/g, '&');

function endlessListing(res, bucketName, prefix, params) {
  const max = Math.min(Number(params.get('max-keys') || 1000), 1000);
  const page = params.has('continuation-token') ? Number(Buffer.from(params.get('continuation-token'), 'base64').toString()) : 0;
  let contents = '';
  for (let i = 0; i < max; i++)
    contents += `<Contents><Key>${xmlEscape(prefix + 'page-' + page + '-' + i)}</Key><LastModified>2024-01-01T00:00:00.000Z</LastModified><ETag>"e${page}-${i}"</ETag><Size>1</Size><StorageClass>STANDARD</StorageClass></Contents>`;
  const next = Buffer.from(String(page + 1)).toString('base64');
  return xml(res, 200, `<ListBucketResult><Name>${bucketName}</Name><Prefix>${xmlEscape(prefix)}</Prefix><KeyCount>${max}</KeyCount><MaxKeys>${max}</MaxKeys><IsTruncated>true</IsTruncated><NextContinuationToken>${next}</NextContinuationToken>${contents}</ListBucketResult>`);
}

function listObjects(res, bucketName, params) {
  const prefix = params.get('prefix') || '';
  const endless = control().endlessListing;
  if (endless && endless.bucket === bucketName && prefix === endless.prefix) return endlessListing(res, bucketName, prefix, params);
  const delimiter = params.get('delimiter') || '';
  const encoded = params.get('encoding-type') === 'url';
  const enc = (t) => (encoded ? urlEncode(t) : xmlEscape(t));
  const max = Math.min(Number(params.get('max-keys') || 1000), config.s3PageSize || 1000);
  const after = params.has('continuation-token') ? Buffer.from(params.get('continuation-token'), 'base64').toString() : null;
  const entries = [];
  let last = null;
  for (const key of store.keys(bucketName)) {
    if (!key.startsWith(prefix)) continue;
    const rest = key.slice(prefix.length);
    const at = delimiter ? rest.indexOf(delimiter) : -1;
    const entry = at >= 0 ? { prefix: prefix + rest.slice(0, at + delimiter.length) } : { key };
    const name = entry.key ?? entry.prefix;
    if (last !== null && entry.prefix && last === entry.prefix) continue;
    if (after !== null && (Buffer.compare(Buffer.from(name), Buffer.from(after)) <= 0 || (after.endsWith(delimiter) && delimiter && name.startsWith(after)))) continue;
    last = name;
    entries.push(entry);
    if (entries.length > max) break;
  }
  const truncated = entries.length > max;
  const page = entries.slice(0, max);
  const contents = page.filter((e) => e.key !== undefined).map((e) => {
    const st = store.stat(bucketName, e.key);
    const size = (config.sizeless || []).includes(e.key) ? '' : `<Size>${st.size}</Size>`;
    return `<Contents><Key>${enc(e.key)}</Key><LastModified>${new Date(st.mtime).toISOString()}</LastModified><ETag>${xmlEscape(st.etag)}</ETag>${size}<StorageClass>STANDARD</StorageClass></Contents>`;
  }).join('');
  const prefixes = page.filter((e) => e.prefix !== undefined).map((e) => `<CommonPrefixes><Prefix>${enc(e.prefix)}</Prefix></CommonPrefixes>`).join('');
  const next = truncated ? `<NextContinuationToken>${Buffer.from(page[page.length - 1].key ?? page[page.length - 1].prefix).toString('base64')}</NextContinuationToken>` : '';
  return xml(res, 200, `<ListBucketResult><Name>${bucketName}</Name><Prefix>${enc(prefix)}</Prefix>${delimiter ? `<Delimiter>${enc(delimiter)}</Delimiter>` : ''}${encoded ? '<EncodingType>url</EncodingType>' : ''}<KeyCount>${page.length}</KeyCount><MaxKeys>${max}</MaxKeys><IsTruncated>${truncated}</IsTruncated>${next}${contents}${prefixes}</ListBucketResult>`);
}

function objectHeaders(st) {
  return { 'Content-Length': st.size, ETag: st.etag, 'Last-Modified': new Date(st.mtime).toUTCString(), 'Accept-Ranges': 'bytes' };
}

function handleS3(req, res, pathname, params, body, signed, signingRegion) {
  const parts = pathname.split('/').slice(1).map(decodeURIComponent);
  const bucketName = parts[0];
  const key = parts.slice(1).join('/');
  if (!bucketName) {
    if (!signed) return s3Error(res, 403, 'AccessDenied', 'Access Denied');
    const buckets = config.buckets.filter((b) => !b.hidden).map((b) => `<Bucket>${b.nameless ? '' : `<Name>${xmlEscape(b.name)}</Name>`}<CreationDate>2024-01-01T00:00:00.000Z</CreationDate>${b.listed ? `<BucketRegion>${b.region}</BucketRegion>` : ''}${b.arn ? `<BucketArn>${xmlEscape(b.arn)}</BucketArn>` : ''}</Bucket>`).join('');
    return xml(res, 200, `<ListAllMyBucketsResult><Owner><ID>1</ID></Owner><Buckets>${buckets}</Buckets></ListAllMyBucketsResult>`);
  }
  const bucket = config.buckets.find((b) => b.name === bucketName);
  if (!bucket) return s3Error(res, 404, 'NoSuchBucket', 'The specified bucket does not exist');
  const regionHeader = { 'x-amz-bucket-region': bucket.region };
  if (req.method === 'HEAD' && !key) {
    const answer = () => {
      res.writeHead(signed || bucket.public ? 200 : 403, regionHeader);
      res.end();
    };
    return lookupRule && !signed ? regionLookup(req, bucket, answer) : answer();
  }
  const readOnly = req.method === 'GET' || req.method === 'HEAD';
  if (!signed && !(bucket.public && readOnly)) return s3Error(res, 403, 'AccessDenied', 'Access Denied');
  if (signed && config.enforceRegions && signingRegion !== bucket.region && !params.has('location')) {
    res.writeHead(301, { 'Content-Type': 'application/xml', ...regionHeader });
    return res.end(`<?xml version="1.0" encoding="UTF-8"?>\n<Error><Code>PermanentRedirect</Code><Message>The bucket you are attempting to access must be addressed using the specified endpoint.</Message><Region>${bucket.region}</Region></Error>`);
  }
  const switches = control();
  if ((switches.denied?.[bucketName] || []).includes(req.method)) return s3Error(res, 403, 'AccessDenied', 'Access Denied');
  const failing = (switches.failRequests || []).find((rule) => rule.method === req.method && rule.key === key
    && (rule.copy === undefined || rule.copy === Boolean(req.headers['x-amz-copy-source'])));
  if (failing) {
    if (failing.drop) return req.socket.destroy();
    return s3Error(res, 500, 'InternalError', 'We encountered an internal error. Please try again.');
  }
  if (params.has('location') && !key)
    return xml(res, 200, `<LocationConstraint>${bucket.region === 'us-east-1' ? '' : bucket.region}</LocationConstraint>`);
  // A plain GET of a bucket lists it too (what an anonymous probe of a public bucket sends).
  if (req.method === 'GET' && !key && (params.get('list-type') === '2' || [...params.keys()].length === 0)) {
    if ((switches.failListing || []).includes(bucketName)) return s3Error(res, 500, 'InternalError', 'We encountered an internal error. Please try again.');
    return listObjects(res, bucketName, params);
  }
  if (req.method === 'POST' && !key && params.has('delete')) {
    if (!req.headers['content-md5']) return s3Error(res, 400, 'InvalidRequest', 'Missing required header for this request: Content-MD5');
    const keys = [...body.toString().matchAll(/<Key>([\s\S]*?)<\/Key>/g)].map((m) => xmlUnescape(m[1]));
    const failing = switches.deleteErrors || [];
    let out = '';
    for (const k of keys) {
      if (failing.includes(k)) out += `<Error><Key>${xmlEscape(k)}</Key><Code>AccessDenied</Code><Message>Access Denied</Message></Error>`;
      else store.remove(bucketName, k);
    }
    return xml(res, 200, `<DeleteResult>${out}</DeleteResult>`);
  }
  if (!key) return s3Error(res, 400, 'InvalidRequest', 'Unsupported bucket request');
  if (req.method === 'POST' && params.has('uploads')) {
    const id = crypto.randomUUID();
    const dir = path.join(folder, 'uploads', id);
    fs.mkdirSync(dir, { recursive: true });
    uploads.set(id, { dir, parts: new Map(), bucket: bucketName, key });
    return xml(res, 200, `<InitiateMultipartUploadResult><Bucket>${bucketName}</Bucket><Key>${xmlEscape(key)}</Key><UploadId>${id}</UploadId></InitiateMultipartUploadResult>`);
  }
  if (req.method === 'PUT' && params.has('uploadId')) {
    const upload = uploads.get(params.get('uploadId'));
    if (!upload) return s3Error(res, 404, 'NoSuchUpload', 'The specified upload does not exist.');
    const number = Number(params.get('partNumber'));
    const file = path.join(upload.dir, String(number));
    fs.writeFileSync(file, body);
    const digest = md5(body);
    upload.parts.set(number, { file, digest });
    const answer = () => { res.writeHead(200, { ETag: '"' + digest + '"' }); res.end(); };
    return switches.slowParts ? setTimeout(answer, switches.slowParts) : answer();
  }
  if (req.method === 'POST' && params.has('uploadId')) {
    const upload = uploads.get(params.get('uploadId'));
    if (!upload) return s3Error(res, 404, 'NoSuchUpload', 'The specified upload does not exist.');
    const listed = [...body.toString().matchAll(/<PartNumber>(\d+)<\/PartNumber>\s*<ETag>([^<]*)<\/ETag>/g)].map((m) => [Number(m[1]), xmlUnescape(m[2])]);
    for (const [n, etag] of listed) {
      const part = upload.parts.get(n);
      if (!part || etag !== '"' + part.digest + '"') return s3Error(res, 400, 'InvalidPart', 'One or more of the specified parts could not be found.');
    }
    const etag = '"' + md5(Buffer.concat(listed.map(([n]) => Buffer.from(upload.parts.get(n).digest, 'hex')))) + '-' + listed.length + '"';
    store.write(bucketName, key, (file) => {
      fs.writeFileSync(file, '');
      for (const [n] of listed) fs.appendFileSync(file, fs.readFileSync(upload.parts.get(n).file));
    }, etag);
    fs.rmSync(upload.dir, { recursive: true, force: true });
    uploads.delete(params.get('uploadId'));
    return xml(res, 200, `<CompleteMultipartUploadResult><Bucket>${bucketName}</Bucket><Key>${xmlEscape(key)}</Key><ETag>${xmlEscape(etag)}</ETag></CompleteMultipartUploadResult>`);
  }
  if (req.method === 'DELETE' && params.has('uploadId')) {
    const upload = uploads.get(params.get('uploadId'));
    if (upload) fs.rmSync(upload.dir, { recursive: true, force: true });
    uploads.delete(params.get('uploadId'));
    res.writeHead(204);
    return res.end();
  }
  if (req.method === 'PUT' && req.headers['x-amz-copy-source']) {
    const source = decodeURIComponent(req.headers['x-amz-copy-source'].replace(/^\//, ''));
    const slash = source.indexOf('/');
    const [sourceBucket, sourceKey] = [source.slice(0, slash), source.slice(slash + 1)];
    if (!config.buckets.find((b) => b.name === sourceBucket)) return s3Error(res, 404, 'NoSuchBucket', 'The specified bucket does not exist');
    const from = store.stat(sourceBucket, sourceKey);
    if (!from) return s3Error(res, 404, 'NoSuchKey', 'The specified key does not exist.');
    const copied = store.write(bucketName, key, (file) => fs.copyFileSync(from.file, file), from.etag);
    return xml(res, 200, `<CopyObjectResult><LastModified>${new Date(copied.mtime).toISOString()}</LastModified><ETag>${xmlEscape(copied.etag)}</ETag></CopyObjectResult>`);
  }
  if (req.method === 'PUT') {
    const written = store.write(bucketName, key, (file) => fs.writeFileSync(file, body));
    res.writeHead(200, { ETag: written.etag });
    return res.end();
  }
  if (req.method === 'DELETE') {
    store.remove(bucketName, key);
    res.writeHead(204);
    return res.end();
  }
  const st = store.stat(bucketName, key);
  if (!st) return s3Error(res, 404, 'NoSuchKey', 'The specified key does not exist.');
  if (req.headers['if-match'] && req.headers['if-match'] !== st.etag) return s3Error(res, 412, 'PreconditionFailed', 'At least one of the pre-conditions you specified did not hold');
  if (req.method === 'HEAD') {
    res.writeHead(200, objectHeaders(st));
    return res.end();
  }
  const range = /^bytes=(\d+)-(\d*)$/.exec(req.headers['range'] || '');
  if (range) {
    const first = Number(range[1]);
    if (first >= st.size) return s3Error(res, 416, 'InvalidRange', 'The requested range is not satisfiable');
    const last = range[2] === '' ? st.size - 1 : Math.min(Number(range[2]), st.size - 1);
    res.writeHead(206, { ...objectHeaders(st), 'Content-Length': last - first + 1, 'Content-Range': `bytes ${first}-${last}/${st.size}` });
    if ((switches.shortBodies || []).includes(key)) {
      res.write(fs.readFileSync(st.file).subarray(first, first + Math.floor((last - first + 1) / 2)));
      return res.end();
    }
    return fs.createReadStream(st.file, { start: first, end: last, highWaterMark: 1 << 20 }).pipe(res);
  }
  res.writeHead(200, objectHeaders(st));
  if (st.size === 0) return res.end();
  if ((switches.shortBodies || []).includes(key)) {
    // Half the announced bytes, then the answer ends.
    res.write(fs.readFileSync(st.file).subarray(0, Math.floor(st.size / 2)));
    return res.end();
  }
  fs.createReadStream(st.file, { highWaterMark: 1 << 20 }).pipe(res);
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
// Runs the statements the engine sends.
// Athena's SQL as its result cells read: integers as integers, varchar by
// its UTF-8 bytes, dates as their "YYYY-MM-DD" text.
const athenaSql = {
  quote: '"',
  nanFirst: false,
  cell(type, text) {
    if (text === null || text === undefined) return null;
    if (['tinyint', 'smallint', 'int', 'integer', 'bigint'].includes(type)) return BigInt(text);
    if (type === 'double' || type === 'float' || type === 'real') return Number(text);
    if (type === 'boolean') return text === 'true';
    return text;
  },
  text(value) { return typeof value === 'boolean' ? (value ? 'true' : 'false') : String(value); },
  datePart(value, part) { return BigInt(value.split('-')[{ YEAR: 0, MONTH: 1, DAY: 2 }[part]]); },
};
// An execution parameter: the text of one literal.
function literal(text) {
  let m;
  if (/^-?\d+$/.test(text)) return BigInt(text);
  if (text === 'true' || text === 'false') return text === 'true';
  if ((m = /^DATE '(\d{4}-\d{2}-\d{2})'$/.exec(text))) return m[1];
  if ((m = /^'((?:[^']|'')*)'$/s.exec(text))) return m[1].replace(/''/g, "'");
  throw new Error(`INVALID_PARAMETER: ${text} is no literal`);
}
function run(sql, context, parameters) {
  if (/^SELECT /.test(sql)) {
    let key;
    try { key = selectTable(sql, athenaSql); } catch (error) { return { error: 'SYNTAX_ERROR: ' + error.message }; }
    const [catalog, database, name] = key.split('.');
    const table = tableOf(catalog, database, name);
    if (!table) return { error: `TABLE_NOT_FOUND: line 1:1: Table '${catalog}.${database}.${name}' does not exist` };
    const all = [...table.columns, ...(table.partitions || [])];
    try {
      const params = {};
      (parameters || []).forEach((text, k) => { params[String(k + 1)] = literal(text); });
      const result = runSelect(sql, { columns: all.map(([n, type]) => ({ name: n, type })), rows: table.rows }, params, athenaSql);
      const columns = result.columns.map((index, k) => (index >= 0 ? { Name: all[index][0], Type: all[index][1] }
        : { Name: `_col${k}`, Type: result.counts[k] ? 'bigint' : 'integer' }));
      return { slow: table.slow, columns, rows: [columns.map((c) => c.Name), ...result.rows] };
    } catch (error) {
      return { error: 'COLUMN_NOT_FOUND: ' + error.message };
    }
  }
  let m;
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
    if (request.ExecutionParameters)
      fs.appendFileSync(path.join(folder, 'parameters.log'), JSON.stringify(request.ExecutionParameters) + '\n');
    const result = run(request.QueryString, request.QueryExecutionContext || {}, request.ExecutionParameters);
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
      const anonymous = !req.headers['authorization'];
      if (refused && !anonymous) return s3Error(res, refused[0], refused[1] === 'InvalidClientTokenId' ? 'InvalidAccessKeyId' : refused[1], refused[2]);
      const signingRegion = (/Credential=[^/]+\/\d{8}\/([^/]+)\//.exec(req.headers['authorization'] || '') || [])[1];
      return handleS3(req, res, pathname, new URLSearchParams(rawQuery), body, !anonymous, signingRegion);
    } catch (error) {
      fs.appendFileSync(path.join(folder, 'requests.log'), `FAILED ${error.stack}\n`);
      res.writeHead(500);
      res.end(String(error));
    }
  });
});
server.listen(0, '127.0.0.1', () => fs.writeFileSync(path.join(folder, 'port'), String(server.address().port)));
process.on('SIGTERM', () => server.close(() => process.exit(0)));
