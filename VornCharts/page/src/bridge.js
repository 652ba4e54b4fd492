// The page's side of the script bridge: one `post(name, json)` call on the
// QWebChannel object "bridge". Messages posted before the channel is up wait
// in order. Outside the web view (node tests) `setSink` replaces the channel.

const pending = [];
let sink = null;

export function post(name, body) {
  const text = JSON.stringify(body === undefined ? null : body);
  if (sink) sink(name, text);
  else pending.push([name, text]);
}

export function setSink(next) {
  sink = next;
  while (sink && pending.length) {
    const [name, text] = pending.shift();
    sink(name, text);
  }
}

export function log(message, level = 'info') {
  post('log', { level, message: String(message) });
}
