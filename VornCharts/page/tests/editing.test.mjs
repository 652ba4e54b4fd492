// Editing gestures on the page, in jsdom: each drag posts its editing event
// with committed false on every step and true on release, exactly in the
// records the application decodes; moved items and labels follow the
// pointer on the page before any preview comes back.
import test from 'node:test';
import assert from 'node:assert/strict';
import { JSDOM } from 'jsdom';
import { setSink } from '../src/bridge.js';
import { createChartPage } from '../src/page.js';

const bars = { type: 'bar', id: 'bars', zIndex: 0, visible: true, x: { type: 'field', field: 'k' }, y: { type: 'field', field: 'v' },
  label: { text: { type: 'field', field: 'v' }, placement: { anchor: 'top', inside: false, offsetX: 0, offsetY: 0 } } };
const axis = { type: 'axis', id: 'left', zIndex: 1, visible: true, axisEdge: 'left', label: 'Sales', style: { titleOffsetX: 2, titleOffsetY: 0 } };
const rect = { type: 'rect', id: 'box', zIndex: 50, visible: true, position: { type: 'absolute', x: 300, y: 100 }, size: { type: 'fixed', width: 120, height: 80 },
  style: { cornerRadius: { topLeft: 4, topRight: 4, bottomRight: 4, bottomLeft: 4 } } };
const note = { type: 'text', id: 'note', zIndex: 51, visible: true, position: { type: 'relative', anchor: 'topLeft', offsetX: 20, offsetY: 30 }, text: 'Hi', font: { size: 20 } };
const legend = { type: 'legend', id: 'key', zIndex: 52, visible: true, position: { type: 'relative', anchor: 'topRight', offsetX: -16, offsetY: 16 },
  source: { markId: 'bars' }, style: { symbolSize: 12 } };
const range = { type: 'annotation', id: 'band', zIndex: 90, visible: true, kind: 'range', axis: 'y', start: 1, end: 3, label: 'Target' };

function mounted(items) {
  const dom = new JSDOM('<!DOCTYPE html><div id="chart-host"></div>');
  const messages = [];
  setSink((name, text) => messages.push([name, JSON.parse(text)]));
  const page = createChartPage(dom.window.document, { themes: {}, requestBytes: () => {} });
  const spec = { version: 2, coordinateSystem: 'cartesian', margin: { top: 10, right: 10, bottom: 30, left: 60 }, background: null,
    data: { columns: [{ name: 'k', kind: 'categorical', values: ['a', 'b'] }, { name: 'v', kind: 'numeric', values: [2, 4] }] },
    items, interactions: [], animation: null };
  assert.equal(page.api.mount(JSON.stringify(spec)), 'ok');
  page.api.setEditingMode(true);
  const events = (type) => messages.filter(([name, e]) => name === 'editingEvent' && e.type === type).map(([, e]) => e);
  // Press, three steps to `to`, release there.
  const drag = (from, to) => {
    page.onPointer('down', from.x, from.y);
    for (const t of [1 / 3, 2 / 3, 1]) page.onPointer('move', from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t);
    page.onPointer('up', to.x, to.y);
  };
  return { page, doc: dom.window.document, events, drag, messages };
}

const entry = (page, id) => page.state.scene.items.get(id);

test('every gesture posts previews then one committed record', () => {
  const { page } = mounted([bars, axis, rect, legend, range]);
  const plot = page.state.scene.plot;
  const y = page.state.scene.y.scale;
  const cases = [
    { name: 'corner radius', select: 'box', from: () => ({ x: 300 + 18, y: 100 + 18 }), by: { x: 10, y: 12 }, type: 'cornerRadiusChanged',
      expect: { itemId: 'box', topLeft: 14, topRight: 14, bottomRight: 14, bottomLeft: 14 } },
    { name: 'legend symbol', select: 'key', from: () => { const s = entry(page, 'key').symbolBox; return { x: s.x + s.width, y: s.y + s.height }; }, by: { x: 9, y: 3 },
      type: 'legendMetricChanged', expect: { itemId: 'key', symbolSize: 21 } },
    { name: 'annotation line', select: 'band', from: () => ({ x: plot.x + 50, y: y(3) }), to: () => ({ x: plot.x + 50, y: y(3.5) }), type: 'annotationLineChanged',
      expect: { annotationId: 'band', lineKey: 'end', value: 3.5 } },
    { name: 'annotation label', select: 'band', from: () => { const b = entry(page, 'band').labelBox; return { x: b.x + 2, y: b.y + 4 }; }, by: { x: 15, y: -5 },
      type: 'annotationLabelMoved', expect: { labelId: 'band::label', offsetX: 15, offsetY: -5 } },
    { name: 'axis title', select: 'left', from: () => { const b = entry(page, 'left').labelBox; return { x: b.x + b.width / 2, y: b.y + b.height / 2 }; }, by: { x: -8, y: 20 },
      type: 'axisLabelMoved', expect: { axisId: 'left', offsetX: -6, offsetY: 20 } },
    { name: 'data labels', select: 'bars', from: () => { const n = page.state.scene.markLabels[0].node; return { x: Number(n.getAttribute('x')), y: Number(n.getAttribute('y')) - 4 }; },
      by: { x: 0, y: -9 }, type: 'markLabelPlacementChanged', expect: { itemId: 'bars', anchor: 'top', inside: false, offsetX: 0, offsetY: -9 } },
  ];
  for (const c of cases) {
    const { page: p, events, drag } = mounted([bars, axis, rect, legend, range]);
    p.api.selectItem(c.select);
    const from = c.from.call(null);
    const to = c.to ? c.to() : { x: from.x + c.by.x, y: from.y + c.by.y };
    drag(from, to);
    const posted = events(c.type);
    assert.deepEqual(posted.map((e) => e.committed), [false, false, false, true], `${c.name}: previews, then the commit`);
    const last = posted.at(-1);
    for (const [key, value] of Object.entries(c.expect)) {
      if (typeof value === 'number') assert.ok(Math.abs(last[key] - value) < 1e-6, `${c.name}: ${key} ${last[key]} ≈ ${value}`);
      else assert.equal(last[key], value, `${c.name}: ${key}`);
    }
  }
});

// A bar or cell mark's corner handle sits on its largest shape, inset by
// the radius it has; a drag posts the radius the pointer makes there for
// the mark itself, as a rectangle's handle does.
const cells = { type: 'cell', id: 'cells', zIndex: 0, visible: true, x: { type: 'field', field: 'k' }, y: { type: 'field', field: 'k' },
  cornerRadius: { topLeft: 3, topRight: 3, bottomRight: 3, bottomLeft: 3 } };
const markCornerCases = [
  { name: 'bar without a radius', item: bars, by: { x: 9, y: 12 }, radius: 9 },
  { name: 'rounded bar', item: { ...bars, cornerRadius: { topLeft: 4, topRight: 4, bottomRight: 4, bottomLeft: 4 } }, by: { x: 9, y: 6 }, radius: 10 },
  { name: 'cell', item: cells, by: { x: 9, y: 9 }, radius: 12 },
  { name: 'dragged outwards stops at 0', item: bars, by: { x: -20, y: -20 }, radius: 0 },
];
for (const c of markCornerCases) {
  test(`mark corner handle: ${c.name}`, () => {
    const { page, doc, events, drag } = mounted([c.item]);
    page.api.selectItem(c.item.id);
    const handles = doc.querySelectorAll('.editing-handle.cornerRadius');
    assert.equal(handles.length, 1, 'one handle for the mark');
    const shape = entry(page, c.item.id).cornerBox;
    const from = { x: Number(handles[0].getAttribute('cx')), y: Number(handles[0].getAttribute('cy')) };
    const r0 = Number(c.item.cornerRadius?.topLeft) || 0;
    assert.ok(Math.abs(from.x - (shape.x + r0 + 6)) < 1e-6 && Math.abs(from.y - (shape.y + r0 + 6)) < 1e-6, 'inset by its radius');
    drag(from, { x: from.x + c.by.x, y: from.y + c.by.y });
    const posted = events('cornerRadiusChanged');
    assert.deepEqual(posted.map((e) => e.committed), [false, false, false, true]);
    const last = posted.at(-1);
    assert.equal(last.itemId, c.item.id);
    for (const key of ['topLeft', 'topRight', 'bottomRight', 'bottomLeft']) assert.ok(Math.abs(last[key] - c.radius) < 1e-6, `${key} ${last[key]} ≈ ${c.radius}`);
    assert.equal(events('itemMoved').length, 0, 'the handle is no move');
  });
}

test('a bar too small for its handle shows none', () => {
  const { page, doc } = mounted([bars]);
  const spec = JSON.parse(JSON.stringify(page.state.spec));
  spec.data.columns[0].values = Array.from({ length: 2 }, (_, i) => `k${i}`);
  spec.data.columns[1].values = [0.01, 0.02];
  assert.equal(page.api.mount(JSON.stringify(spec)), 'ok');
  page.api.setEditingMode(true);
  page.api.selectItem('bars');
  assert.equal(doc.querySelectorAll('.editing-handle.cornerRadius').length, 1, 'a tall enough bar has one');
  spec.items[0].y = { type: 'value', value: 0 };
  assert.equal(page.api.mount(JSON.stringify(spec)), 'ok');
  page.api.setEditingMode(true);
  page.api.selectItem('bars');
  assert.equal(doc.querySelectorAll('.editing-handle.cornerRadius').length, 0, 'a flat bar has none');
});

test('an axis dragged along itself slides its range; the value under the press stays under it', () => {
  const { page, events, drag } = mounted([bars, axis]);
  page.api.selectItem('left');
  const [min, max] = entry(page, 'left').domain;
  const y = page.state.scene.y.scale;
  const box = entry(page, 'left').box;
  const x = box.x + 40;
  drag({ x, y: y(2) }, { x, y: y(3) });
  const [last] = events('axisDomainChanged').filter((e) => e.committed);
  assert.ok(Math.abs(last.min - (min - 1)) < 1e-6 && Math.abs(last.max - (max - 1)) < 1e-6, `${last.min}…${last.max}`);
  assert.ok(last.min < last.max);
});

test('a moved item follows the pointer on the page, relative or placed in chart coordinates', () => {
  for (const { item, expect } of [
    { item: note, expect: { anchor: 'topLeft', offsetX: 20 + 30, offsetY: 30 + 20 } },
    // Placed in the chart's coordinates: its new place against the plot's top-left corner.
    { item: rect, expect: { anchor: 'topLeft', offsetX: 300 + 30 - 60, offsetY: 100 + 20 - 10 } },
    // An id is a project's text: quotes, brackets and a line break included.
    { item: { ...note, id: 'note "a"]\n[b' }, expect: { anchor: 'topLeft', offsetX: 20 + 30, offsetY: 30 + 20 } },
  ]) {
    const { page, doc, events } = mounted([bars, item]);
    const box = entry(page, item.id).box;
    const from = { x: box.x + box.width / 2, y: box.y + box.height / 2 };
    page.onPointer('down', from.x, from.y);
    page.onPointer('move', from.x + 30, from.y + 20);
    const group = [...doc.querySelectorAll('svg.layer > g[data-item]')].find((node) => node.getAttribute('data-item') === item.id);
    assert.equal(group.getAttribute('transform'), 'translate(30,20)', `${item.id} is drawn where the pointer took it`);
    page.onPointer('up', from.x + 30, from.y + 20);
    const moved = events('itemMoved');
    assert.deepEqual(moved.map((e) => e.committed), [false, true]);
    assert.deepEqual({ ...moved[1], committed: undefined, type: undefined, itemId: undefined }, { ...expect, committed: undefined, type: undefined, itemId: undefined });
  }
});

test('a mark, an axis or an annotation body dragged is selected, never moved', () => {
  for (const { id, at } of [
    { id: 'bars', at: (page) => { const b = page.state.scene.plot; return { x: b.x + 3, y: b.y + b.height - 3 }; } },
    { id: 'left', at: (page) => { const b = entry(page, 'left').box; return { x: b.x + 2, y: b.y + b.height / 2 }; } },
    { id: 'band', at: (page) => { const y = page.state.scene.y.scale; return { x: page.state.scene.plot.x + 80, y: y(2) }; } },
  ]) {
    const { page, events, drag } = mounted([bars, axis, range]);
    const from = at(page);
    drag(from, { x: from.x + 40, y: from.y + 25 });
    assert.equal(page.state.selectedId, id, `${id} is selected by the press`);
    assert.deepEqual(events('itemMoved'), [], `${id} posts no move`);
    assert.deepEqual(events('selectionBoundsChanged'), [], `${id} shows no moving outline`);
    const selected = events('selectionChanged').at(-1);
    assert.equal(selected.capabilities.movable, false, `${id} says it cannot move`);
  }
});

test('a preview drawn during a move leaves the item under the pointer, not twice as far', () => {
  const { page, doc } = mounted([bars, note]);
  const box = entry(page, 'note').box;
  page.onPointer('down', box.x + 5, box.y + 5);
  page.onPointer('move', box.x + 45, box.y + 5);
  // The application's preview of the move arrives: the item is drawn 40 further.
  page.api.update(JSON.stringify([{ itemId: 'note', property: 'item', value: { ...note, position: { ...note.position, offsetX: 60 } } }]));
  assert.equal(doc.querySelector('svg.layer > g[data-item="note"]').getAttribute('transform'), 'translate(0,0)');
  page.onPointer('move', box.x + 55, box.y + 5);
  assert.equal(doc.querySelector('svg.layer > g[data-item="note"]').getAttribute('transform'), 'translate(10,0)');
});

test('a line of an annotation is taken without selecting it first, and selects it', () => {
  const { page, events, drag } = mounted([bars, range]);
  const y = page.state.scene.y.scale;
  const x = page.state.scene.plot.x + 80;
  drag({ x, y: y(1) }, { x, y: y(0.5) });
  const posted = events('annotationLineChanged');
  assert.deepEqual(posted.map((e) => [e.lineKey, e.committed]), [['start', false], ['start', false], ['start', false], ['start', true]]);
  assert.ok(Math.abs(posted.at(-1).value - 0.5) < 1e-6);
  assert.equal(page.state.selectedId, 'band');
});

test('a dragged label follows the pointer; a press let go in place posts nothing', () => {
  const { page, events } = mounted([bars, range]);
  page.api.selectItem('band');
  const b = entry(page, 'band').labelBox;
  page.onPointer('down', b.x + 2, b.y + 4);
  page.onPointer('move', b.x + 22, b.y + 4);
  assert.equal(entry(page, 'band').labelNode.getAttribute('transform'), 'translate(20,0)');
  page.onPointer('up', b.x + 22, b.y + 4);
  page.onPointer('down', b.x + 2, b.y + 4);
  page.onPointer('up', b.x + 2, b.y + 4);
  assert.equal(events('annotationLabelMoved').length, 2);
});

test('the selected item shows its handles while editing, none after', () => {
  const { page, doc } = mounted([bars, rect, legend]);
  page.api.selectItem('box');
  assert.equal(doc.querySelectorAll('.editing-handle.cornerRadius').length, 1);
  page.api.selectItem('key');
  assert.equal(doc.querySelectorAll('.editing-handle.legendSymbol').length, 1);
  assert.equal(doc.querySelectorAll('.editing-handle.cornerRadius').length, 0);
  page.api.setEditingMode(false);
  assert.equal(doc.querySelectorAll('.editing-handle').length, 0);
});

test('every update is answered with a draw, also one the page cannot apply', () => {
  const { page, messages } = mounted([bars, note]);
  const draws = () => messages.filter(([name]) => name === 'renderCompleted').length;
  for (const text of [
    JSON.stringify([{ itemId: 'note', property: 'item', value: { ...note, text: 'Moved' } }]),
    JSON.stringify([{ itemId: 'nobody', property: 'item', value: { ...note, id: 'nobody' } }]),
    'not json',
  ]) {
    const before = draws();
    page.api.update(text);
    assert.equal(draws(), before + 1, text);
  }
});

// A legend of a continuous colour has a bar with two handles: its length at
// the far end, its thickness at the middle of the side across from the bar's
// corner. A drag posts the size the pointer makes, never under the least
// the application keeps (20 long, 4 thick).
const shaded = { type: 'point', id: 'dots', zIndex: 0, visible: true, x: { type: 'field', field: 'k' }, y: { type: 'field', field: 'v' },
  fill: { type: 'field', field: 'v', scale: { range: [{ r: 1, g: 0, b: 0, a: 1 }, { r: 0, g: 0, b: 1, a: 1 }] } } };
const scale = (orientation, style = {}) => ({ ...legend, source: { markId: 'dots' }, orientation, style });
const gradientDragCases = [
  { name: 'horizontal length', legend: scale('horizontal'), handle: 'legendGradientLength', by: { x: 30, y: 7 }, key: 'gradientLength', values: [130, 140, 150] },
  { name: 'horizontal length, below the least', legend: scale('horizontal'), handle: 'legendGradientLength', by: { x: -150, y: 0 }, key: 'gradientLength', values: [70, 20, 20] },
  { name: 'horizontal thickness', legend: scale('horizontal', { gradientThickness: 10 }), handle: 'legendGradientThickness', by: { x: 40, y: 9 }, key: 'gradientThickness', values: [13, 16, 19] },
  { name: 'horizontal thickness, below the least', legend: scale('horizontal'), handle: 'legendGradientThickness', by: { x: 0, y: -12 }, key: 'gradientThickness', values: [8, 4, 4] },
  { name: 'vertical length', legend: scale('vertical', { gradientLength: 60 }), handle: 'legendGradientLength', by: { x: 25, y: 30 }, key: 'gradientLength', values: [70, 80, 90] },
  { name: 'vertical length, below the least', legend: scale('vertical', { gradientLength: 60 }), handle: 'legendGradientLength', by: { x: 0, y: -60 }, key: 'gradientLength', values: [40, 20, 20] },
  { name: 'vertical thickness, below the least', legend: scale(undefined), handle: 'legendGradientThickness', by: { x: -30, y: 5 }, key: 'gradientThickness', values: [4, 4, 4] },
];
for (const c of gradientDragCases) {
  test(`gradient bar handle: ${c.name}`, () => {
    const { page, doc, events, drag } = mounted([shaded, c.legend]);
    page.api.selectItem('key');
    assert.equal(doc.querySelectorAll('.editing-handle.legendSymbol').length, 0, 'a bar has no swatches');
    const handles = doc.querySelectorAll(`.editing-handle.${c.handle}`);
    assert.equal(handles.length, 1);
    const from = { x: Number(handles[0].getAttribute('cx')), y: Number(handles[0].getAttribute('cy')) };
    const bar = entry(page, 'key').gradientBox;
    const horizontal = c.legend.orientation === 'horizontal';
    const length = c.handle === 'legendGradientLength';
    const expected = length === horizontal ? { x: bar.x + bar.width, y: bar.y + bar.height / 2 } : { x: bar.x + bar.width / 2, y: bar.y + bar.height };
    assert.deepEqual(from, expected, 'on the bar’s far end or outer side');
    drag(from, { x: from.x + c.by.x, y: from.y + c.by.y });
    const posted = events('legendMetricChanged');
    assert.deepEqual(posted.map((e) => [e.itemId, e.committed]), [['key', false], ['key', false], ['key', false], ['key', true]]);
    const other = length ? 'gradientThickness' : 'gradientLength';
    for (const [i, value] of [...c.values, c.values.at(-1)].entries()) {
      assert.ok(Math.abs(posted[i][c.key] - value) < 1e-6, `step ${i}: ${c.key} ${posted[i][c.key]} ≈ ${value}`);
      assert.ok(!(other in posted[i]) && !('symbolSize' in posted[i]), `step ${i}: only ${c.key}`);
    }
    assert.equal(events('itemMoved').length, 0, 'the handle is no move');
  });
}

test('a gradient handle dragged where no size follows posts nothing', () => {
  const { page, doc, events } = mounted([shaded, scale('horizontal')]);
  page.api.selectItem('key');
  for (const kind of ['legendGradientLength', 'legendGradientThickness']) {
    const handle = doc.querySelector(`.editing-handle.${kind}`);
    const from = { x: Number(handle.getAttribute('cx')), y: Number(handle.getAttribute('cy')) };
    page.onPointer('down', from.x, from.y);
    page.onPointer('move', NaN, from.y + 10);
    page.onPointer('move', from.x + 10, Infinity);
    page.onPointer('move', -Infinity, -Infinity);
    page.onPointer('up', NaN, NaN);
  }
  assert.deepEqual(events('legendMetricChanged'), []);
});

// The bar is the legend's "gradient" part: selected by its id or by a press
// on the selected legend's bar, it is reported with the bar's frame for the
// application's chrome to resize; a press elsewhere on the legend selects
// the legend again. A legend without a bar has no such part.
test('the gradient bar is a part of its legend, selected with its own frame', () => {
  const { page, events, doc } = mounted([shaded, scale('horizontal')]);
  const bar = entry(page, 'key').gradientBox;
  const selections = () => events('selectionChanged').map((e) => [e.itemId, e.bounds, e.capabilities.resizable, e.capabilities.movable]);
  page.api.selectItem('key::gradient');
  assert.deepEqual(selections(), [['key::gradient', { ...bar }, true, false]]);
  assert.equal(doc.querySelectorAll('.editing-handle.legendGradientLength').length, 1, 'the bar keeps its handles');
  page.api.selectItem('key');
  page.onPointer('down', bar.x + bar.width / 3, bar.y + bar.height / 2);
  page.onPointer('move', bar.x + bar.width / 3 + 20, bar.y + bar.height / 2);
  page.onPointer('up', bar.x + bar.width / 3 + 20, bar.y + bar.height / 2);
  const box = entry(page, 'key').box;
  page.onPointer('down', box.x + 2, box.y + 2);
  page.onPointer('up', box.x + 2, box.y + 2);
  assert.deepEqual(selections().map(([id]) => id), ['key::gradient', 'key', 'key::gradient', 'key']);
  assert.equal(events('itemMoved').length, 0, 'a press on the bar moves nothing');

  // A part id splits at its first "::", as the application's do: with a
  // legend named "key::x", "key::x::gradient" names a part "x::gradient" of
  // an item "key", which is none.
  const named = mounted([shaded, { ...scale('horizontal'), id: 'key::x' }]);
  named.page.api.selectItem('key::x::gradient');
  assert.deepEqual(named.events('selectionChanged'), []);

  const swatches = mounted([bars, legend]);
  swatches.page.api.selectItem('key::gradient');
  assert.deepEqual(swatches.events('selectionChanged'), []);
});

// Where the application's overlay is not seen above the page, the page
// draws the chrome it is sent: the outline (turned by its rotation), a
// square per handle, only the grey outline while muted; it stays through a
// redraw and goes with "null"; anything unreadable draws nothing.
test('the page draws the selection chrome it is sent and nothing it cannot read', () => {
  const { page, doc } = mounted([rect]);
  const chrome = () => doc.querySelector('#chart-host > svg.selection-chrome');
  const shape = { x: 300, y: 100, width: 120, height: 80, rotation: 0, muted: false, handles: [[300, 100], [420, 180]] };
  page.api.setChromeShape(JSON.stringify(shape));
  assert.ok(chrome(), 'drawn');
  const outline = chrome().querySelector('.selection-outline');
  assert.deepEqual(['x', 'y', 'width', 'height'].map((k) => Number(outline.getAttribute(k))), [300.5, 100.5, 119, 79]);
  assert.equal(outline.getAttribute('stroke'), 'rgb(102, 144, 207)');
  assert.equal(chrome().querySelectorAll('.selection-handle').length, 2);
  // Each handle is centred on the outline's pixel line, on whole pixels.
  const squares = [...chrome().querySelectorAll('.selection-handle')].map((h) => ['x', 'y', 'width'].map((k) => Number(h.getAttribute(k))));
  assert.deepEqual(squares, [[297.25, 97.25, 6.5], [416.25, 176.25, 6.5]]);
  page.redraw();
  assert.equal(doc.querySelectorAll('#chart-host > svg.selection-chrome').length, 1, 'kept, once, through a redraw');
  page.api.setChromeShape(JSON.stringify({ ...shape, rotation: 30, muted: true }));
  assert.equal(chrome().querySelectorAll('.selection-handle').length, 0, 'muted: no handles');
  assert.equal(chrome().querySelector('g').getAttribute('transform'), 'rotate(30 360 140)');
  assert.equal(chrome().querySelector('.selection-outline').getAttribute('stroke'), 'rgb(199, 199, 199)');
  for (const bad of ['null', '{', '{"x":"1"}', JSON.stringify({ ...shape, width: null }), '[1,2]']) {
    page.api.setChromeShape(bad);
    assert.equal(chrome(), null, bad);
  }
});

// A draw that moves or turns the selected item (an undo, a preview, an
// inspector edit) reports its new frame once, so the chrome follows it; a
// draw that leaves it where it was reports nothing, nor one that no longer
// draws it (the application's selection decides what follows).
test('a redraw that moves the selected item reports where it stands now', () => {
  const { page, events } = mounted([rect, note]);
  page.api.selectItem('box');
  const before = events('selectionBoundsChanged').length;
  page.redraw();
  assert.equal(events('selectionBoundsChanged').length, before, 'nothing moved, nothing said');
  const spec = JSON.parse(JSON.stringify(page.state.spec));
  spec.items[0].position = { type: 'absolute', x: 340, y: 120 };
  spec.items[1].rotation = 15;
  page.api.mountKeepingData(JSON.stringify(spec));
  const moved = events('selectionBoundsChanged').slice(before);
  assert.equal(moved.length, 1);
  assert.equal(moved[0].itemId, 'box');
  assert.deepEqual(moved[0].bounds, { x: 340, y: 120, width: 120, height: 80 });
  page.api.selectItem('note');
  const reported = events('selectionBoundsChanged').length;
  page.api.mountKeepingData(JSON.stringify({ ...spec, items: [spec.items[0]] }));
  assert.equal(events('selectionBoundsChanged').length, reported, 'the selected text is gone: no frame for it');
  assert.equal(events('selectionCleared').length, 0);
});
