// The page in jsdom: mounting, data summaries, text that stays text, the
// queries' records and the assistant's edit language.
import test from 'node:test';
import assert from 'node:assert/strict';
import { JSDOM } from 'jsdom';
import { setSink } from '../src/bridge.js';
import { createChartPage } from '../src/page.js';
import { applyEdits } from '../src/assistant.js';

// `visual`: the page gets animation frames, so a draw ends a frame or two
// after it starts, as in the application.
function newPage({ visual = false } = {}) {
  const dom = new JSDOM('<!DOCTYPE html><div id="chart-host"></div>', { pretendToBeVisual: visual });
  const messages = [];
  setSink((name, text) => messages.push([name, JSON.parse(text)]));
  const page = createChartPage(dom.window.document, { themes: { default: { palette: {}, axis: {}, title: {} } }, requestBytes: () => {} });
  return { dom, page, messages };
}

const chart = (items, data) => JSON.stringify({ version: 2, coordinateSystem: 'cartesian', margin: { top: 10, right: 10, bottom: 30, left: 40 },
  background: null, data: data || { columns: [{ name: 'k', kind: 'categorical', values: ['a', 'b'] }, { name: 'v', kind: 'numeric', values: [1, 2] }] },
  items, interactions: [{ type: 'pointSelect', id: 'sel', radiusPx: 16, dimOpacity: 0.3, haptics: null }], animation: null });

test('a mounted chart reports its data and draws one layer per item', () => {
  const { dom, page, messages } = newPage();
  const bars = { type: 'bar', id: 'bars', zIndex: 0, visible: true, x: { type: 'field', field: 'k' }, y: { type: 'field', field: 'v' } };
  assert.equal(page.api.mount(chart([bars]), 'chart-host'), 'ok');
  const summary = messages.find(([name]) => name === 'dataSummary')[1];
  assert.equal(summary.rowCount, 2);
  assert.deepEqual(summary.columns[1].extent, [1, 2]);
  assert.equal(dom.window.document.querySelectorAll('svg.layer').length, 1);
  assert.equal(dom.window.document.querySelectorAll('path[data-row]').length, 2);
  assert.equal(page.api.mountKeepingData(chart([bars], { columns: [] })), 'ok');
  assert.equal(dom.window.document.querySelectorAll('path[data-row]').length, 2, 'the data stayed');
  assert.match(page.api.mount('[1]'), /^error:/);
  assert.match(page.api.mount('{'), /^error:/);
});

// A page handed back to the pool is cleared: the next view that takes it
// sees nothing of the last one's chart, rows or selection, and the page
// posts nothing while nobody listens.
test('clear leaves the page as a new one', () => {
  const { dom, page, messages } = newPage();
  const bars = { type: 'bar', id: 'bars', zIndex: 0, visible: true, x: { type: 'field', field: 'k' }, y: { type: 'field', field: 'v' } };
  assert.equal(page.api.mount(chart([bars]), 'chart-host'), 'ok');
  page.api.selectItem('bars');
  const host = dom.window.document.getElementById('chart-host');
  assert.ok(host.children.length > 0);
  const before = messages.length;
  assert.equal(page.api.clear(), 'ok');
  assert.equal(host.children.length, 0, 'nothing drawn');
  assert.equal(messages.length, before, 'nothing posted');
  assert.match(page.api.mountKeepingData(chart([bars], { columns: [] })), /^error:/, 'no rows kept for the next chart');
  page.api.redraw?.();
  assert.equal(host.children.length, 0, 'a redraw draws nothing');
});

// What the application keeps of each draw: the warnings reported since the
// draw before it ended.
function warningsOfEachDraw(messages) {
  const draws = [];
  let reported = [];
  for (const [name, body] of messages) {
    if (name === 'log' && body.level === 'warning') reported = body.warnings;
    if (name === 'renderCompleted') { draws.push(reported); reported = []; }
  }
  return draws;
}

test('each draw ends with its own warnings, also while another is being drawn', async () => {
  const { dom, page, messages } = newPage({ visual: true });
  const curve = { type: 'functionPlot', id: 'curve', zIndex: 0, visible: true, expression: 'this is not a formula ((', domain: [0, 10] };
  assert.equal(page.api.mount(chart([curve]), 'chart-host'), 'ok');
  assert.equal(page.api.redraw(), 'ok');
  // Both draws are in flight: their frames come one after the other.
  while (warningsOfEachDraw(messages).length < 2) await new Promise((resolve) => setTimeout(resolve, 10));
  page.api.update('not json');
  const draws = warningsOfEachDraw(messages);
  assert.equal(draws.length, 3);
  for (const warnings of draws) assert.deepEqual(warnings.map((w) => w.code), ['formulaRejected']);
  dom.window.close();
});

test('script in a text item stays text', () => {
  const { dom, page } = newPage();
  const evil = '<img src=x onerror="window.pwned=1"><script>window.pwned=1</script>';
  const text = { type: 'text', id: 'evil', zIndex: 0, visible: true, position: { type: 'absolute', x: 0, y: 0 }, text: evil, font: { size: 12 } };
  page.api.mount(chart([text]));
  const doc = dom.window.document;
  assert.equal(doc.querySelectorAll('script, img').length, 0);
  assert.ok(doc.querySelector('text').textContent.includes('<script>'));
  assert.equal(dom.window.pwned, undefined);
  const image = { type: 'image', id: 'i', zIndex: 0, visible: true, position: { type: 'absolute', x: 0, y: 0 }, assetId: '../../evil"x', naturalWidth: 10, naturalHeight: 10 };
  page.api.mount(chart([image]));
  assert.equal(doc.querySelector('image').getAttribute('href'), 'vorn-chart-asset://asset/..%2F..%2Fevil%22x');
});

test('queries answer the records of the application', () => {
  const { page } = newPage();
  const candidate = { columnName: 'c', kind: 'categorical', grain: 'oneValuePerMark', categoryCount: 30 };
  const answer = JSON.parse(page.api.encodingCapability(JSON.stringify({ markKind: 'bar', channel: 'color', candidate })));
  assert.deepEqual(answer, { type: 'encoding', plan: { channel: 'color', scale: 'ordinalColor', legendRecommended: true, caution: { type: 'highCardinality', recommendedMaximum: 20 } } });
  const all = JSON.parse(page.api.encodingCapabilities(JSON.stringify({ markKind: 'functionPlot', candidate })));
  assert.deepEqual(Object.keys(all), ['color', 'size', 'opacity', 'shape', 'label']);
  assert.equal(all.color.reason.type, 'markDoesNotBindData');
  const layout = JSON.parse(page.api.resolveShelves(JSON.stringify({ slots: [{ shelf: 'bottom', column: 'k', origin: 'user', kind: 'categorical' }, { shelf: 'left', column: 'v', origin: 'user', kind: 'numeric' }], biMode: true })));
  assert.deepEqual(layout.grouping, [{ column: 'k', origin: 'system' }]);
  assert.equal(layout.aggregates[0].func, 'sum');
  assert.match(page.api.resolveShelves('{"slots":[]}'), /^error:/);
  assert.match(page.api.classifyColumns('nope'), /^error:/);
});

test('the edit language is JSON lines checked per property', () => {
  const spec = JSON.parse(chart([{ type: 'text', id: 't', text: 'a' }]));
  const result = applyEdits(spec, '{"op":"set","itemId":"t","property":"text","value":"b"}\n{"op":"set","itemId":"t","property":"__proto__","value":{}}\n{"op":"set","itemId":"nope","property":"text","value":1}');
  assert.equal(result.chart.items[0].text, 'b');
  assert.deepEqual(result.warnings.map((w) => w.code), ['propertyNotEditable', 'unknownItem']);
  assert.equal(spec.items[0].text, 'a', 'the input is not changed');
  assert.throws(() => applyEdits(spec, 'alert(1)'), /not JSON/);
  assert.throws(() => applyEdits(spec, '{"op":"run"}'), /unknown op/);
});

test('a point click selects the nearest point and hit tests answer events', () => {
  const { page, messages } = newPage();
  const points = { type: 'point', id: 'p', zIndex: 0, visible: true, x: { type: 'field', field: 'v' }, y: { type: 'field', field: 'v' } };
  page.api.mount(chart([points]));
  const p = page.state.scene.points[0];
  const answer = JSON.parse(page.api.selectAtPoint(p.x + 1, p.y));
  assert.equal(answer.type, 'pointSelect');
  assert.equal(answer.rowIndex, p.row);
  assert.equal(page.api.selectAtPoint(-500, -500), 'null');
  assert.ok(messages.some(([name, body]) => name === 'interactionEvent' && body.rowIndex === p.row));
});
