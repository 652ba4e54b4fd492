// A scripted HTTP server on loopback for the clients' tests (Node's
// standard library only). Started as
//   node fake-http-server.mjs <status> [<status>...]
// it prints {"port":N} once listening, then one JSON line per request
// ({"method","path","headers","body"}, the body as UTF-8). The n-th request
// is answered with the n-th status (the last one repeats), a JSON body
// {"ok":true} for a 2xx; "200:<text>" answers 200 with <text> as the body;
// a 3xx points its Location at /redirected. "{{port}}" in a body becomes the
// server's own port (an answer that names a URL on this server). An answer
// "slow:<answer>" reads the request, then waits 30 s before answering (an
// upload that is still running).
import http from 'node:http';

const answers = process.argv.slice(2).length ? process.argv.slice(2) : ['200'];
let served = 0;

const server = http.createServer((request, response) => {
  const chunks = [];
  request.on('data', (chunk) => chunks.push(chunk));
  request.on('end', () => {
    const body = Buffer.concat(chunks).toString('utf8');
    process.stdout.write(JSON.stringify({method: request.method, path: request.url,
                                         headers: request.headers, body}) + '\n');
    let answer = answers[Math.min(served, answers.length - 1)];
    served += 1;
    const slow = answer.startsWith('slow:');
    if (slow)
      answer = answer.slice(5);
    const colon = answer.indexOf(':');
    const status = Number(colon < 0 ? answer : answer.slice(0, colon));
    const text = (colon < 0 ? (status < 300 ? '{"ok":true}' : '{"error":"scripted"}') : answer.slice(colon + 1))
      .replaceAll('{{port}}', String(server.address().port));
    const headers = {'Content-Type': 'application/json'};
    if (status >= 300 && status < 400)
      headers.Location = '/redirected';
    const reply = () => {
      response.writeHead(status, headers);
      response.end(text);
    };
    if (slow)
      setTimeout(reply, 30000);
    else
      reply();
  });
});

server.listen(0, '127.0.0.1', () => {
  process.stdout.write(JSON.stringify({port: server.address().port}) + '\n');
});
process.stdin.on('end', () => process.exit(0));
process.stdin.resume();
