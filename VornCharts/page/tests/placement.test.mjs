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

test('a band value axis puts lines on x; a box over a band reports nothing', () => {
  const { page, placed, px } = mounted({ columns: [{ name: 'a', kind: 'numeric', values: [0, 10] }, { name: 'b', kind: 'categorical', values: ['p', 'q'] }] });
  const plot = page.state.scene.plot;
  page.api.beginAnnotationPlacement('line');
  page.onPointer('down', px(4), plot.y + 5);
  page.onPointer('up', px(4), plot.y + 5);
  assert.equal(placed()[0].axis, 'x');
  near(placed()[0].values, [4]);
  page.api.beginAnnotationPlacement('box');
  page.onPointer('down', px(1), plot.y + 5);
  page.onPointer('up', px(6), plot.y + 50);
  assert.equal(placed().length, 1, 'a category is no number');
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
