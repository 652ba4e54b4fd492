// Tick labels as an axis's style places them: turned by its rotation about
// the anchor, and kept apart from the line by its spacing.
import test from 'node:test';
import assert from 'node:assert/strict';
import { JSDOM } from 'jsdom';
import { render, tickLabelPlacement, tickLabelsReach, tickRotationAngle } from '../src/render.js';
import { tableFromSpec } from '../src/data.js';

const columns = [{ name: 'x', kind: 'numeric', values: [0, 100] }, { name: 'y', kind: 'numeric', values: [0, 100] }];
const points = { type: 'point', id: 'p', zIndex: 1, visible: true, x: { type: 'field', field: 'x' }, y: { type: 'field', field: 'y' } };

// The first tick label of the axis at each edge, drawn in a 600 × 400 chart
// whose plot is 60…580 across and 20…360 down.
function firstLabel(edge, style) {
  const dom = new JSDOM('<!DOCTYPE html><div id="chart-host"></div>');
  const host = dom.window.document.getElementById('chart-host');
  const axis = { type: 'axis', id: 'a', zIndex: 0, visible: true, axisEdge: edge, scaleType: 'linear', tickFormat: { type: 'automatic' },
    domain: { type: 'fixed', min: 0, max: 100 }, tickCount: { type: 'values', values: [50] }, style: { tickLength: 6, tickFontSize: 10, ...style } };
  render(host, { margin: { top: 20, right: 20, bottom: 40, left: 60 }, items: [axis, points] }, tableFromSpec({ columns }), { width: 600, height: 400 });
  const text = host.querySelector('svg[data-item="a"] text');
  return Object.fromEntries(['x', 'y', 'text-anchor', 'dominant-baseline', 'transform'].map((name) => [name, text.getAttribute(name)]));
}

test('the stored rotation reads as the chart stores it', () => {
  const cases = [
    [{ tickRotation: 'auto', tickRotationMode: 'fixed' }, 0],
    [{ tickRotation: -45, tickRotationMode: 'fixed' }, -45],
    [{ tickRotation: 30, tickRotationMode: 'auto' }, 30],
    [{ tickRotation: 0, tickRotationMode: 'fixed' }, 0],
    [{}, 0],
    [{ tickRotation: 'sideways' }, 0],
    [{ tickRotation: 1e400 }, 0],
    [{ tickRotation: 405 }, 45],
  ];
  for (const [style, angle] of cases) assert.equal(tickRotationAngle(style), angle, JSON.stringify(style));
});

test('tick labels turn about their anchor and keep the spacing from the line', () => {
  // Bottom axis at y 360, tick at x 320; left axis at x 60, tick at y 190.
  const cases = [
    ['bottom', {}, { x: '320', y: '376', 'text-anchor': 'middle', 'dominant-baseline': null, transform: null }],
    ['bottom', { tickTextAnchor: 'start' }, { x: '320', y: '376', 'text-anchor': 'start', 'dominant-baseline': null, transform: null }],
    ['bottom', { tickTextCrossOffset: 20 }, { x: '320', y: '396', 'text-anchor': 'middle', 'dominant-baseline': null, transform: null }],
    // Spaced out of the chart's top, the labels push the plot down: the line stands at 37.
    ['top', { tickTextCrossOffset: 20 }, { x: '320', y: '1', 'text-anchor': 'middle', 'dominant-baseline': null, transform: null }],
    ['bottom', { tickRotation: -90, tickRotationMode: 'fixed', tickTextAnchor: 'end' },
      { x: '320', y: '369', 'text-anchor': 'end', 'dominant-baseline': 'central', transform: 'rotate(-90 320 369)' }],
    ['bottom', { tickRotation: -90, tickRotationMode: 'fixed', tickTextAnchor: 'end', tickTextCrossOffset: -4 },
      { x: '320', y: '365', 'text-anchor': 'end', 'dominant-baseline': 'central', transform: 'rotate(-90 320 365)' }],
    ['left', {}, { x: '51', y: `${190 + 10 / 3}`, 'text-anchor': 'end', 'dominant-baseline': null, transform: null }],
    ['left', { tickTextAnchor: 'end', tickTextCrossOffset: 10 }, { x: '41', y: '190', 'text-anchor': 'end', 'dominant-baseline': null, transform: null }],
    ['left', { tickRotation: -45, tickRotationMode: 'fixed' },
      { x: '51', y: '190', 'text-anchor': 'end', 'dominant-baseline': 'central', transform: 'rotate(-45 51 190)' }],
    // Turned, the right axis's labels reach past the 20-point margin: the plot gives 5 points, the line stands at 575.
    ['right', { tickRotation: -45, tickRotationMode: 'fixed', tickTextAnchor: 'start' },
      { x: '584', y: '190', 'text-anchor': 'start', 'dominant-baseline': 'hanging', transform: 'rotate(-45 584 190)' }],
    ['left', { tickRotation: 'auto', tickTextAnchor: 'middle' }, { x: '51', y: `${190 + 10 / 3}`, 'text-anchor': 'end', 'dominant-baseline': null, transform: null }],
  ];
  for (const [edge, style, expected] of cases) assert.deepEqual(firstLabel(edge, style), expected, `${edge} ${JSON.stringify(style)}`);
});

test('a centred turned label moves out by half its turned run, so it clears the tick', () => {
  const at = 360; const tickLength = 6; const fontSize = 10;
  const level = tickLabelPlacement({ horizontal: true, sign: 1, at, p: 0, tickLength, fontSize, style: { tickRotation: -90 }, length: 1 });
  const long = tickLabelPlacement({ horizontal: true, sign: 1, at, p: 0, tickLength, fontSize, style: { tickRotation: -90 }, length: 9 });
  const run = (9 * fontSize * 0.55) / 2;
  assert.ok(long.y - run >= at + tickLength, 'the long label starts below the tick');
  assert.ok(long.y > level.y, 'and further out than a short one');
  const edge = tickLabelPlacement({ horizontal: true, sign: 1, at, p: 0, tickLength, fontSize, style: { tickRotation: -90, tickTextAnchor: 'end' }, length: 9 });
  assert.equal(edge.y, at + tickLength + 3, 'an end-anchored label only clears the tick by the gap');
  const garbage = tickLabelPlacement({ horizontal: true, sign: 1, at, p: 0, tickLength, fontSize, style: { tickTextAnchor: '<b>', tickTextCrossOffset: 'far' } });
  assert.deepEqual(garbage, { x: 0, y: at + tickLength + fontSize, 'text-anchor': 'middle' }, 'unknown values draw as the defaults');
});

// The title of a bottom and of a left axis, drawn as firstLabel's chart draws it.
function title(edge, style, max = 100000) {
  const dom = new JSDOM('<!DOCTYPE html><div id="chart-host"></div>');
  const host = dom.window.document.getElementById('chart-host');
  const axis = { type: 'axis', id: 'a', zIndex: 0, visible: true, axisEdge: edge, scaleType: 'linear', tickFormat: { type: 'automatic' },
    label: 'Revenue', domain: { type: 'fixed', min: 0, max }, tickCount: { type: 'values', values: [max / 2] },
    style: { tickLength: 6, tickFontSize: 10, labelFontSize: 12, ...style } };
  const { plot } = render(host, { margin: { top: 20, right: 20, bottom: 40, left: 60 }, items: [axis, points] }, tableFromSpec({ columns }), { width: 600, height: 400 });
  const texts = [...host.querySelectorAll('svg[data-item="a"] text')];
  const node = texts.find((n) => n.textContent === 'Revenue');
  // How far out from its axis's line the title stands.
  const out = edge === 'bottom' ? Number(node.getAttribute('y')) - (plot.y + plot.height) : plot.x - Number(node.getAttribute('x'));
  return { x: Number(node.getAttribute('x')), y: Number(node.getAttribute('y')), out };
}

test('the title stands clear of the labels however far spacing and rotation take them', () => {
  // Unspaced and level, the titles stay where they always stood; a left
  // axis's labels wider than that room ("50,000") push its title out.
  assert.equal(title('bottom', {}).y, 360 + 6 + 10 + 12 + 6);
  assert.equal(title('left', {}, 100).x, 60 - 46);
  assert.ok(title('left', {}).out > 6 + 3 + 6 * 10 * 0.55);
  // Spaced 20 further out, the bottom title moves out by as much.
  assert.equal(title('bottom', { tickTextCrossOffset: 20 }).out, 6 + 10 + 20 + 12 + 6);
  // Turned a quarter, the labels stand as long as their text: the title goes beyond.
  const turned = { tickRotation: 90, tickRotationMode: 'fixed' };
  assert.ok(title('bottom', turned).out > tickLabelsReach({ horizontal: true, tickLength: 6, fontSize: 10, style: turned, longest: 3 }));
  const spaced = { tickTextCrossOffset: 40 };
  assert.ok(title('left', spaced).out >= tickLabelsReach({ horizontal: false, tickLength: 6, fontSize: 10, style: spaced, longest: 3 }) + 12);
  // A spacing towards the line never brings the title over the ticks.
  assert.ok(title('bottom', { tickTextCrossOffset: -30 }).out >= 6 + 12);
});

// Wherever the labels and the title reach, they stay inside the chart: the
// margins grow (a title's text reaches about 0.9 of its size from its
// middle line towards its top, 0.3 below its baseline).
test('an axis title never reaches past the chart’s edge', () => {
  const cases = [
    ['left', {}, 1e6], ['left', { tickTextCrossOffset: 40 }, 100000], ['left', { tickRotation: 30, tickRotationMode: 'fixed' }, 1e9],
    ['bottom', { tickTextCrossOffset: 20 }, 100], ['bottom', { tickRotation: 90, tickRotationMode: 'fixed' }, 1e9],
  ];
  for (const [edge, style, max] of cases) {
    const { x, y } = title(edge, style, max);
    if (edge === 'left') assert.ok(x - 12 * 0.9 >= 0, `${JSON.stringify(style)} ${max}: the title's top at ${x - 10.8}`);
    else assert.ok(y + 12 * 0.3 <= 400, `${JSON.stringify(style)} ${max}: the title's foot at ${y + 3.6}`);
  }
});

// Category labels too long for their band (as "Zürich-Ost" beside "Москва"
// on a narrow chart) turn down, their ends at their ticks, instead of
// running into each other; still too close, every other one is shown.
// Labels that fit, or a rotation the style fixes, stay as they are.
test('labels that would touch their neighbours turn to fit', () => {
  const regions = ['Zürich-Ost', 'Москва', 'São Paulo', 'Köln-Süd', 'Lyon', 'Osaka', 'Nairobi', 'Lima'];
  const table = tableFromSpec({ columns: [{ name: 'region', kind: 'categorical', values: regions }, { name: 'v', kind: 'numeric', values: regions.map((_, i) => i + 1) }] });
  const labels = (width, style = {}) => {
    const dom = new JSDOM('<!DOCTYPE html><div id="chart-host"></div>');
    const host = dom.window.document.getElementById('chart-host');
    const axis = { type: 'axis', id: 'a', zIndex: 0, visible: true, axisEdge: 'bottom', scaleType: 'band', tickFormat: { type: 'automatic' }, style: { tickFontSize: 11, ...style } };
    const bars = { type: 'bar', id: 'b', zIndex: 1, visible: true, x: { type: 'field', field: 'region' }, y: { type: 'field', field: 'v' } };
    const scene = render(host, { margin: { top: 20, right: 20, bottom: 40, left: 60 }, items: [axis, bars] }, table, { width, height: 400 });
    const texts = [...host.querySelectorAll('svg[data-item="a"] text')];
    return { scene, texts: texts.map((n) => ({ text: n.textContent, transform: n.getAttribute('transform'), anchor: n.getAttribute('text-anchor') })) };
  };
  const level = labels(1200);
  assert.ok(level.texts.every((t) => !t.transform), 'room enough: level');
  const turned = labels(520);
  assert.ok(turned.texts.every((t) => /rotate\(-45 /.test(t.transform) && t.anchor === 'end'), `narrow: turned by 45 degrees ${JSON.stringify(turned.texts[0])}`);
  assert.deepEqual(turned.texts.map((t) => t.text), regions, 'every label shown');
  assert.ok(turned.scene.plot.y + turned.scene.plot.height < 400 - 40, 'the plot gives the turned labels room');
  const upright = labels(200);
  assert.ok(upright.texts.every((t) => /rotate\(-90 /.test(t.transform)), 'narrower still: straight down');
  const crowded = labels(110);
  const shown = crowded.texts.filter((t) => t.text);
  assert.ok(shown.length < regions.length && shown.length >= 2, `too close even turned: one in so many (${shown.length})`);
  const fixed = labels(200, { tickRotation: 0, tickRotationMode: 'fixed' });
  assert.ok(fixed.texts.every((t) => !t.transform), 'a fixed level rotation stays level');
});
