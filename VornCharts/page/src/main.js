// The chart page's entry: the page object, the bridge over QWebChannel, the
// Arrow fetch (XMLHttpRequest: Qt 6.4's fetch fails on custom schemes) and
// the pointer. Loaded by chart.html after qwebchannel.js.

import { setSink, post } from './bridge.js';
import { createChartPage } from './page.js';
import themes from 'vorn-chart-themes';

function requestBytes(url, done) {
  const request = new XMLHttpRequest();
  request.open('GET', url);
  request.responseType = 'arraybuffer';
  request.onload = () => (request.status === 200 || request.status === 0 ? done(request.response) : done(null, `HTTP ${request.status}`));
  request.onerror = () => done(null, 'the data could not be fetched');
  request.send();
}

const page = createChartPage(document, { themes, requestBytes });
Object.defineProperty(window, '__vornCharts', { value: Object.freeze(page.api), writable: false, configurable: false });

const host = document.getElementById('chart-host');
const local = (event) => { const r = host.getBoundingClientRect(); return [event.clientX - r.left, event.clientY - r.top]; };
host.addEventListener('mousemove', (e) => page.onPointer('move', ...local(e), e.shiftKey));
host.addEventListener('mousedown', (e) => { if (e.button === 0) page.onPointer('down', ...local(e), e.shiftKey); });
window.addEventListener('mouseup', (e) => { if (e.button === 0) page.onPointer('up', ...local(e), e.shiftKey); });
host.addEventListener('mouseleave', (e) => page.onPointer('leave', ...local(e), e.shiftKey));
host.addEventListener('dblclick', (e) => page.onPointer('dblclick', ...local(e), e.shiftKey));
window.addEventListener('resize', () => page.redraw());
// A new pixel ratio (a zoom for a sharp snapshot, another screen) draws the
// canvas layers again at it.
function watchPixelRatio() {
  const query = window.matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`);
  query.addEventListener('change', () => { page.redraw(); watchPixelRatio(); }, { once: true });
}
watchPixelRatio();
// Messages from other origins are never read.
window.addEventListener('message', (event) => { if (event.origin !== window.location.origin) event.stopImmediatePropagation(); });

if (window.qt && window.qt.webChannelTransport && typeof window.QWebChannel === 'function') {
  new window.QWebChannel(window.qt.webChannelTransport, (channel) => {
    const bridge = channel.objects.bridge;
    setSink((name, text) => bridge.post(name, text));
    post('bridgeReady', null);
  });
}
