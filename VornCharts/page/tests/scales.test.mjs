// The page's scales as the axes show them: a fixed linear domain, a band of
// categories, a time axis in UTC, a log axis, and where relative items stand.
import test from 'node:test';
import assert from 'node:assert/strict';
import { JSDOM } from 'jsdom';
import { render, placeItem, domainPosition } from '../src/render.js';
import { tableFromSpec } from '../src/data.js';

const axis = (id, edge, extra) => ({ type: 'axis', id, zIndex: 0, visible: true, axisEdge: edge, tickFormat: { type: 'automatic' }, ...extra });
const points = { type: 'point', id: 'p', zIndex: 1, visible: true, x: { type: 'field', field: 'x' }, y: { type: 'field', field: 'y' } };

function drawn(items, columns) {
  const dom = new JSDOM('<!DOCTYPE html><div id="chart-host"></div>');
  const host = dom.window.document.getElementById('chart-host');
  const spec = { margin: { top: 20, right: 20, bottom: 40, left: 60 }, items };
  const scene = render(host, spec, tableFromSpec({ columns }), { width: 600, height: 400 });
  const labels = (id) => [...host.querySelectorAll(`svg[data-item="${id}"] text`)].map((t) => t.textContent);
  return { scene, labels };
}

test('axes show the ticks of their scales', () => {
  const { scene, labels } = drawn([
    axis('x', 'bottom', { scaleType: 'band' }),
    axis('y', 'left', { scaleType: 'linear', domain: { type: 'fixed', min: 0, max: 100 }, tickCount: { type: 'fixed', count: 4 } }),
    points,
  ], [{ name: 'x', kind: 'categorical', values: ['North', 'South', 'North', null] }, { name: 'y', kind: 'numeric', values: [5, 50, 95, 10] }]);
  assert.deepEqual(labels('x'), ['North', 'South'], 'categories in order of appearance, nulls left out');
  assert.deepEqual(labels('y'), ['0', '20', '40', '60', '80', '100'], 'a fixed domain is not extended; a count is a hint');
  assert.equal(scene.y.scale(100), 20, 'the top of the plot area');
  assert.equal(scene.y.scale(0), 360, 'its bottom');
  assert.equal(scene.points.length, 3, 'a point without its category is not drawn');
});

test('listed tick values are the ticks', () => {
  const { labels } = drawn([
    axis('y', 'left', { scaleType: 'linear', domain: { type: 'fixed', min: 0, max: 10 }, tickCount: { type: 'values', values: [0, 2.5, 7, 12] } }),
    points,
  ], [{ name: 'x', kind: 'numeric', values: [1, 2] }, { name: 'y', kind: 'numeric', values: [1, 9] }]);
  assert.deepEqual(labels('y'), ['0', '2.5', '7'], 'a value outside the domain is left out');
});

test('time is UTC and a log axis counts in powers', () => {
  const day = 86400000;
  const { labels } = drawn([
    axis('x', 'bottom', { scaleType: 'time', tickCount: { type: 'fixed', count: 3 } }),
    axis('y', 'left', { scaleType: 'log' }),
    points,
  ], [{ name: 'x', kind: 'temporal', values: [Date.UTC(2024, 0, 1), Date.UTC(2024, 0, 1) + 2 * day] }, { name: 'y', kind: 'numeric', values: [1, 1000] }]);
  assert.ok(labels('x').some((l) => /Jan 0?2|02/.test(l)), labels('x').join(' | '));
  assert.ok(labels('y').includes('1,000') || labels('y').includes('1000') || labels('y').includes('1k') || labels('y').includes('1K'), labels('y').join(' | '));
});

// A time axis labels its ticks in one form: over months each reads its
// month and year, January as well; over whole years the year; over days the
// day; within a day the time.
test('a time axis labels every tick in the same form', () => {
  const day = 86400000;
  const months = [];
  for (let m = 0; m < 12; m += 1) months.push(Date.UTC(2024, m, 1));
  const labelsOver = (values) => drawn([axis('x', 'bottom', { scaleType: 'time' }), axis('y', 'left'), points],
    [{ name: 'x', kind: 'temporal', values }, { name: 'y', kind: 'numeric', values: values.map((_, i) => i) }]).labels('x');
  const monthly = labelsOver([Date.UTC(2023, 9, 1), ...months]);
  assert.ok(monthly.length >= 3, monthly.join(' | '));
  assert.ok(monthly.includes('Jan 2024'), `January is a month like the others: ${monthly.join(' | ')}`);
  for (const label of monthly) assert.match(label, /^[A-Z][a-z]{2} \d{4}$/, `month and year: ${monthly.join(' | ')}`);
  const yearly = labelsOver([Date.UTC(2010, 0, 1), Date.UTC(2024, 0, 1)]);
  for (const label of yearly) assert.match(label, /^\d{4}$/, yearly.join(' | '));
  const daily = labelsOver([Date.UTC(2024, 2, 3), Date.UTC(2024, 2, 3) + 9 * day]);
  for (const label of daily) assert.match(label, /^Mar \d{1,2}$/, daily.join(' | '));
  const hourly = labelsOver([Date.UTC(2024, 2, 3, 8), Date.UTC(2024, 2, 3, 17)]);
  for (const label of hourly) assert.match(label, /^\d{1,2}:\d{2} (AM|PM)$/, hourly.join(' | '));
});

test('a fixed log range above 0 is drawn in powers, values at or below 0 at its foot', () => {
  const { scene } = drawn([
    axis('y', 'left', { scaleType: 'log', domain: { type: 'fixed', min: 1, max: 1000 } }),
    points,
  ], [{ name: 'x', kind: 'numeric', values: [1, 2] }, { name: 'y', kind: 'numeric', values: [0, 100] }]);
  assert.ok(Math.abs(scene.y.scale(10) - (360 - 340 / 3)) < 1e-6, String(scene.y.scale(10)));
  assert.equal(scene.y.scale(0), 360, 'the foot of the range');
  assert.ok(scene.y.scale(10000) < 20, 'a value above the range is drawn above it, not on its edge');
  assert.ok(scene.y.scale(0.1) > 360, 'a value below the range but above 0 is drawn below it');
  const linear = drawn([
    axis('y', 'left', { scaleType: 'log', domain: { type: 'fixed', min: 0, max: 1000 } }),
    points,
  ], [{ name: 'x', kind: 'numeric', values: [1, 2] }, { name: 'y', kind: 'numeric', values: [0, 100] }]).scene;
  assert.equal(linear.y.scale(500), 190, 'a range from 0 has no log: drawn linear');
});

test('relative items stand on the plot area, absolute ones on the chart', () => {
  const plot = { x: 60, y: 20, width: 520, height: 340 };
  assert.deepEqual(placeItem({ type: 'relative', anchor: 'top', offsetX: 0, offsetY: -28 }, 100, 18, plot), { x: 270, y: -8, width: 100, height: 18 });
  assert.deepEqual(placeItem({ type: 'relative', anchor: 'bottomRight', offsetX: -8, offsetY: -8 }, 64, 32, plot), { x: 508, y: 320, width: 64, height: 32 });
  assert.deepEqual(placeItem({ type: 'absolute', x: 10, y: 12 }, 5, 5, plot), { x: 10, y: 12, width: 5, height: 5 });
});

test('a category axis shows its sort and its window', () => {
  const bars = { type: 'bar', id: 'b', zIndex: 1, visible: true, x: { type: 'field', field: 'region' }, y: { type: 'field', field: 'price' } };
  const columns = [
    { name: 'region', kind: 'categorical', values: ['West', 'east', 'North', 'West', 'South', 'Mid'] },
    { name: 'price', kind: 'numeric', values: [1, 5, 2, 6, 3, null] },
  ];
  const cases = [
    [undefined, undefined, ['West', 'east', 'North', 'South', 'Mid'], 'data order'],
    [{ by: 'category', order: 'asc' }, undefined, ['east', 'Mid', 'North', 'South', 'West'], 'names, ignoring case'],
    [{ by: 'category', order: 'desc' }, undefined, ['West', 'South', 'North', 'Mid', 'east'], 'names backwards'],
    [{ by: 'field', order: 'asc', field: 'price', aggregate: 'sum' }, undefined, ['North', 'South', 'east', 'West', 'Mid'], 'sums; no number last'],
    [{ by: 'field', order: 'desc', field: 'price', aggregate: 'sum' }, undefined, ['West', 'east', 'South', 'North', 'Mid'], 'sums high to low; no number still last'],
    [{ by: 'field', order: 'desc', field: 'price', aggregate: 'max' }, undefined, ['West', 'east', 'South', 'North', 'Mid'], 'maxima'],
    [{ by: 'field', order: 'asc', field: 'price', aggregate: 'mean' }, undefined, ['North', 'South', 'West', 'east', 'Mid'], 'means'],
    [undefined, { startIndex: 1, count: 2 }, ['east', 'North'], 'a window of two'],
    [{ by: 'category', order: 'asc' }, { startIndex: 3, count: 9 }, ['South', 'West'], 'a window past the end, after sorting'],
  ];
  for (const [sort, visibleWindow, expected, what] of cases) {
    const { labels } = drawn([axis('x', 'bottom', { scaleType: 'band', sort, visibleWindow }), axis('y', 'left', { scaleType: 'linear' }), bars], columns);
    assert.deepEqual(labels('x'), expected, what);
  }
});

test('a colour scale with its own domain keeps it; a legend bar fills the plot height', () => {
  const red = { r: 0.9, g: 0.25, b: 0.2, a: 1 }; const white = { r: 1, g: 1, b: 1, a: 1 }; const blue = { r: 0.2, g: 0.45, b: 0.9, a: 1 };
  assert.equal(domainPosition([-1, 0, 1], -1), 0);
  assert.equal(domainPosition([-1, 0, 1], 0), 0.5);
  assert.equal(domainPosition([-1, 0, 1], 0.5), 0.75);
  assert.equal(domainPosition([-1, 0, 1], 3), 1, 'beyond the domain: its end');
  const cells = { type: 'cell', id: 'c', zIndex: 1, visible: true, x: { type: 'field', field: 'a' }, y: { type: 'field', field: 'b' },
    fill: { type: 'field', field: 'r', scale: { kind: 'diverging', range: [red, white, blue], domain: [-1, 0, 1] } } };
  const bar = { type: 'rect', id: 'bar', zIndex: 2, visible: true, position: { type: 'relative', anchor: 'topRight', offsetX: 20, offsetY: 0 },
    size: { type: 'fillHeight', width: 16 }, style: { fill: { type: 'solid', color: blue }, cornerRadius: 3, opacity: 1 } };
  const dom = new JSDOM('<!DOCTYPE html><div id="chart-host"></div>');
  const host = dom.window.document.getElementById('chart-host');
  const spec = { margin: { top: 20, right: 80, bottom: 40, left: 60 },
    items: [axis('x', 'bottom', { scaleType: 'band' }), axis('y', 'left', { scaleType: 'band' }), cells, bar] };
  // Coefficients near 0 only: the data's extent would paint them red and blue.
  const scene = render(host, spec, tableFromSpec({ columns: [{ name: 'a', kind: 'categorical', values: ['p', 'q'] },
    { name: 'b', kind: 'categorical', values: ['p', 'p'] }, { name: 'r', kind: 'numeric', values: [0.01, -0.01] }] }), { width: 600, height: 400 });
  const fills = [...host.querySelectorAll('svg[data-item="c"] path, svg[data-item="c"] rect')].map((node) => node.getAttribute('fill'));
  assert.ok(fills.length >= 2, 'both cells are drawn');
  for (const fill of fills) {
    const channels = fill.match(/[\d.]+/g).slice(0, 3).map(Number);
    assert.ok(channels.every((v) => v > 240), `a coefficient near 0 is near white: ${fill}`);
  }
  assert.equal(scene.items.get('bar').box.height, 400 - 20 - 40, 'the bar is as tall as the plot');
  assert.equal(scene.items.get('bar').box.width, 16);
});

test('the plot gives way to the room the axes keep beside it', () => {
  const columns = [{ name: 'x', kind: 'numeric', values: [1, 2] }, { name: 'y', kind: 'numeric', values: [1, 2] }];
  const xAxis = axis('x', 'bottom', { scaleType: 'linear', inset: { top: 0, right: 96, bottom: 0, left: 0 } });
  const { scene } = drawn([
    xAxis,
    axis('y', 'left', { scaleType: 'linear', inset: { top: 28, right: 0, bottom: 0, left: 0 } }),
    axis('y2', 'left', { scaleType: 'linear', inset: { top: 10, right: 0, bottom: 0, left: 0 } }),
    points,
  ], columns);
  assert.deepEqual(scene.plot, { x: 60, y: 48, width: 600 - 60 - 116, height: 400 - 48 - 40 }, 'the largest inset on each side');
  // An axis on a side with room stands beyond it, the room kept clear of its
  // labels, and the margin grows as far as its labels reach past it.
  const { scene: right } = drawn([xAxis, axis('y2', 'right', { scaleType: 'linear' }), points], columns);
  const y2 = right.items.get('y2').box;
  assert.equal(y2.x, right.plot.x + right.plot.width + 96, 'the right axis beyond the room');
  assert.ok(y2.x <= 600, 'inside the chart');
  const { scene: plain } = drawn([axis('x', 'bottom', { scaleType: 'linear', inset: { top: 'a', right: -5 } }), points], columns);
  assert.deepEqual(plain.plot, { x: 60, y: 20, width: 520, height: 340 }, 'no usable inset leaves the margin');
});

test('a bar’s data labels turn by their rotation about their own point and keep their offsets', () => {
  const bars = { type: 'bar', id: 'b', zIndex: 1, visible: true, x: { type: 'field', field: 'region' }, y: { type: 'field', field: 'price' },
    label: { text: { type: 'field', field: 'price' }, placement: { anchor: 'top', inside: false, offsetX: 6, offsetY: 0 }, rotation: 270, opacity: 0.5 } };
  const dom = new JSDOM('<!DOCTYPE html><div id="chart-host"></div>');
  const host = dom.window.document.getElementById('chart-host');
  const spec = { margin: { top: 20, right: 20, bottom: 40, left: 60 }, items: [axis('x', 'bottom', { scaleType: 'band' }), axis('y', 'left', { scaleType: 'linear' }), bars] };
  render(host, spec, tableFromSpec({ columns: [{ name: 'region', kind: 'categorical', values: ['North', 'South'] }, { name: 'price', kind: 'numeric', values: [10, 20] }] }), { width: 600, height: 400 });
  const texts = [...host.querySelectorAll('svg[data-item="b"] text')];
  assert.equal(texts.length, 2, texts.map((t) => t.textContent).join(' | '));
  for (const t of texts) {
    assert.equal(t.getAttribute('transform'), `rotate(270 ${t.getAttribute('x')} ${t.getAttribute('y')})`);
    assert.equal(t.getAttribute('opacity'), '0.5');
  }
});
