// Placing an annotation on the page, in jsdom: a drag on the plot reports
// the annotation it draws in the axes' values (a line at the release, a
// range between press and release, a box over both corners) and ends the
// placement; outside a placement, or cancelled, nothing is reported.
import test from 'node:test';
import assert from 'node:assert/strict';
import { JSDOM } from 'jsdom';
import { setSink } from '../src/bridge.js';
import { createChartPage } from '../src/page.js';

function mounted(data) {
  const dom = new JSDOM('<!DOCTYPE html><div id="chart-host"></div>');
  const messages = [];
  setSink((name, text) => messages.push([name, JSON.parse(text)]));
  const page = createChartPage(dom.window.document, { themes: { default: { palette: {}, axis: {}, title: {} } }, requestBytes: () => {} });
  const points = { type: 'point', id: 'dots', zIndex: 0, visible: true, x: { type: 'field', field: 'a' }, y: { type: 'field', field: 'b' } };
  const spec = { version: 2, coordinateSystem: 'cartesian', margin: { top: 10, right: 10, bottom: 30, left: 40 }, background: null,
    data: data || { columns: [{ name: 'a', kind: 'numeric', values: [0, 10] }, { name: 'b', kind: 'numeric', values: [0, 100] }] },
    items: [points], interactions: [], animation: null };
  assert.equal(page.api.mount(JSON.stringify(spec)), 'ok');
  page.api.setEditingMode(true);
  const placed = () => messages.filter(([name, e]) => name === 'editingEvent' && e.type === 'annotationPlaced').map(([, e]) => e);
  const { x, y } = page.state.scene;
  // The page pixel of a value on each axis.
  const px = (v) => x.scale(v);
  const py = (v) => y.scale(v);
  return { page, doc: dom.window.document, placed, px, py };
}

const near = (actual, expected) => actual.forEach((v, i) => assert.ok(Math.abs(v - expected[i]) < 1e-6, `${v} ≈ ${expected[i]}`));

test('a dragged box reports both corners and ends the placement', () => {
  const { page, doc, placed, px, py } = mounted();
  page.api.beginAnnotationPlacement('box');
  page.onPointer('down', px(2), py(80));
  page.onPointer('move', px(6), py(20));
  assert.ok(doc.querySelector('svg.placement-overlay rect.placement-feedback'), 'the drag shows what it places');
  page.onPointer('up', px(6), py(20));
  assert.equal(placed().length, 1);
  const [event] = placed();
  assert.equal(event.kind, 'box');
  near(event.values, [2, 80, 6, 20]);
  assert.equal(doc.querySelector('svg.placement-overlay'), null);
  page.onPointer('down', px(1), py(10));
  page.onPointer('up', px(3), py(30));
  assert.equal(placed().length, 1, 'the placement ended');
});

test('a range lies on the value axis; a line needs only a click', () => {
  const { page, placed, px, py } = mounted();
  page.api.beginAnnotationPlacement('range');
  page.onPointer('down', px(5), py(90));
  page.onPointer('up', px(5), py(90));
  assert.equal(placed().length, 0, 'a click places no range; the placement stays');
  page.onPointer('down', px(5), py(90));
  page.onPointer('up', px(5), py(40));
  assert.equal(placed()[0].axis, 'y');
  near(placed()[0].values, [90, 40]);
  page.api.beginAnnotationPlacement('line');
  page.onPointer('down', px(3), py(25));
  page.onPointer('up', px(3), py(25));
  assert.equal(placed()[1].kind, 'line');
  near(placed()[1].values, [25]);
});

// Over a category axis the page reports the category under the pointer as
// its place in category units (0 the first category in the axis's order,
// counted past a scrolled window), and draws that number back on the same
// category: a box or range covers its end categories whole.
const categories = (n) => Array.from({ length: n }, (_, i) => `c${i}`);
const bandCases = [
  { name: 'box over a band x', x: categories(4), y: null, kind: 'box', from: [0, 90], to: [2, 30], values: [0, 90, 2, 30] },
  { name: 'box dragged backwards', x: categories(4), y: null, kind: 'box', from: [3, 10], to: [1, 60], values: [3, 10, 1, 60] },
  { name: 'box over a band y', x: null, y: categories(3), kind: 'box', from: [2, 0], to: [8, 2], values: [2, 0, 8, 2], axis: 'x' },
  { name: 'range on a band y lies on x', x: null, y: categories(3), kind: 'range', from: [3, 1], to: [7, 1], values: [3, 7], axis: 'x' },
  { name: 'line on a band x under a band y', x: categories(5), y: categories(2), kind: 'line', from: [4, 1], to: [4, 1], values: [4], axis: 'x' },
  { name: 'box over two bands', x: categories(5), y: categories(4), kind: 'box', from: [1, 3], to: [3, 0], values: [1, 3, 3, 0] },
  { name: 'a scrolled window counts from the first category', x: categories(30), y: null, window: { startIndex: 10, count: 5 }, kind: 'box', from: [11, 80], to: [13, 20], values: [11, 80, 13, 20] },
];

function bandChart({ x, y, window }) {
  const n = Math.max(x?.length || 0, y?.length || 0, 2);
  const numbers = Array.from({ length: n }, (_, i) => (i * 100) / (n - 1));
  const columns = [
    { name: 'a', kind: x ? 'categorical' : 'numeric', values: x ? Array.from({ length: n }, (_, i) => x[i % x.length]) : numbers.map((v) => v / 10) },
    { name: 'b', kind: y ? 'categorical' : 'numeric', values: y ? Array.from({ length: n }, (_, i) => y[i % y.length]) : numbers },
  ];
  const { page, placed } = mounted({ columns });
  if (window) {
    const spec = JSON.parse(JSON.stringify(page.state.spec));
    spec.items.push({ type: 'axis', id: 'x-axis', zIndex: 50, visible: true, axisEdge: 'bottom', scaleType: 'band', visibleWindow: window });
    assert.equal(page.api.mount(JSON.stringify(spec)), 'ok');
    page.api.setEditingMode(true);
  }
  const scene = () => page.state.scene;
  // The middle of a category, or the pixel of a number.
  const at = (info, v) => (info.kind === 'band' ? info.scale(`c${v}`) + info.scale.bandwidth() / 2 : info.scale(v));
  return { page, placed, scene, px: (v) => at(scene().x, v), py: (v) => at(scene().y, v) };
}

for (const c of bandCases) {
  test(`band placement: ${c.name}`, () => {
    const { page, placed, scene, px, py } = bandChart(c);
    page.api.beginAnnotationPlacement(c.kind);
    // A pointer off a category's middle (a third of a band) still names it.
    const nudge = (info) => (info.kind === 'band' ? info.scale.bandwidth() / 3 : 0);
    page.onPointer('down', px(c.from[0]) + nudge(scene().x), py(c.from[1]) - nudge(scene().y));
    page.onPointer('move', px(c.to[0]), py(c.to[1]));
    page.onPointer('up', px(c.to[0]) - nudge(scene().x), py(c.to[1]) + nudge(scene().y));
    assert.equal(placed().length, 1, 'a placement over a category axis is reported');
    const [event] = placed();
    near(event.values, c.values);
    if (c.axis) assert.equal(event.axis, c.axis);
    assert.equal(page.state.placing, null, 'the placement ended');
  });
}

test('a placed box over a band is drawn over the categories it names', () => {
  const { page, scene } = bandChart({ x: categories(4), y: null });
  const spec = JSON.parse(JSON.stringify(page.state.spec));
  const area = { fill: { r: 0.3, g: 0.3, b: 0.3, a: 1 }, opacity: 0.12 };
  spec.items.push({ type: 'annotation', id: 'box-1', zIndex: 90, visible: true, kind: 'box', xStart: 1, xEnd: 2, yStart: 20, yEnd: 60, area },
    { type: 'annotation', id: 'line-1', zIndex: 91, visible: true, kind: 'line', axis: 'x', value: 3, line: {} });
  assert.equal(page.api.mount(JSON.stringify(spec)), 'ok');
  const { x, y } = scene();
  const boxEntry = scene().items.get('box-1');
  const step = x.scale.step();
  const middle = (k) => x.scale(`c${k}`) + x.scale.bandwidth() / 2;
  near([boxEntry.box.x, boxEntry.box.width], [middle(1) - step / 2, step * 2]);
  near([boxEntry.box.y, boxEntry.box.y + boxEntry.box.height], [y.scale(60), y.scale(20)]);
  near([scene().items.get('line-1').lines[0].pixel], [middle(3)]);
});
test('no placement, an unknown kind or a cancelled one reports nothing', () => {
  const { page, doc, placed, px, py } = mounted();
  page.onPointer('down', px(2), py(80));
  page.onPointer('up', px(6), py(20));
  page.api.beginAnnotationPlacement('circle');
  page.onPointer('down', px(2), py(80));
  page.onPointer('up', px(6), py(20));
  page.api.beginAnnotationPlacement('box');
  page.onPointer('down', px(2), py(80));
  page.onPointer('move', px(4), py(50));
  page.api.cancelAnnotationPlacement();
  assert.equal(doc.querySelector('svg.placement-overlay'), null);
  page.onPointer('up', px(6), py(20));
  assert.equal(placed().length, 0);
});

test('the element drop indicator draws what it is told and goes on null', () => {
  const { page, doc } = mounted();
  page.api.setElementDropIndicator(JSON.stringify({ targets: [[10, 10], [20, 'x'], [30, 30]], point: [150, -28], snapped: true }));
  assert.equal(doc.querySelectorAll('svg.element-drop-indicator circle.drop-target').length, 2, 'a target that is no point is left out');
  assert.ok(doc.querySelector('svg.element-drop-indicator circle.drop-point.snapped'));
  page.api.setElementDropIndicator(JSON.stringify({ targets: [], point: [40, 50], snapped: false }));
  assert.equal(doc.querySelectorAll('svg.element-drop-indicator').length, 1, 'one indicator at a time');
  assert.equal(doc.querySelectorAll('svg.element-drop-indicator line.drop-point').length, 2, 'a crosshair');
  page.api.setElementDropIndicator('{ not json');
  assert.equal(doc.querySelector('svg.element-drop-indicator'), null);
  page.api.setElementDropIndicator(JSON.stringify({ point: [1, 2] }));
  page.api.setElementDropIndicator(null);
  assert.equal(doc.querySelector('svg.element-drop-indicator'), null);
});
