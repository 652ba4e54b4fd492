// A chart page that draws nothing: it records every call the chart view
// makes and answers as the test tells it (window.__fake), so the view's
// mounting rules are checked against a real web engine.
(function () {
  const fake = {
    calls: [],
    answers: {},          // function name → answer text
    arrow: 'report',      // 'report' (fetch and report), 'silent' (never report)
    bridge: null,
    post(name, body) { if (fake.bridge) fake.bridge.post(name, JSON.stringify(body === undefined ? null : body)); },
  };
  function record(name, args) {
    fake.calls.push({ name, args: Array.from(args) });
    return Object.prototype.hasOwnProperty.call(fake.answers, name) ? fake.answers[name] : 'ok';
  }
  const page = {
    mount(json, host) { const answer = record('mount', arguments); fake.post('renderCompleted'); return answer; },
    mountKeepingData(json) { const answer = record('mountKeepingData', arguments); fake.post('renderCompleted'); return answer; },
    loadArrowData(url, token, renames) {
      const answer = record('loadArrowData', arguments);
      if (answer !== 'ok' || fake.arrow === 'silent') return answer;
      const request = new XMLHttpRequest();
      request.open('GET', url);
      request.responseType = 'arraybuffer';
      request.onload = () => {
        fake.lastArrowBytes = request.response ? request.response.byteLength : -1;
        fake.post('arrowData', { token, ok: request.status === 200 || request.status === 0 });
      };
      request.onerror = () => fake.post('arrowData', { token, ok: false, error: 'fetch failed' });
      request.send();
      return answer;
    },
  };
  // A right-click's hit test answers what the test says, "null" else.
  page.selectAtPoint = function () { const answer = record('selectAtPoint', arguments); return answer === 'ok' ? 'null' : answer; };
  for (const name of ['update', 'addItem', 'setEditingMode', 'setNativeSelectionChrome', 'setPinGuides', 'selectItem', 'endInlineEdit',
    'highlightSelection', 'clearSelectionHighlight', 'clearInteraction', 'deselect', 'setChromeSuppressed', 'escapeSelection']) {
    page[name] = function () { record(name, arguments); };
  }
  window.__vornCharts = page;
  window.__fake = fake;
  new window.QWebChannel(window.qt.webChannelTransport, (channel) => {
    fake.bridge = channel.objects.bridge;
    fake.post('bridgeReady');
  });
}());
