// What the page draws for the chart's interactions, in jsdom: the hover
// rule at the pointer, the brushed band or rectangle while dragging and
// once committed, and the dimming outside a committed selection, each gone
// again on leave or clear.
import test from 'node:test';
import assert from 'node:assert/strict';
import { JSDOM } from 'jsdom';
import { setSink } from '../src/bridge.js';
import { createChartPage } from '../src/page.js';
import { tableFromArrays, tableToIPC } from 'apache-arrow';

const accent = { r: 1, g: 0, b: 0, a: 1 };
const margin = { top: 10, right: 10, bottom: 30, left: 40 };

function mounted(interactions) {
  const dom = new JSDOM('<!DOCTYPE html><div id="chart-host"></div>');
  const messages = [];
  setSink((name, text) => messages.push([name, JSON.parse(text)]));
  const page = createChartPage(dom.window.document, { themes: { default: { palette: {}, axis: {}, title: {} } }, requestBytes: () => {} });
  const points = { type: 'point', id: 'dots', zIndex: 0, visible: true, x: { type: 'field', field: 'a' }, y: { type: 'field', field: 'b' } };
  const data = { columns: [{ name: 'a', kind: 'numeric', values: [1, 2, 3, 4] }, { name: 'b', kind: 'numeric', values: [4, 1, 3, 2] }] };
  const spec = { version: 2, coordinateSystem: 'cartesian', margin, background: null, data, items: [points], interactions, animation: null };
  assert.equal(page.api.mount(JSON.stringify(spec)), 'ok');
  const doc = dom.window.document;
  const overlay = () => doc.querySelector('#chart-host > svg.interaction-overlay');
  const dots = () => [...doc.querySelectorAll('svg.layer path[data-row]')];
  const dimmedRows = () => dots().filter((d) => d.style.opacity !== '').map((d) => Number(d.getAttribute('data-row'))).sort();
  // The scene's points by row, in the page's pixels.
  const at = (row) => page.state.scene.points.find((p) => p.row === row);
  return { page, doc, messages, overlay, dots, dimmedRows, at, plot: page.state.scene.plot };
}

test('the hover rule follows the pointer along the orientation and leaves with it', () => {
  for (const [mode, across] of [['x', false], ['y', true]]) {
    const { page, overlay, plot } = mounted([{ type: 'pointHover', id: 'line', radiusPx: 9999, emitLeave: true, mode, showIndicator: true,
      indicatorStyle: 'rule', indicatorColor: accent, indicatorWidth: 1 }]);
    assert.equal(overlay(), null, `${mode}: nothing drawn before the pointer comes`);
    page.onPointer('move', 300, 200, false);
    const rules = overlay().querySelectorAll('line.interaction-hover');
    assert.equal(rules.length, 1, mode);
    const rule = rules[0];
    assert.equal(rule.getAttribute('stroke'), 'rgba(255, 0, 0, 1)');
    if (across) {
      assert.deepEqual(['x1', 'x2', 'y1', 'y2'].map((k) => Number(rule.getAttribute(k))), [plot.x, plot.x + plot.width, 200, 200]);
    } else {
      assert.deepEqual(['x1', 'x2', 'y1', 'y2'].map((k) => Number(rule.getAttribute(k))), [300, 300, plot.y, plot.y + plot.height]);
    }
    page.onPointer('move', 350, 210, false);
    assert.equal(overlay().querySelectorAll('line.interaction-hover').length, 1, `${mode}: redrawn, not added`);
    page.onPointer('move', 5, 5, false);
    assert.equal(overlay(), null, `${mode}: outside the plot there is no rule`);
    page.onPointer('move', 300, 200, false);
    page.onPointer('leave', 300, 200, false);
    assert.equal(overlay(), null, `${mode}: leaving removes it`);
  }
});

test('a brushed range shows while dragging and after commit, dims outside and goes when cleared', () => {
  const range = { type: 'range', id: 'range', orientation: 'x', dragThresholdPx: 3, suppressPeerChrome: true, dimOpacity: 0.3,
    edgeStroke: accent, edgeStrokeWidth: 2, selectionFill: null };
  const hover = { type: 'pointHover', id: 'line', radiusPx: 9999, mode: 'x', showIndicator: true, indicatorStyle: 'rule', indicatorColor: accent };
  const { page, overlay, dimmedRows, at, plot, messages } = mounted([hover, range]);
  const from = (at(0).x + at(1).x) / 2;
  const to = (at(2).x + at(3).x) / 2; // rows 1 and 2 inside
  page.onPointer('down', from, 100, false);
  page.onPointer('move', to, 120, false);
  const band = overlay().querySelector('rect.interaction-brush.dragging');
  assert.ok(band, 'the band while dragging');
  assert.deepEqual(['x', 'width', 'y', 'height'].map((k) => Number(band.getAttribute(k))), [from, to - from, plot.y, plot.height]);
  assert.equal(overlay().querySelectorAll('line.interaction-brush-edge').length, 2, 'its two edges');
  assert.equal(overlay().querySelector('line.interaction-brush-edge').getAttribute('stroke-width'), '2');
  assert.equal(overlay().querySelectorAll('.interaction-hover').length, 0, 'the range keeps the hover rule away while it is dragged');
  assert.deepEqual(dimmedRows(), [], 'nothing dims before the commit');

  page.onPointer('up', to, 120, false);
  assert.ok(overlay().querySelector('rect.interaction-brush.committed'), 'the band stays after the commit');
  assert.deepEqual(dimmedRows(), [0, 3], 'the marks outside dim');
  const outside = page.state.scene && [...overlay().ownerDocument.querySelectorAll('svg.layer path[data-row="0"]')][0];
  assert.equal(outside.style.opacity, '0.3');
  page.onPointer('move', to + 5, 120, false);
  assert.ok(overlay().querySelector('rect.interaction-brush.committed'), 'hovering keeps the committed band');
  assert.equal(overlay().querySelectorAll('.interaction-hover').length, 1);

  page.redraw();
  assert.ok(overlay().querySelector('rect.interaction-brush.committed'), 'a redraw keeps it');
  assert.deepEqual(dimmedRows(), [0, 3]);

  const events = () => messages.filter(([name]) => name === 'interactionEvent').map(([, e]) => e);
  const before = events().length;
  page.api.clearInteraction('range');
  assert.equal(overlay().querySelectorAll('.interaction-brush, .interaction-brush-edge').length, 0, 'cleared');
  assert.deepEqual(dimmedRows(), [], 'the marks are whole again');
  // The host asked (after a zoom, or from the range's menu): it hears the
  // range go, as when the user clears it, and its readout goes with it.
  assert.deepEqual(events().slice(before).map((e) => [e.interactionId, e.phase]), [['range', 'cleared']]);
  page.api.clearInteraction('range');
  assert.equal(events().length, before + 1, 'nothing more to clear, nothing said');
});

test('new rows take a committed selection away; a restyle keeps it', () => {
  const range = { type: 'range', id: 'range', orientation: 'x', dragThresholdPx: 3, dimOpacity: 0.3, edgeStroke: accent, edgeStrokeWidth: 2 };
  const { page, overlay, dimmedRows, at } = mounted([range]);
  const from = (at(0).x + at(1).x) / 2;
  const to = (at(2).x + at(3).x) / 2;
  page.onPointer('down', from, 100, false);
  page.onPointer('move', to, 120, false);
  page.onPointer('up', to, 120, false);
  assert.ok(overlay().querySelector('rect.interaction-brush.committed'));
  const restyled = JSON.parse(JSON.stringify(page.state.spec));
  delete restyled.data;
  assert.equal(page.api.mountKeepingData(JSON.stringify(restyled)), 'ok');
  assert.ok(overlay().querySelector('rect.interaction-brush.committed'), 'the same rows keep it');
  const other = JSON.parse(JSON.stringify(page.state.spec));
  other.data = { columns: [{ name: 'a', kind: 'numeric', values: [10, 20, 30, 40] }, { name: 'b', kind: 'numeric', values: [1, 2, 3, 4] }] };
  assert.equal(page.api.mount(JSON.stringify(other)), 'ok');
  assert.equal(overlay() ? overlay().querySelectorAll('.interaction-brush, .interaction-brush-edge').length : 0, 0, 'gone with the old rows');
  assert.deepEqual(dimmedRows(), []);
});

// A host shows a readout for each selection until it hears it is cleared:
// new rows say so for every selection they take away (a point's and a
// range's), the same rows restyled say nothing.
test('new rows tell the host that the selections made over the old ones are cleared', () => {
  const range = { type: 'range', id: 'range', orientation: 'x', dragThresholdPx: 3, dimOpacity: 0.3, edgeStroke: accent, edgeStrokeWidth: 2 };
  const select = { type: 'pointSelect', id: 'pick', radiusPx: 16, dimOpacity: 0.3 };
  for (const interaction of [range, select]) {
    const { page, messages, at } = mounted([interaction]);
    if (interaction === range) {
      page.onPointer('down', (at(0).x + at(1).x) / 2, 100, false);
      page.onPointer('move', (at(2).x + at(3).x) / 2, 120, false);
      page.onPointer('up', (at(2).x + at(3).x) / 2, 120, false);
    } else {
      page.onPointer('down', at(1).x, at(1).y, false);
      page.onPointer('up', at(1).x, at(1).y, false);
    }
    const events = () => messages.filter(([name]) => name === 'interactionEvent').map(([, e]) => e);
    assert.equal(events().at(-1).phase, 'commit', `${interaction.type}: committed`);
    const restyled = JSON.parse(JSON.stringify(page.state.spec));
    delete restyled.data;
    const before = events().length;
    assert.equal(page.api.mountKeepingData(JSON.stringify(restyled)), 'ok');
    assert.equal(events().length, before, `${interaction.type}: the same rows keep it quietly`);
    const other = JSON.parse(JSON.stringify(page.state.spec));
    other.data = { columns: [{ name: 'a', kind: 'numeric', values: [10, 20, 30, 40] }, { name: 'b', kind: 'numeric', values: [1, 2, 3, 4] }] };
    assert.equal(page.api.mount(JSON.stringify(other)), 'ok');
    const cleared = events().slice(before);
    assert.equal(cleared.length, 1, `${interaction.type}: one word about it`);
    assert.equal(cleared[0].phase, 'cleared');
    assert.equal(cleared[0].interactionId, interaction.id);
    assert.equal(cleared[0].type, interaction.type);
  }
});

// The tab's rows come as Arrow bytes before the chart that reads them: the
// selection over the old rows goes at the bytes, and the host hears it.
test('new Arrow rows clear the point selected over the old ones', () => {
  const dom = new JSDOM('<!DOCTYPE html><div id="chart-host"></div>');
  const messages = [];
  setSink((name, text) => messages.push([name, JSON.parse(text)]));
  let bytes = tableToIPC(tableFromArrays({ a: Float64Array.from([1, 2, 3, 4]), b: Float64Array.from([4, 1, 3, 2]) }), 'stream');
  const page = createChartPage(dom.window.document, { themes: { default: { palette: {}, axis: {}, title: {} } },
    requestBytes: (url, done) => done(bytes, null) });
  const points = { type: 'point', id: 'dots', zIndex: 0, visible: true, x: { type: 'field', field: 'a' }, y: { type: 'field', field: 'b' } };
  const spec = { version: 2, coordinateSystem: 'cartesian', margin, background: null, data: { columns: [] }, items: [points],
    interactions: [{ type: 'pointSelect', id: 'pick', radiusPx: 16, dimOpacity: 0.3 }], animation: null };
  assert.equal(page.api.loadArrowData('vorn-chart-data://data/t1', 't1', '{}'), 'ok');
  assert.equal(page.api.mount(JSON.stringify(spec)), 'ok');
  const hit = page.state.scene.points.find((p) => p.row === 1);
  page.onPointer('down', hit.x, hit.y, false);
  page.onPointer('up', hit.x, hit.y, false);
  const events = () => messages.filter(([name]) => name === 'interactionEvent').map(([, e]) => e);
  assert.equal(events().at(-1).phase, 'commit');
  bytes = tableToIPC(tableFromArrays({ a: Float64Array.from([5, 6]), b: Float64Array.from([1, 2]) }), 'stream');
  assert.equal(page.api.loadArrowData('vorn-chart-data://data/t2', 't2', '{}'), 'ok');
  assert.equal(page.api.mount(JSON.stringify(spec)), 'ok');
  assert.equal(events().at(-1).phase, 'cleared', 'the old selection is gone, and said to be');
  assert.equal(events().at(-1).interactionId, 'pick');
});

test('a dragged rectangle is outlined and a clicked point dims the others; a click on nothing clears', () => {
  const { page, overlay, dimmedRows, at, messages } = mounted([
    { type: 'rectSelect', id: 'box', dragThresholdPx: 3, dimOpacity: 0.5, edgeStroke: null, edgeStrokeWidth: 1 },
    { type: 'pointSelect', id: 'value', radiusPx: 16, dimOpacity: 0.3 }]);
  const p = at(2);
  page.onPointer('down', p.x - 10, p.y - 10, false);
  page.onPointer('move', p.x + 10, p.y + 10, false);
  page.onPointer('up', p.x + 10, p.y + 10, false);
  const outline = overlay().querySelector('rect.interaction-brush-edge.committed');
  assert.ok(outline, 'the rectangle is outlined');
  assert.deepEqual(['x', 'y', 'width', 'height'].map((k) => Number(outline.getAttribute(k))), [p.x - 10, p.y - 10, 20, 20]);
  assert.deepEqual(dimmedRows(), [0, 1, 3]);
  assert.equal(overlay().ownerDocument.querySelector('svg.layer path[data-row="0"]').style.opacity, '0.5', 'its own dim opacity');

  const q = at(1);
  page.onPointer('down', q.x, q.y, false);
  page.onPointer('up', q.x, q.y, false);
  assert.equal(overlay(), null, 'a click clears the rectangle');
  assert.deepEqual(dimmedRows(), [0, 2, 3], 'the clicked point stays whole');
  assert.ok(messages.some(([name, e]) => name === 'interactionEvent' && e.type === 'pointSelect' && e.phase === 'commit' && e.rowIndex === 1));

  page.onPointer('down', 2, 2, false);
  page.onPointer('up', 2, 2, false);
  assert.deepEqual(dimmedRows(), [], 'a click on nothing clears the point');

  page.onPointer('down', q.x, q.y, false);
  page.onPointer('up', q.x, q.y, false);
  page.api.clearInteraction('value');
  assert.deepEqual(dimmedRows(), [], 'clearing the interaction restores the marks');
});

// Bars are found by their shapes: a box drawn over the middle of two bars
// (below their tops) counts both; a range across categories gives its ends
// as the categories' places (0 for the first), never empty bounds.
test('a box over bars counts the bars it covers and a category range has ends', () => {
  const dom = new JSDOM('<!DOCTYPE html><div id="chart-host"></div>');
  const messages = [];
  setSink((name, text) => messages.push([name, JSON.parse(text)]));
  const page = createChartPage(dom.window.document, { themes: {}, requestBytes: () => {} });
  const bars = { type: 'bar', id: 'bars', zIndex: 0, visible: true, x: { type: 'field', field: 'region' }, y: { type: 'field', field: 'sales' }, y0: { type: 'value', value: 0 } };
  const data = { columns: [{ name: 'region', kind: 'categorical', values: ['north', 'south', 'east', 'west'] }, { name: 'sales', kind: 'numeric', values: [90, 80, 10, 85] }] };
  const rect = { type: 'rectSelect', id: 'box', dragThresholdPx: 3, dimOpacity: 0.3 };
  const range = { type: 'range', id: 'range', orientation: 'x', dragThresholdPx: 3, dimOpacity: 0.3 };
  for (const [interaction, type] of [[rect, 'rectSelect'], [range, 'range']]) {
    const spec = { version: 2, margin, data, items: [bars], interactions: [interaction] };
    assert.equal(page.api.mount(JSON.stringify(spec)), 'ok');
    const { x, y } = page.state.scene;
    const middle = (name) => x.scale(name) + x.scale.bandwidth() / 2;
    // From the middle of north to the middle of south, halfway up the bars.
    const low = y.scale(30); const high = y.scale(20);
    messages.length = 0;
    page.onPointer('down', middle('north'), high, false);
    page.onPointer('move', middle('south'), low, false);
    page.onPointer('up', middle('south'), low, false);
    const committed = messages.filter(([name, body]) => name === 'interactionEvent' && body.phase === 'commit').map(([, body]) => body);
    assert.equal(committed.length, 1, type);
    assert.equal(committed[0].type, type);
    assert.equal(committed[0].count, 2, `${type}: north and south, whose tops lie outside the box`);
    assert.deepEqual([committed[0].x0, committed[0].x1], [0, 1], `${type}: from the first category to the second`);
  }
});

// Over a bar, the pointer reads that bar wherever it stands on it (its
// point is the middle of its top, far above the pointer on a tall bar);
// beside the bars the nearest point within the radius still counts.
test('hovering a bar reads it wherever the pointer stands on it', () => {
  const dom = new JSDOM('<!DOCTYPE html><div id="chart-host"></div>');
  const messages = [];
  setSink((name, text) => messages.push([name, JSON.parse(text)]));
  const page = createChartPage(dom.window.document, { themes: {}, requestBytes: () => {} });
  const bars = { type: 'bar', id: 'bars', zIndex: 0, visible: true, x: { type: 'field', field: 'region' }, y: { type: 'field', field: 'sales' }, y0: { type: 'value', value: 0 } };
  const data = { columns: [{ name: 'region', kind: 'categorical', values: ['north', 'south'] }, { name: 'sales', kind: 'numeric', values: [90, 80] }] };
  const hover = { type: 'pointHover', id: 'value', radiusPx: 24, mode: 'x', showIndicator: true };
  assert.equal(page.api.mount(JSON.stringify({ version: 2, margin, data, items: [bars], interactions: [hover] })), 'ok');
  const { x, y } = page.state.scene;
  const south = x.scale('south') + x.scale.bandwidth() / 2;
  messages.length = 0;
  page.onPointer('move', south, y.scale(10), false);
  const read = messages.filter(([name, e]) => name === 'interactionEvent' && e.type === 'pointHover').map(([, e]) => e);
  assert.equal(read.length, 1);
  assert.equal(read[0].rowIndex, 1, 'the south bar, low on it');
  assert.equal(read[0].rowValues.find((v) => v.column === 'region').string, 'south');
});

// A chart mounted with an animation (Zoom to Fit) moves its value axis from
// where it stood to where it ends over the animation's time, eased; one
// mounted without shows its end at once.
test('an animated chart moves its axes from where they stood', async () => {
  const dom = new JSDOM('<!DOCTYPE html><div id="chart-host"></div>', { pretendToBeVisual: true });
  setSink(() => {});
  const page = createChartPage(dom.window.document, { themes: { default: { palette: {}, axis: {}, title: {} } }, requestBytes: () => {} });
  const points = { type: 'point', id: 'dots', zIndex: 1, visible: true, x: { type: 'field', field: 'a' }, y: { type: 'field', field: 'b' } };
  const yAxis = (domain) => ({ type: 'axis', id: 'y', zIndex: 0, visible: true, axisEdge: 'left', tickFormat: { type: 'automatic' }, domain });
  const data = { columns: [{ name: 'a', kind: 'numeric', values: [1, 2, 3, 4] }, { name: 'b', kind: 'numeric', values: [0, 10, 20, 100] }] };
  const chart = (domain, animation) => JSON.stringify({ version: 2, coordinateSystem: 'cartesian', margin, background: null, data,
    items: [yAxis(domain), points], interactions: [], animation });
  assert.equal(page.api.mount(chart({ type: 'fixed', min: 0, max: 20 }, null)), 'ok');
  assert.deepEqual(page.state.scene.y.scale.domain(), [0, 20], 'zoomed in');
  const fit = { durationMs: 400, easing: 'easeInOut' };
  assert.equal(page.api.mountKeepingData(chart({ type: 'nice' }, fit)), 'ok');
  assert.deepEqual(page.state.scene.y.scale.domain(), [0, 20], 'it starts where it stood');
  await new Promise((done) => { setTimeout(done, 200); });
  const [, middle] = page.state.scene.y.scale.domain();
  assert.ok(middle > 20 && middle < 100, `on its way: ${middle}`);
  await new Promise((done) => { setTimeout(done, 400); });
  assert.ok(page.state.scene.y.scale.domain()[1] >= 100, `at its end: ${page.state.scene.y.scale.domain()}`);
  assert.equal(page.api.mountKeepingData(chart({ type: 'fixed', min: 0, max: 20 }, null)), 'ok');
  assert.deepEqual(page.state.scene.y.scale.domain(), [0, 20], 'without an animation at once');
  dom.window.close();
});

