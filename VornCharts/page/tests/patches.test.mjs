// Live edits land where a mount of the edited chart would read them.
import test from 'node:test';
import assert from 'node:assert/strict';
import { applyPatches } from '../src/patches.js';

const red = { r: 1, g: 0, b: 0, a: 1 };
const chart = () => ({
  background: null,
  items: [
    { type: 'rect', id: 'r', style: { fill: { type: 'solid', color: red }, opacity: 1 } },
    { type: 'bar', id: 'b', fill: null, opacity: { type: 'field', field: 'v', range: [0, 1] } },
    { type: 'point', id: 'p' },
    { type: 'axis', id: 'x', style: {} },
    { type: 'text', id: 't', text: 'old', font: { family: 'Serif', size: 12 } },
    { type: 'image', id: 'i', style: { fit: 'contain' } },
    { type: 'annotation', id: 'a', line: { stroke: red, opacity: 1 }, startLine: { stroke: red } },
  ],
});
const item = (spec, id) => spec.items.find((i) => i.id === id);

test('each property lands where its item kind keeps it', () => {
  const spec = chart();
  const blue = { r: 0, g: 0, b: 1, a: 1 };
  const cases = [
    ['r', 'fill', { type: 'solid', color: blue }, (s) => item(s, 'r').style.fill.color, blue],
    ['r', 'opacity', 0.5, (s) => item(s, 'r').style.opacity, 0.5],
    ['b', 'fill', { type: 'constant', color: blue }, (s) => item(s, 'b').fill.color, blue],
    ['b', 'opacity', 0.25, (s) => item(s, 'b').opacity, { type: 'constant', value: 0.25 }],
    ['p', 'markerSize', 49, (s) => item(s, 'p').markerSize, { type: 'constant', value: 49 }],
    ['x', 'axisColor', blue, (s) => item(s, 'x').style.axisColor, blue],
    ['x', 'textColor', blue, (s) => item(s, 'x').style.textColor, blue],
    ['x', 'labelColor', blue, (s) => item(s, 'x').style.labelColor, blue],
    ['x', 'labelRotation', -45, (s) => item(s, 'x').style.labelRotation, -45],
    ['t', 'text', 'new', (s) => item(s, 't').text, 'new'],
    ['t', 'fontSize', 20, (s) => item(s, 't').font, { family: 'Serif', size: 20 }],
    ['t', 'color', blue, (s) => item(s, 't').color, blue],
    ['t', 'rotation', 400, (s) => item(s, 't').rotation, 400],
    ['i', 'fit', 'cover', (s) => item(s, 'i').style.fit, 'cover'],
    ['a', 'fill', blue, (s) => item(s, 'a').area.fill, blue],
    ['a', 'lineStroke', { key: 'line', color: blue }, (s) => item(s, 'a').line.stroke, blue],
    ['a', 'lineStroke', { key: 'startLine', color: blue }, (s) => item(s, 'a').startLine.stroke, blue],
    ['a', 'lineOpacity', { key: 'line', opacity: 1.5 }, (s) => item(s, 'a').line.opacity, 1.5],
    ['r', 'frame', { position: { type: 'absolute', x: 40, y: 75 }, size: { type: 'fixed', width: 100, height: 20 }, x: 40, y: 75, width: 100, height: 20 },
      (s) => [item(s, 'r').position, item(s, 'r').size], [{ type: 'absolute', x: 40, y: 75 }, { type: 'fixed', width: 100, height: 20 }]],
    ['i', 'frame', { position: { type: 'relative', anchor: 'bottomRight', offsetX: 0, offsetY: 0 }, x: 400, y: 300, width: 10, height: 10 },
      (s) => item(s, 'i').position, { type: 'relative', anchor: 'bottomRight', offsetX: 0, offsetY: 0 }],
  ];
  for (const [itemId, property, value, read, expected] of cases) {
    assert.equal(applyPatches(spec, [{ itemId, property, value }]), true, `${itemId}.${property}`);
    assert.deepEqual(read(spec), expected, `${itemId}.${property}`);
  }
  applyPatches(spec, [{ itemId: '__background__', property: 'background', value: blue }]);
  assert.deepEqual(spec.background, blue);
  applyPatches(spec, [{ itemId: '__background__', property: 'background', value: null }]);
  assert.equal(spec.background, null);
});

test('unknown items, properties and hostile keys change nothing', () => {
  const spec = chart();
  const before = JSON.stringify(spec);
  assert.equal(applyPatches(spec, [{ itemId: 'nobody', property: 'text', value: 'x' }]), false);
  assert.equal(applyPatches(spec, [{ itemId: 't', property: '__proto__', value: { polluted: true } }]), false);
  assert.equal(applyPatches(spec, [{ itemId: 't', property: 'constructor', value: 1 }]), false);
  applyPatches(spec, [{ itemId: 'a', property: 'lineStroke', value: { key: '__proto__', color: red } }]);
  applyPatches(spec, [{ itemId: 't', property: 'rotation', value: 'ninety' }, { itemId: 'i', property: 'fit', value: 'fill' }]);
  // A frame only moves rectangles and images, and only to a real place.
  applyPatches(spec, [{ itemId: 't', property: 'frame', value: { position: { type: 'absolute', x: 1, y: 2 } } },
    { itemId: 'r', property: 'frame', value: { position: { type: 'absolute', x: 'left', y: 2 } } },
    { itemId: 'r', property: 'frame', value: { position: { type: 'absolute', x: 1, y: 2 }, size: { type: 'fixed', width: null, height: 2 } } },
    { itemId: 'i', property: 'frame', value: null }]);
  assert.equal(applyPatches(spec, 'not a list'), false);
  assert.equal(JSON.stringify(spec), before);
  assert.equal({}.polluted, undefined);
});
