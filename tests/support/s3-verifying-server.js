'use strict';

// An S3 endpoint for the tests that checks every request's signature the way S3 does before s3rver
// (which stores the buckets and objects) sees it: s3rver itself lets any Signature Version 4 through
// once it knows the access key. Version 4 is recomputed with the AWS SDK's own signer
// (@smithy/signature-v4); Version 2 with the string to sign of S3's REST authentication guide, written
// here on its own. A request that fails is answered as S3 answers it (a status and an XML error), and
// only requests that pass reach s3rver.
//
// Arguments: --directory PATH [--secret KEY] [--key PEM --cert PEM] [--page-size N] [--bucket NAME]...
// The one account is s3rver's access key "S3RVER", with the secret given ("S3RVER" by default); s3rver
// is told to take whatever signature the front let through. It prints "listening on 127.0.0.1:PORT"
// once both servers accept connections.

const crypto = require('crypto');
const fs = require('fs');
const http = require('http');
const https = require('https');
const path = require('path');

const modules = path.join(__dirname, '..', 'node_modules');
const S3rver = require(path.join(modules, 's3rver'));
const { SignatureV4 } = require(path.join(modules, '@smithy', 'signature-v4'));
const { Hash } = require(path.join(modules, '@smithy', 'hash-node'));
const { escapeUri } = require(path.join(modules, '@smithy', 'util-uri-escape'));

// s3rver's one account.
const ACCESS_KEY = 'S3RVER';
// The region of every bucket here, as a bucket made in us-east-1.
const REGION = 'us-east-1';
const SERVICE = 's3';

// The sub-resources that Version 2 signs, by the guide's list.
const V2_SUBRESOURCES = new Set([
  'acl', 'delete', 'lifecycle', 'location', 'logging', 'notification', 'partNumber', 'policy',
  'requestPayment', 'torrent', 'uploadId', 'uploads', 'versionId', 'versioning', 'versions', 'website',
  'response-cache-control', 'response-content-disposition', 'response-content-encoding',
  'response-content-language', 'response-content-type', 'response-expires',
]);

class S3Refusal extends Error {
  constructor(status, code, message, details = {}) {
    super(message);
    this.status = status;
    this.code = code;
    this.details = details;
  }
}

const XML_ENTITIES = { '<': '&lt;', '>': '&gt;', '&': '&amp;' };

function xmlEscape(text) {
  return String(text).replace(/[<>&]/g, c => XML_ENTITIES[c]);
}

function errorXml(code, message, details) {
  const fields = Object.entries(details)
    .map(([name, value]) => `<${name}>${xmlEscape(value)}</${name}>`)
    .join('');
  return '<?xml version="1.0" encoding="UTF-8"?>\n' +
    `<Error><Code>${code}</Code><Message>${xmlEscape(message)}</Message>${fields}` +
    `<RequestId>${crypto.randomBytes(8).toString('hex').toUpperCase()}</RequestId></Error>`;
}

function options(argv) {
  const parsed = { buckets: [], pageSize: 0, secret: 'S3RVER' };
  for (let i = 0; i < argv.length; i += 2) {
    const value = argv[i + 1];
    switch (argv[i]) {
      case '--directory': parsed.directory = value; break;
      case '--secret': parsed.secret = value; break;
      case '--key': parsed.key = fs.readFileSync(value); break;
      case '--cert': parsed.cert = fs.readFileSync(value); break;
      case '--page-size': parsed.pageSize = Number(value); break;
      case '--bucket': parsed.buckets.push(value); break;
      default: throw new Error(`unknown argument ${argv[i]}`);
    }
  }
  if (!parsed.directory)
    throw new Error('--directory is needed');
  return parsed;
}

// Header values by lower-case name; a header sent more than once has its values joined by ",".
function headersOf(request) {
  const headers = {};
  for (let i = 0; i < request.rawHeaders.length; i += 2) {
    const name = request.rawHeaders[i].toLowerCase();
    const value = request.rawHeaders[i + 1];
    headers[name] = name in headers ? `${headers[name]},${value}` : value;
  }
  return headers;
}

function decodeComponent(text, plusIsSpace) {
  try {
    return decodeURIComponent(plusIsSpace ? text.replace(/\+/g, ' ') : text);
  } catch (error) {
    throw new S3Refusal(400, 'InvalidURI', "Couldn't parse the specified URI.");
  }
}

// The request target split into its path as sent and its query parameters, decoded as S3 decodes
// them: "+" is a space in the query but itself in the path. A name given more than once keeps all
// its values.
function targetOf(url) {
  const queryAt = url.indexOf('?');
  const rawPath = queryAt < 0 ? url : url.slice(0, queryAt);
  const query = {};
  if (queryAt >= 0) {
    for (const part of url.slice(queryAt + 1).split('&')) {
      if (!part)
        continue;
      const equals = part.indexOf('=');
      const name = decodeComponent(equals < 0 ? part : part.slice(0, equals), true);
      const value = equals < 0 ? '' : decodeComponent(part.slice(equals + 1), true);
      if (!(name in query))
        query[name] = value;
      else
        query[name] = [].concat(query[name], value);
    }
  }
  return { rawPath, path: rawPath.split('/').map(s => decodeComponent(s, false)), query };
}

function unknownKey(accessKey) {
  return new S3Refusal(403, 'InvalidAccessKeyId',
    'The AWS Access Key Id you provided does not exist in our records.', { AWSAccessKeyId: accessKey });
}

function malformed(why) {
  return new S3Refusal(400, 'AuthorizationHeaderMalformed', `The authorization header is malformed; ${why}`);
}

// The details say what was signed here, so that a test that fails shows where the two sides differ.
function mismatch(accessKey, provided, details) {
  return new S3Refusal(403, 'SignatureDoesNotMatch',
    'The request signature we calculated does not match the signature you provided. ' +
      'Check your key and signing method.',
    { AWSAccessKeyId: accessKey, SignatureProvided: provided, ...details });
}

// "20150830T123600Z" as a time.
function amzTime(text) {
  const match = /^(\d{4})(\d{2})(\d{2})T(\d{2})(\d{2})(\d{2})Z$/.exec(text || '');
  if (!match)
    return null;
  const [, y, mo, d, h, mi, s] = match.map(Number);
  return new Date(Date.UTC(y, mo - 1, d, h, mi, s));
}

async function checkVersion4(secret, request, headers, target, body) {
  const authorization = headers.authorization;
  const match =
    /^AWS4-HMAC-SHA256 Credential=([^,\s]+),\s*SignedHeaders=([^,\s]+),\s*Signature=([0-9a-f]{64})$/.exec(
      authorization);
  if (!match)
    throw malformed('the authorization header requires three components: Credential, SignedHeaders, ' +
      'and Signature.');
  const [, credential, signedList, provided] = match;
  const [accessKey, day, region, service, terminal, ...rest] = credential.split('/');
  if (rest.length || terminal !== 'aws4_request')
    throw malformed(`the Credential is mal-formed; expecting "<YOUR-AKID>/YYYYMMDD/REGION/SERVICE/aws4_request".`);
  if (accessKey !== ACCESS_KEY)
    throw unknownKey(accessKey);
  const signed = signedList.split(';');
  const time = amzTime(headers['x-amz-date']) ||
    (headers.date && !Number.isNaN(Date.parse(headers.date)) ? new Date(headers.date) : null);
  if (!time)
    throw new S3Refusal(403, 'AccessDenied', 'AWS authentication requires a valid Date or x-amz-date header');
  if (day !== time.toISOString().slice(0, 10).replace(/-/g, ''))
    throw malformed('Invalid credential date. Date is not the same as X-Amz-Date.');
  if (region !== REGION)
    throw malformed(`the region '${region}' is wrong; expecting '${REGION}'`);
  if (service !== SERVICE)
    throw malformed(`incorrect service '${service}'. This endpoint belongs to '${SERVICE}'.`);
  if (!signed.includes('host'))
    throw new S3Refusal(403, 'AccessDenied', 'Signature must include the host header.');
  const unsigned = Object.keys(headers).filter(name => name.startsWith('x-amz-') && !signed.includes(name));
  if (unsigned.length)
    throw new S3Refusal(403, 'AccessDenied', 'There were headers present in the request which were not signed',
      { HeadersNotSigned: unsigned.join(', ') });
  const payloadHash = headers['x-amz-content-sha256'];
  if (!payloadHash)
    throw new S3Refusal(400, 'InvalidRequest', 'Missing required header for this request: x-amz-content-sha256');
  if (/^[0-9a-f]{64}$/.test(payloadHash) &&
      crypto.createHash('sha256').update(body).digest('hex') !== payloadHash)
    throw new S3Refusal(400, 'XAmzContentSHA256Mismatch',
      "The provided 'x-amz-content-sha256' header does not match what was computed.");

  // S3 signs the path it decoded, encoded again segment by segment; the signer takes it as given.
  const toSign = {
    method: request.method,
    protocol: 'http:',
    hostname: headers.host,
    path: target.path.map(escapeUri).join('/'),
    query: target.query,
    headers: {},
    body,
  };
  for (const name of signed)
    toSign.headers[name] = headers[name];
  const signer = new SignatureV4({
    credentials: { accessKeyId: ACCESS_KEY, secretAccessKey: secret },
    region: REGION,
    service: SERVICE,
    sha256: Hash.bind(null, 'sha256'),
    uriEscapePath: false,
    applyChecksum: false,
  });
  const generated = ['x-amz-date'].filter(name => !signed.includes(name));
  const recomputed = await signer.sign(toSign, {
    signingDate: time,
    signableHeaders: new Set(signed),
    unsignableHeaders: new Set(generated),
  });
  const expected = /Signature=([0-9a-f]{64})/.exec(recomputed.headers.authorization)[1];
  const expectedList = /SignedHeaders=([^,\s]+)/.exec(recomputed.headers.authorization)[1];
  if (expected !== provided || expectedList !== signedList) {
    const canonicalHeaders = Object.fromEntries(
      signed.map(name => [name, String(recomputed.headers[name] ?? '').trim().replace(/\s+/g, ' ')]));
    throw mismatch(accessKey, provided,
      { CanonicalRequest: signer.createCanonicalRequest(recomputed, canonicalHeaders, payloadHash) });
  }
}

function checkVersion2(secret, request, headers, target) {
  const match = /^AWS ([^:\s]+):(\S+)$/.exec(headers.authorization);
  if (!match)
    throw new S3Refusal(400, 'InvalidArgument',
      'AWS authorization header is invalid.  Expected AwsAccessKeyId:signature');
  const [, accessKey, provided] = match;
  if (accessKey !== ACCESS_KEY)
    throw unknownKey(accessKey);
  if (!headers['x-amz-date'] && !headers.date)
    throw new S3Refusal(403, 'AccessDenied', 'AWS authentication requires a valid Date or x-amz-date header');

  // With x-amz-date the Date line stays empty; the time is then among the amz headers.
  const date = headers['x-amz-date'] ? '' : headers.date;
  const amzHeaders = Object.keys(headers)
    .filter(name => name.startsWith('x-amz-'))
    .sort()
    .map(name => `${name}:${headers[name].replace(/\s*\r?\n\s*/g, ' ').trim()}\n`)
    .join('');
  // The resource is the path exactly as sent, with the signed sub-resources, decoded, in name order.
  const subresources = Object.keys(target.query)
    .filter(name => V2_SUBRESOURCES.has(name))
    .sort()
    .flatMap(name => [].concat(target.query[name]).map(value => (value === '' ? name : `${name}=${value}`)));
  const resource = target.rawPath + (subresources.length ? `?${subresources.join('&')}` : '');
  const stringToSign = [request.method, headers['content-md5'] || '', headers['content-type'] || '', date]
    .join('\n') + '\n' + amzHeaders + resource;
  const expected = crypto.createHmac('sha1', secret).update(stringToSign, 'utf8').digest('base64');
  if (expected !== provided)
    throw mismatch(accessKey, provided, { StringToSign: stringToSign });
}

async function check(secret, request, headers, target, body) {
  const authorization = headers.authorization;
  if ('X-Amz-Signature' in target.query || 'Signature' in target.query)
    throw new S3Refusal(403, 'AccessDenied', 'Query-string authentication is not accepted here.');
  if (!authorization)
    throw new S3Refusal(403, 'AccessDenied', 'Access Denied');
  if (authorization.startsWith('AWS4-HMAC-SHA256 '))
    return checkVersion4(secret, request, headers, target, body);
  if (authorization.startsWith('AWS '))
    return checkVersion2(secret, request, headers, target);
  throw new S3Refusal(400, 'InvalidArgument', 'Unsupported Authorization Type');
}

// The bucket listing in pages, as S3 gives it when the request asks for max-buckets or continues
// with a continuation token (s3rver always answers every bucket at once). pageSize, when set, makes
// a page smaller than asked, and stands for an account whose bucket quota was raised past 10,000:
// Amazon S3 refuses such an account every listing that does not ask for pages. The token is opaque
// to the client and holds characters that must travel encoded in a query: "+", "/" and Base64
// padding.
function continuationToken(start, name) {
  return `p+${start}/${Buffer.from(name, 'utf8').toString('base64')}`;
}

function pageOfBuckets(xml, query, pageSize) {
  const maxBuckets = 'max-buckets' in query ? Number(query['max-buckets']) : 10000;
  if (!Number.isInteger(maxBuckets) || maxBuckets < 1 || maxBuckets > 10000)
    throw new S3Refusal(400, 'InvalidArgument', 'Argument max-buckets must be an integer between 1 and 10000.',
      { ArgumentName: 'max-buckets', ArgumentValue: query['max-buckets'] });
  const buckets = xml.match(/<Bucket>[\s\S]*?<\/Bucket>/g) || [];
  const names = buckets.map(b => /<Name>([\s\S]*?)<\/Name>/.exec(b)[1]);
  let start = 0;
  if ('continuation-token' in query) {
    const token = query['continuation-token'];
    const match = /^p\+(\d+)\//.exec(token);
    start = match ? Number(match[1]) : -1;
    if (start < 0 || start >= names.length || token !== continuationToken(start, names[start]))
      throw new S3Refusal(400, 'InvalidArgument', 'The continuation token provided is incorrect',
        { ArgumentName: 'continuation-token' });
  }
  const size = pageSize > 0 ? Math.min(pageSize, maxBuckets) : maxBuckets;
  const end = Math.min(start + size, names.length);
  const next = end < names.length ? `<ContinuationToken>${xmlEscape(continuationToken(end, names[end]))}` +
    '</ContinuationToken>' : '';
  return xml.replace(/<Buckets>[\s\S]*<\/Buckets>|<Buckets\/>/,
    `<Buckets>${buckets.slice(start, end).join('')}</Buckets>${next}`);
}

function forward(backendPort, request, headers, body, target, pageSize, response) {
  const listing = request.method === 'GET' && target.rawPath === '/';
  const paged = listing && ('max-buckets' in target.query || 'continuation-token' in target.query);
  if (listing && !paged && pageSize > 0) {
    refuse(response, new S3Refusal(400, 'InvalidRequest',
      'This account lists its buckets only in pages: give max-buckets or continuation-token.'));
    return;
  }
  const upstream = http.request({
    host: '127.0.0.1',
    port: backendPort,
    method: request.method,
    path: request.url,
    headers: request.headers,
  }, answer => {
    const chunks = [];
    answer.on('data', chunk => chunks.push(chunk));
    answer.on('end', () => {
      let content = Buffer.concat(chunks);
      if (paged && answer.statusCode === 200) {
        try {
          content = Buffer.from(pageOfBuckets(content.toString('utf8'), target.query, pageSize), 'utf8');
        } catch (error) {
          refuse(response, error);
          return;
        }
      }
      const out = { ...answer.headers };
      if (paged)
        out['content-length'] = content.length;
      response.writeHead(answer.statusCode, out);
      response.end(content);
    });
  });
  upstream.on('error', error => refuse(response, new S3Refusal(500, 'InternalError', error.message)));
  upstream.end(body);
}

function refuse(response, error) {
  const refusal = error instanceof S3Refusal ? error : new S3Refusal(500, 'InternalError', error.message);
  const body = Buffer.from(errorXml(refusal.code, refusal.message, refusal.details), 'utf8');
  response.writeHead(refusal.status, { 'Content-Type': 'application/xml', 'Content-Length': body.length });
  response.end(body);
}

async function main() {
  const settings = options(process.argv.slice(2));
  fs.mkdirSync(settings.directory, { recursive: true });
  const backend = new S3rver({
    address: '127.0.0.1',
    port: 0,
    silent: true,
    directory: settings.directory,
    vhostBuckets: false,
    allowMismatchedSignatures: true,
    configureBuckets: settings.buckets.map(name => ({ name, configs: [] })),
  });
  const { port: backendPort } = await backend.run();

  const handle = (request, response) => {
    const chunks = [];
    request.on('data', chunk => chunks.push(chunk));
    request.on('end', async () => {
      const body = Buffer.concat(chunks);
      const headers = headersOf(request);
      try {
        const target = targetOf(request.url);
        await check(settings.secret, request, headers, target, body);
        forward(backendPort, request, headers, body, target, settings.pageSize, response);
      } catch (error) {
        refuse(response, error);
      }
    });
  };
  const front = settings.key && settings.cert
    ? https.createServer({ key: settings.key, cert: settings.cert }, handle)
    : http.createServer(handle);
  front.listen(0, '127.0.0.1', () => {
    process.stdout.write(`listening on 127.0.0.1:${front.address().port}\n`);
  });
  const stop = () => front.close(() => backend.close().then(() => process.exit(0)));
  process.on('SIGTERM', stop);
  process.on('SIGINT', stop);
}

main().catch(error => {
  process.stdout.write(`cannot start: ${error.stack || error}\n`);
  process.exit(1);
});
