// The assistant's property edits by path: where each lands, hex colours,
// chart-level properties, and what is refused as a warning without a change.
import test from 'node:test';
import assert from 'node:assert/strict';
import { applyEdits } from '../src/assistant.js';

const chart = () => ({
  items: [
    { type: 'text', id: 't1', text: 'Title', font: { size: 12 } },
    { type: 'bar', id: 'm1', fill: { type: 'constant', color: { r: 0, g: 0, b: 1, a: 1 } } },
    { type: 'axis', id: 'ax', axisEdge: 'bottom' },
  ],
});

test('edits land by path and report each change', () => {
  const answer = applyEdits(chart(), JSON.stringify([
    { itemId: 't1', set: { text: 'Prices', font: { size: 18 } } },
    { itemId: 'm1', set: { fill: '#00ff0088', opacity: 0.5 } },
    { itemId: 'chart', set: { background: 'FFFFFF', margin: [1, 2, 3, 4] } },
  ]));
  const [text, bar] = answer.chart.items;
  assert.equal(text.text, 'Prices');
  assert.equal(text.font.size, 18);
  assert.deepEqual(bar.fill, { type: 'constant', color: { r: 0, g: 1, b: 0, a: 0x88 / 255 } });
  assert.deepEqual(bar.opacity, { type: 'constant', value: 0.5 });
  assert.deepEqual(answer.chart.background, { r: 1, g: 1, b: 1, a: 1 });
  assert.deepEqual(answer.chart.margin, { top: 1, right: 2, bottom: 3, left: 4 });
  assert.equal(answer.changes, 'set t1.text\nset t1.font.size\nset m1.fill\nset m1.opacity\nset chart.background\nset chart.margin');
  assert.deepEqual(answer.warnings, []);
});

test('unknown items, paths and values change nothing and warn', () => {
  const answer = applyEdits(chart(), JSON.stringify([
    { itemId: 'nope', set: { text: 'x' } },
    { itemId: 'm1', set: { fill: 'green', __proto__: { polluted: true } } },
    { itemId: 't1', set: { font: { size: -3 } } },
    { itemId: 'ax', set: { constructor: { prototype: { polluted: true } } } },
  ]));
  assert.deepEqual(answer.chart, chart());
  assert.equal(answer.changes, '');
  assert.deepEqual(answer.warnings.map((w) => w.code), ['unknownItem', 'propertyNotEditable', 'propertyNotEditable', 'propertyNotEditable']);
  assert.equal({}.polluted, undefined);
  assert.throws(() => applyEdits(chart(), '[{"itemId": 3}]'), /not an edit/);
  assert.throws(() => applyEdits(chart(), '[oops'), /not JSON/);
});

test('annotations take their anchors, axis and label; texts their position', () => {
  const spec = { items: [
    { type: 'annotation', id: 'a', kind: 'line', axis: 'y', value: 0 },
    { type: 'annotation', id: 'b', kind: 'box', xStart: 0, xEnd: 1, yStart: 0, yEnd: 1 },
    { type: 'text', id: 't', text: 'x' },
  ] };
  const answer = applyEdits(spec, JSON.stringify([
    { itemId: 'a', set: { axis: 'x', value: '2020-02-19', label: 'Peak', start: 3 } },
    { itemId: 'b', set: { axis: 'y', xEnd: 'west' } },
    { itemId: 't', set: { position: [40, 20] } },
  ]));
  const [line, box, text] = answer.chart.items;
  assert.equal(line.axis, 'x');
  assert.equal(line.value, '2020-02-19');
  assert.equal(line.label, 'Peak');
  assert.equal(line.start, undefined);
  assert.equal(box.axis, undefined);
  assert.equal(box.xEnd, 'west');
  assert.deepEqual(text.position, { type: 'absolute', x: 40, y: 20 });
  assert.deepEqual(answer.warnings.map((w) => `${w.itemId}:${w.message}`), ['a:annotation takes no "start" of that value', 'b:annotation takes no "axis" of that value']);
});
