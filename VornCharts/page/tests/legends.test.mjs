// Legends as the page draws them: a continuous colour binding as a bar of
// the marks' own colours from its lowest value to its highest, sized and
// rounded by the legend's style in either orientation; categories as
// swatches.
import test from 'node:test';
import assert from 'node:assert/strict';
import { JSDOM } from 'jsdom';
import { render } from '../src/render.js';
import { tableFromSpec } from '../src/data.js';

const red = { r: 0.9, g: 0.2, b: 0.1, a: 1 };
const white = { r: 1, g: 1, b: 1, a: 1 };
const blue = { r: 0.1, g: 0.3, b: 0.9, a: 1 };
const columns = [
  { name: 'x', kind: 'numeric', values: [1, 2, 3, 4, 5] },
  { name: 'v', kind: 'numeric', values: [10, 25, 55, 70, 40] },
  { name: 'region', kind: 'categorical', values: ['north', 'south', 'north', 'east', 'south'] },
];
const points = (fill) => ({ type: 'point', id: 'p', zIndex: 0, visible: true, x: { type: 'field', field: 'x' }, y: { type: 'field', field: 'v' }, fill });
const legendOf = (extra) => ({ type: 'legend', id: 'key', zIndex: 5, visible: true, position: { type: 'absolute', x: 400, y: 40 },
  source: { markId: 'p' }, title: 'Value', ...extra });

function drawn(fill, legend) {
  const dom = new JSDOM('<!DOCTYPE html><div id="chart-host"></div>');
  const host = dom.window.document.getElementById('chart-host');
  const spec = { margin: { top: 20, right: 20, bottom: 40, left: 60 }, items: [points(fill), legend] };
  const scene = render(host, spec, tableFromSpec({ columns }), { width: 640, height: 400 });
  return { scene, layer: host.querySelector('svg[data-item="key"]'), marks: [...host.querySelectorAll('svg[data-item="p"] path[data-row]')] };
}

// The points a path of M, L, H, V and Q commands passes through (the ends
// of its segments; a curve's control point is none of them).
function pathPoints(d) {
  const points = [];
  let at = [0, 0];
  for (const [, command, args] of d.matchAll(/([MLHVQZ])([^MLHVQZ]*)/g)) {
    const n = args.split(/[\s,]+/).filter(Boolean).map(Number);
    if (command === 'Z') continue;
    if (command === 'H') at = [n[0], at[1]];
    else if (command === 'V') at = [at[0], n[0]];
    else if (command === 'Q') at = [n[2], n[3]];
    else at = [n[0], n[1]];
    points.push(at);
  }
  return points;
}

function extent(points) {
  const xs = points.map((p) => p[0]); const ys = points.map((p) => p[1]);
  return { x: Math.min(...xs), y: Math.min(...ys), width: Math.max(...xs) - Math.min(...xs), height: Math.max(...ys) - Math.min(...ys) };
}

const channels = (text) => text.match(/[\d.]+/g).slice(0, 4).map(Number);

// The colour a gradient's stops give at an offset, as the engine blends them.
function colourAt(stops, offset) {
  const after = stops.findIndex((s) => s.offset >= offset);
  if (after <= 0) return channels(stops[after < 0 ? stops.length - 1 : 0].color);
  const a = stops[after - 1]; const b = stops[after];
  const f = b.offset > a.offset ? (offset - a.offset) / (b.offset - a.offset) : 0;
  return channels(a.color).map((v, i) => v + (channels(b.color)[i] - v) * f);
}

const gradientCases = [
  { name: 'vertical by default, the spec’s default size and corners', fill: { type: 'field', field: 'v', scale: { range: [red, blue] } },
    legend: {}, size: { width: 12, height: 120 }, corners: [2, 2], ends: ['10', '70'] },
  { name: 'horizontal, sized by its style', fill: { type: 'field', field: 'v', scale: { range: [red, white, blue] } },
    legend: { orientation: 'horizontal', style: { gradientLength: 200, gradientThickness: 16, gradientCornerRadius: { topLeft: 5, topRight: 0, bottomRight: 0, bottomLeft: 0 } } },
    size: { width: 200, height: 16 }, corners: [5, 0], ends: ['10', '70'] },
  // Uneven stops: 10 of 0…100 already takes half the range's way.
  { name: 'over the scale’s own domain stops', fill: { type: 'field', field: 'v', scale: { range: [red, blue], domain: [0, 10, 100] } },
    legend: { orientation: 'vertical', style: { gradientLength: 80, gradientThickness: 10, gradientCornerRadius: { topLeft: 0, topRight: 0, bottomRight: 0, bottomLeft: 0 } } },
    size: { width: 10, height: 80 }, corners: [0, 0], ends: ['0', '100'] },
  { name: 'sizes that are no sizes take the defaults', fill: { type: 'field', field: 'v', scale: { range: [red, blue] } },
    legend: { orientation: 'horizontal', style: { gradientLength: 'long', gradientThickness: -3 } }, size: { width: 120, height: 12 }, corners: [2, 2], ends: ['10', '70'] },
];

for (const c of gradientCases) {
  test(`a continuous colour legend is a gradient bar: ${c.name}`, () => {
    const { scene, layer, marks } = drawn(c.fill, legendOf(c.legend));
    assert.equal(layer.querySelectorAll('rect').length, 0, 'no swatches');
    const bars = layer.querySelectorAll('path.legend-gradient');
    assert.equal(bars.length, 1);
    const outline = pathPoints(bars[0].getAttribute('d'));
    const box = extent(outline);
    assert.deepEqual({ width: box.width, height: box.height }, c.size);
    assert.deepEqual(scene.items.get('key').gradientBox, box, 'the gradient part is the bar as drawn');
    // The top edge starts and ends where its two corners' radii let it.
    const [topLeft, topRight] = c.corners;
    const onTop = (x) => outline.some(([px, py]) => Math.abs(px - x) < 1e-9 && Math.abs(py - box.y) < 1e-9);
    assert.ok(onTop(box.x + topLeft) && onTop(box.x + box.width - topRight), `corners ${c.corners}`);
    assert.equal(onTop(box.x), topLeft === 0, 'a corner is sharp only without a radius');

    // The bar runs from its lowest value to its highest: left to right, or
    // bottom to top; at each mark's value it shows that mark's colour.
    const id = bars[0].getAttribute('fill').match(/^url\(#(.+)\)$/)[1];
    const gradient = [...layer.querySelectorAll('linearGradient')].find((node) => node.getAttribute('id') === id);
    const [x1, y1, x2, y2] = ['x1', 'y1', 'x2', 'y2'].map((k) => Number(gradient.getAttribute(k)));
    const along = c.size.width > c.size.height ? [1, 0] : [0, -1];
    assert.deepEqual([Math.sign(Math.round((x2 - x1) * 1e9)), Math.sign(Math.round((y2 - y1) * 1e9))], along, 'the gradient runs min to max');
    const stops = [...gradient.querySelectorAll('stop')].map((s) => ({ offset: Number(s.getAttribute('offset')), color: s.getAttribute('stop-color') }));
    const [min, max] = c.ends.map(Number);
    for (const mark of marks) {
      const value = columns[1].values[Number(mark.getAttribute('data-row'))];
      const shown = colourAt(stops, (value - min) / (max - min));
      const expected = channels(mark.getAttribute('fill'));
      assert.ok(shown.every((v, i) => Math.abs(v - expected[i]) <= 1.5), `at ${value}: ${shown} ≈ ${expected}`);
    }

    // The two ends' values beside them, and the title above.
    const text = (cls) => layer.querySelector(`text.${cls}`);
    assert.deepEqual([text('legend-gradient-min').textContent, text('legend-gradient-max').textContent], c.ends);
    const [low, high] = ['legend-gradient-min', 'legend-gradient-max'].map((cls) => ({ x: Number(text(cls).getAttribute('x')), y: Number(text(cls).getAttribute('y')) }));
    if (c.size.width > c.size.height) {
      assert.ok(low.x <= box.x + 1 && text('legend-gradient-max').getAttribute('text-anchor') === 'end' && high.x === box.x + box.width, 'min at the left, max at the right');
      assert.ok(low.y > box.y + box.height && high.y > box.y + box.height, 'under the bar');
    } else {
      assert.ok(low.y >= box.y + box.height - 1 && high.y < box.y + box.height / 2, 'min at the bottom, max at the top');
      assert.ok(low.x > box.x + box.width && high.x > box.x + box.width, 'beside the bar');
    }
    const title = [...layer.querySelectorAll('text')].find((t) => t.textContent === 'Value');
    assert.ok(Number(title.getAttribute('y')) <= box.y, 'the title above the bar');
    const legendBox = scene.items.get('key').box;
    assert.ok(box.x >= legendBox.x && box.y >= legendBox.y && box.x + box.width <= legendBox.x + legendBox.width
      && box.y + box.height <= legendBox.y + legendBox.height, 'the legend holds its bar');
  });
}

test('categories, and numbers on an ordinal scale, keep their swatches', () => {
  for (const fill of [
    { type: 'field', field: 'region', scale: { range: [red, white, blue] } },
    { type: 'field', field: 'v', scale: { kind: 'ordinal', range: [red, white, blue] } },
  ]) {
    const { scene, layer } = drawn(fill, legendOf({ orientation: 'horizontal' }));
    const values = new Set(columns.find((c) => c.name === fill.field).values.map(String));
    assert.equal(layer.querySelectorAll('rect').length, values.size, `${fill.field}: one swatch a value`);
    assert.equal(layer.querySelectorAll('path.legend-gradient, linearGradient').length, 0, `${fill.field}: no bar`);
    assert.equal(scene.items.get('key').gradientBox, undefined);
    assert.ok(scene.items.get('key').symbolBox, `${fill.field}: the swatches' handle stays`);
  }
});
