// Bars as the page lays them out: upright over categories on x, lying over
// categories on y; a series stacked or grouped in its bands and coloured
// by its scale, with the legend beside the plot rather than over it; and a
// value axis whose last tick is at least the tallest bar.
import test from 'node:test';
import assert from 'node:assert/strict';
import { JSDOM } from 'jsdom';
import { render, LEGEND_GAP, LEGEND_COLUMN_SHARE } from '../src/render.js';
import { tableFromSpec } from '../src/data.js';

const red = { r: 1, g: 0, b: 0, a: 1 };
const blue = { r: 0, g: 0, b: 1, a: 1 };
const field = (name) => ({ type: 'field', field: name });
const axis = (id, edge, extra) => ({ type: 'axis', id, zIndex: 0, visible: true, axisEdge: edge, tickFormat: { type: 'automatic' }, ...extra });
const columns = [
  { name: 'region', kind: 'categorical', values: ['north', 'north', 'south', 'south', 'east'] },
  { name: 'kind', kind: 'categorical', values: ['a', 'b', 'a', 'b', 'b'] },
  { name: 'sales', kind: 'numeric', values: [30, 20, 10, 45, 5] },
];
const seriesFill = { type: 'field', field: 'kind', scale: { kind: 'ordinal', range: [red, blue], domain: ['a', 'b'] } };

// A vertical bar mark as the exploration writes it, or its swapped form
// (values on x from x0, categories on y).
function bars({ horizontal = false, layout = null, fill = null } = {}) {
  const mark = horizontal
    ? { type: 'bar', id: 'b', zIndex: 1, visible: true, x: field('sales'), y: field('region'), x0: { type: 'value', value: 0 }, y0: { type: 'value', value: 0 } }
    : { type: 'bar', id: 'b', zIndex: 1, visible: true, x: field('region'), y: field('sales'), y0: { type: 'value', value: 0 } };
  if (layout) mark.series = [{ field: 'kind', layout, domain: ['a', 'b'], innerPadding: 0.1 }];
  if (fill) mark.fill = fill;
  return mark;
}

function drawn(items, { width = 600, height = 400, margin = { top: 20, right: 20, bottom: 40, left: 60 } } = {}) {
  const dom = new JSDOM('<!DOCTYPE html><div id="chart-host"></div>');
  const host = dom.window.document.getElementById('chart-host');
  const scene = render(host, { margin, items }, tableFromSpec({ columns }), { width, height });
  const rects = scene.points.filter((p) => p.markId === 'b').map((p) => ({ row: p.row, ...p.rect }));
  rects.sort((a, b) => a.row - b.row);
  const fills = [...host.querySelectorAll('svg[data-item="b"] path[data-row]')].map((n) => [Number(n.getAttribute('data-row')), n.getAttribute('fill')]);
  return { scene, host, rects, fills: new Map(fills) };
}

const near = (a, b, what) => assert.ok(Math.abs(a - b) < 1e-6, `${what}: ${a} is not ${b}`);

test('a bar lies along the axis of its values: upright over x categories, across y ones', () => {
  const upright = drawn([axis('x', 'bottom'), axis('y', 'left'), bars()]);
  const lying = drawn([axis('x', 'left'), axis('y', 'bottom'), bars({ horizontal: true })]);
  const { plot } = lying.scene;
  assert.equal(lying.scene.y.kind, 'band', 'the categories are down the y axis');
  for (const scene of [upright, lying]) assert.equal(scene.rects.length, 5, 'one bar per row');
  for (const [i, r] of lying.rects.entries()) {
    near(r.x, lying.scene.x.scale(0), `bar ${i} starts at 0 on x`);
    near(r.x + r.width, lying.scene.x.scale(columns[2].values[i]), `bar ${i} ends at its value`);
    assert.ok(r.height > 0 && r.height <= lying.scene.y.scale.bandwidth() + 1e-6, `bar ${i} is as thick as its band`);
    assert.ok(r.y >= plot.y && r.y + r.height <= plot.y + plot.height, `bar ${i} lies inside the plot`);
  }
  for (const [i, r] of upright.rects.entries()) near(r.y + r.height, upright.scene.y.scale(0), `upright bar ${i} stands on 0`);
  // Negative values reach the other way from the baseline.
  const negative = drawn([axis('x', 'left'), axis('y', 'bottom'), { ...bars({ horizontal: true }), x: field('sales') }]);
  assert.ok(negative.scene.x.scale.domain()[0] <= 0, 'the value axis holds 0');
});

test('a stacked series piles its values per category; a grouped one shares the band', () => {
  for (const horizontal of [false, true]) {
    const what = horizontal ? 'lying' : 'upright';
    const stacked = drawn([bars({ horizontal, layout: 'stacked', fill: seriesFill })]);
    const value = horizontal ? stacked.scene.x : stacked.scene.y;
    const length = (r) => (horizontal ? r.width : r.height);
    // north: a 30 then b 20 on top of it (in the series' order).
    const [na, nb] = [stacked.rects[0], stacked.rects[1]];
    near(length(na), Math.abs(value.scale(30) - value.scale(0)), `${what}: north a`);
    near(length(nb), Math.abs(value.scale(20) - value.scale(0)), `${what}: north b`);
    if (horizontal) near(nb.x, na.x + na.width, `${what}: b continues where a ends`);
    else near(nb.y + nb.height, na.y, `${what}: b stands on a`);
    assert.ok(value.scale.domain()[1] >= 55, `${what}: the axis reaches the tallest stack (south 10 + 45): ${value.scale.domain()}`);

    const grouped = drawn([bars({ horizontal, layout: 'grouped', fill: seriesFill })]);
    const [ga, gb] = [grouped.rects[0], grouped.rects[1]];
    const across = (r) => (horizontal ? [r.y, r.height] : [r.x, r.width]);
    const band = (horizontal ? grouped.scene.y : grouped.scene.x).scale.bandwidth();
    assert.ok(across(gb)[0] >= across(ga)[0] + across(ga)[1], `${what}: b beside a, not over it`);
    near(across(ga)[1], (band / 2) * 0.9, `${what}: each takes its share less the inner padding`);
    near(horizontal ? ga.x : ga.y + ga.height, horizontal ? grouped.scene.x.scale(0) : grouped.scene.y.scale(0), `${what}: grouped bars stand on 0`);
    // Coloured through the series' scale.
    assert.equal(stacked.fills.get(0), 'rgba(255, 0, 0, 1)');
    assert.equal(stacked.fills.get(1), 'rgba(0, 0, 255, 1)');
  }
});

test('the series legend lists the series beside the plot and covers no bar', () => {
  const legend = { type: 'legend', id: 'series-legend', zIndex: 110, visible: true, position: { type: 'relative', anchor: 'topRight', offsetX: -16, offsetY: 16 },
    source: { markId: 'b', channel: 'color' }, title: null, style: {} };
  for (const horizontal of [false, true]) {
    const { scene, host } = drawn([axis('x', horizontal ? 'left' : 'bottom'), axis('y', horizontal ? 'bottom' : 'left'), bars({ horizontal, layout: 'stacked', fill: seriesFill }), legend]);
    const labels = [...host.querySelectorAll('svg[data-item="series-legend"] .legend-label')].map((n) => n.textContent);
    const swatches = [...host.querySelectorAll('svg[data-item="series-legend"] .legend-swatch')].map((n) => n.getAttribute('fill'));
    assert.deepEqual(labels, ['a', 'b']);
    assert.deepEqual(swatches, ['rgba(255, 0, 0, 1)', 'rgba(0, 0, 255, 1)']);
    const box = scene.items.get('series-legend').box;
    const { plot } = scene;
    assert.ok(box.x >= plot.x + plot.width + LEGEND_GAP - 1e-6, `the legend (${box.x}) stands right of the plot (${plot.x + plot.width})`);
    assert.ok(box.x + box.width <= 600, 'inside the chart');
    for (const p of scene.points) assert.ok(p.rect.x + p.rect.width <= box.x, 'no bar reaches under the legend');
  }
  // A legend placed elsewhere keeps the plot whole.
  const inside = { ...legend, position: { type: 'relative', anchor: 'topLeft', offsetX: 20, offsetY: 20 } };
  const { scene } = drawn([bars({ layout: 'stacked', fill: seriesFill }), inside]);
  assert.equal(scene.plot.width, 600 - 60 - 20);
});

// The column gives the plot no more than the legend and a gap either side;
// a legend that would take more than a quarter of the chart beside the plot
// (its labels long, the chart narrow) lies in a row under it, and the plot
// keeps the chart's width. Either way no bar stands under the legend.
test('the legends stand beside the plot while they are narrow, else in a row under it', () => {
  const legend = { type: 'legend', id: 'series-legend', zIndex: 110, visible: true, position: { type: 'relative', anchor: 'topRight', offsetX: -16, offsetY: 16 },
    source: { markId: 'b', channel: 'color' }, title: null, style: {} };
  const margin = { top: 20, right: 20, bottom: 40, left: 60 };
  for (const width of [900, 600, 240]) {
    const { scene, host } = drawn([axis('x', 'bottom'), axis('y', 'left'), bars({ layout: 'grouped', fill: seriesFill }), legend], { width, margin });
    const box = scene.items.get('series-legend').box;
    const { plot } = scene;
    const beside = box.width + 2 * LEGEND_GAP <= width * LEGEND_COLUMN_SHARE;
    if (beside) {
      near(plot.x + plot.width, width - box.width - 2 * LEGEND_GAP, `${width}: the plot gives way by the legend and 16 either side`);
      near(box.x + box.width, width - LEGEND_GAP, `${width}: 16 from the chart's edge`);
    } else {
      near(plot.width, width - margin.left - margin.right, `${width}: the plot keeps the chart's width`);
      assert.ok(box.y >= plot.y + plot.height + margin.bottom - 1e-6, `${width}: the legend (${box.y}) is under the axis (${plot.y + plot.height})`);
      assert.ok(box.y + box.height <= 400, `${width}: inside the chart`);
      near(box.x + box.width, plot.x + plot.width, `${width}: at the plot's right`);
      const swatches = [...host.querySelectorAll('svg[data-item="series-legend"] .legend-swatch')].map((n) => Number(n.getAttribute('y')));
      assert.equal(new Set(swatches).size, 1, `${width}: the entries side by side in one row`);
    }
    for (const p of scene.points) {
      const overlaps = p.rect.x < box.x + box.width && p.rect.x + p.rect.width > box.x && p.rect.y < box.y + box.height && p.rect.y + p.rect.height > box.y;
      assert.ok(!overlaps, `${width}: no bar under the legend`);
    }
    assert.equal(beside, width >= 600, `${width}: ${beside ? 'beside' : 'under'} the plot`);
  }
});

// A view that keeps its right edge for something else (the readout's strip)
// asks for the legends in rows: under the plot however narrow they are.
test('a view may ask for the legends in rows under the plot', () => {
  const legend = { type: 'legend', id: 'series-legend', zIndex: 110, visible: true, position: { type: 'relative', anchor: 'topRight', offsetX: -16, offsetY: 16 },
    source: { markId: 'b', channel: 'color' }, title: null, style: {} };
  const margin = { top: 20, right: 0, bottom: 40, left: 60 };
  const items = [axis('x', 'bottom'), axis('y', 'left'), bars({ layout: 'grouped', fill: seriesFill }), legend];
  const dom = new JSDOM('<!DOCTYPE html><div id="chart-host"></div>');
  const host = dom.window.document.getElementById('chart-host');
  const scene = render(host, { margin, items }, tableFromSpec({ columns }), { width: 900, height: 400, legendsInRows: true });
  const box = scene.items.get('series-legend').box;
  near(scene.plot.width, 900 - margin.left - margin.right, 'the plot keeps the width');
  assert.ok(box.y > scene.plot.y + scene.plot.height, 'the legend is under the plot');
  const beside = drawn(items, { width: 900, margin });
  assert.ok(beside.scene.items.get('series-legend').box.x >= beside.scene.plot.x + beside.scene.plot.width, 'asked for nothing, it stands beside');
});

test('the value axis ends on a tick at or above the tallest bar', () => {
  for (const tallest of [91664.78, 81000, 61000, 1.3]) {
    const tall = [{ name: 'region', kind: 'categorical', values: ['a', 'b', 'c'] }, { name: 'sales', kind: 'numeric', values: [tallest, tallest / 2, tallest / 7] }];
    for (const height of [300, 400, 620, 735]) {
      const dom = new JSDOM('<!DOCTYPE html><div id="chart-host"></div>');
      const host = dom.window.document.getElementById('chart-host');
      const spec = { margin: { top: 20, right: 20, bottom: 40, left: 70 }, items: [axis('x', 'bottom'), axis('y', 'left'), bars()] };
      const scene = render(host, spec, tableFromSpec({ columns: tall }), { width: 600, height });
      const ticks = [...host.querySelectorAll('svg[data-item="y"] text')].map((n) => Number(n.textContent.replace(/[^\d.]/g, '')));
      const top = Math.max(...ticks.filter(Number.isFinite));
      const what = `${tallest} in ${height} points`;
      assert.ok(top >= tallest, `${what}: the last tick ${top} is below the tallest bar`);
      near(scene.y.scale.domain()[1], top, `${what}: the domain ends on the last tick`);
    }
  }
});

// A histogram's null bar: constants only, an interval on x just past the
// domain (in the room the x axis's inset keeps), as tall as the nulls.
test('a bar of an interval on x spans it, and a bar of constants is drawn once', () => {
  const histogram = [
    { name: 'hist-x', kind: 'numeric', values: [0, 2, 4, 6, 8, 10] },
    { name: 'hist-y', kind: 'numeric', values: [3, 5, 2, 4, 1, 0] },
  ];
  const dom = new JSDOM('<!DOCTYPE html><div id="chart-host"></div>');
  const host = dom.window.document.getElementById('chart-host');
  const value = (v) => ({ type: 'value', value: v });
  // 5 points past the domain and 5 wide, in the 10 points of the inset
  // (the plot is 350 wide: a point is 10 / 350 of the domain).
  const point = 10 / 350;
  const nulls = { type: 'bar', id: 'null-bar', zIndex: 14, visible: true, y: value(4), x0: value(10 + 5 * point), x1: value(10 + 10 * point), y0: value(0),
    fill: { type: 'constant', color: { r: 0.56, g: 0.56, b: 0.58, a: 0.6 } } };
  const items = [
    axis('x-axis', 'bottom', { scaleType: 'linear', domain: { type: 'fixed', min: 0, max: 10 }, inset: { top: 0, right: 10, bottom: 0, left: 0 } }),
    axis('y-axis', 'right', { scaleType: 'linear' }),
    { type: 'area', id: 'hist-area', zIndex: 10, visible: true, x: field('hist-x'), y: field('hist-y') },
    nulls,
  ];
  const scene = render(host, { margin: { top: 4, right: 36, bottom: 16, left: 4 }, items }, tableFromSpec({ columns: histogram }), { width: 400, height: 200 });
  const drawnBars = [...host.querySelectorAll('svg[data-item="null-bar"] path[data-row]')];
  assert.equal(drawnBars.length, 1, 'one bar, not one per row of the table');
  const bar = scene.points.filter((p) => p.markId === 'null-bar').map((p) => p.rect);
  assert.equal(bar.length, 1);
  near(bar[0].x, scene.x.scale(10) + 5, 'it starts at x0');
  near(bar[0].width, 5, 'it ends at x1');
  assert.ok(bar[0].width > 0 && bar[0].height > 0, 'it has an area to see');
  assert.ok(bar[0].x >= scene.x.scale(10), 'beside the domain');
  assert.ok(bar[0].x + bar[0].width <= 400, 'inside the chart');
  near(bar[0].y + bar[0].height, scene.y.scale(0), 'it stands on 0');
  near(bar[0].y, scene.y.scale(4), 'as tall as its count');
  // The fixed domain cuts marks at the plot's edge, but not in the room the
  // inset keeps: the bar is seen whole, and the axis on that side stands
  // beyond it, its labels clear of the bar.
  const clip = host.querySelector('svg[data-item="null-bar"] clipPath rect');
  assert.ok(clip, 'marks are cut on a fixed domain');
  const cut = ['x', 'width'].map((name) => Number(clip.getAttribute(name)));
  assert.ok(cut[0] <= bar[0].x + 1e-6 && bar[0].x + bar[0].width <= cut[0] + cut[1] + 1e-6, `the bar ${bar[0].x}…${bar[0].x + bar[0].width} is inside the cut ${cut}`);
  const labels = [...host.querySelectorAll('svg[data-item="y-axis"] text')];
  assert.ok(labels.length > 0, 'the count axis has labels');
  for (const label of labels) {
    assert.ok(Number(label.getAttribute('x')) >= bar[0].x + bar[0].width - 1e-6, `the label ${label.textContent} starts past the bar`);
  }
});

// Bars over months: upright they take their month's width (less the band's
// padding), grouped or stacked alike; swapped (months down y, values on x)
// they lie across the months from x's 0, and the month axis covers the
// months, not the years since 1970.
test('bars on a time axis take the room between their dates, upright or lying', () => {
  const months = [0, 1, 2, 3, 4, 5].map((m) => Date.UTC(2024, m, 1));
  const timed = [
    { name: 'month', kind: 'temporal', values: months.flatMap((m) => [m, m, m]) },
    { name: 'kind', kind: 'categorical', values: months.flatMap(() => ['a', 'b', 'c']) },
    { name: 'sales', kind: 'numeric', values: months.flatMap((_, i) => [10 + i, 20 + i, 30 + i]) },
  ];
  const render2 = (items) => {
    const dom = new JSDOM('<!DOCTYPE html><div id="chart-host"></div>');
    const host = dom.window.document.getElementById('chart-host');
    const scene = render(host, { margin: { top: 20, right: 20, bottom: 40, left: 60 }, items }, tableFromSpec({ columns: timed }), { width: 600, height: 400 });
    return { scene, rects: scene.points.filter((p) => p.markId === 'b').map((p) => p.rect) };
  };
  const series = (layout) => [{ field: 'kind', layout, domain: ['a', 'b', 'c'], innerPadding: 0.1 }];
  const upright = (layout) => ({ type: 'bar', id: 'b', zIndex: 1, visible: true, x: field('month'), y: field('sales'),
    y0: { type: 'value', value: 0 }, series: series(layout) });
  for (const layout of ['grouped', 'stacked']) {
    const { scene, rects } = render2([axis('x', 'bottom', { scaleType: 'time' }), axis('y', 'left'), upright(layout)]);
    const step = scene.x.scale(months[1]) - scene.x.scale(months[0]);
    const share = layout === 'grouped' ? 3 : 1;
    for (const r of rects) assert.ok(r.width > (step * 0.9) / share * 0.8, `${layout}: a bar ${r.width} wide in a month of ${step}`);
    const [first] = scene.x.scale.domain();
    assert.ok(scene.x.scale(months[0]) - rects.reduce((m, r) => Math.min(m, r.x), Infinity) >= 0, `${layout}: the first month's bars start inside the axis (${first.toISOString()})`);
  }
  // Swapped as the exploration swaps a bar: x0 = old y0, y0 = 0.
  const lying = { type: 'bar', id: 'b', zIndex: 1, visible: true, x: field('sales'), y: field('month'),
    x0: { type: 'value', value: 0 }, y0: { type: 'value', value: 0 }, series: series('stacked') };
  const { scene, rects } = render2([axis('x', 'left', { scaleType: 'time' }), axis('y', 'bottom'), lying]);
  assert.equal(scene.orientationOf(lying), 'horizontal', 'the bars lie across the months');
  const [from, to] = scene.y.scale.domain().map((d) => d.getTime());
  assert.ok(from >= Date.UTC(2023, 10, 1) && to <= Date.UTC(2024, 7, 1), `the month axis spans the months: ${new Date(from).toISOString()} … ${new Date(to).toISOString()}`);
  const step = Math.abs(scene.y.scale(months[1]) - scene.y.scale(months[0]));
  for (const r of rects) {
    assert.ok(r.height > step * 0.5, `a lying bar ${r.height} thick in a month of ${step}`);
    assert.ok(r.width > 0);
  }
  assert.ok(Math.abs(Math.min(...rects.map((r) => r.x)) - scene.x.scale(0)) < 1e-6, 'from 0 on x');
});

// A narrow chart ticks a year of months by quarters: the axis still ends
// half a month past the first and last bars, not at the quarters around
// them (a quarter of empty plot before January).
test('a time axis of bars reaches half a step past them at any width', () => {
  const months = [...Array(12).keys()].map((m) => Date.UTC(2024, m, 1));
  const columns = [
    { name: 'month', kind: 'temporal', values: months },
    { name: 'sales', kind: 'numeric', values: months.map((_, i) => 10 + i) },
  ];
  const halfMonth = 16 * 86400000;
  for (const width of [1200, 560, 320]) {
    const dom = new JSDOM('<!DOCTYPE html><div id="chart-host"></div>');
    const host = dom.window.document.getElementById('chart-host');
    const bars = { type: 'bar', id: 'b', zIndex: 1, visible: true, x: field('month'), y: field('sales'), y0: { type: 'value', value: 0 } };
    const scene = render(host, { margin: { top: 20, right: 20, bottom: 40, left: 60 },
      items: [axis('x', 'bottom', { scaleType: 'time' }), axis('y', 'left'), bars] }, tableFromSpec({ columns }), { width, height: 300 });
    const [from, to] = scene.x.scale.domain().map((d) => d.getTime());
    assert.ok(from >= months[0] - halfMonth && to <= months[11] + halfMonth,
      `${width} px: the axis spans ${new Date(from).toISOString()} … ${new Date(to).toISOString()}`);
    const rects = scene.points.filter((p) => p.markId === 'b').map((p) => p.rect);
    assert.ok(Math.min(...rects.map((r) => r.x)) >= scene.x.scale.range()[0] - 1e-6, `${width} px: the first bar starts inside the axis`);
    assert.ok(Math.max(...rects.map((r) => r.x + r.width)) <= scene.x.scale.range()[1] + 1e-6, `${width} px: the last bar ends inside it`);
  }
});

// A zoomed axis (a fixed range) leaves marks beyond it: they are cut at the
// plot's edge, not drawn over the title, the axes and their labels.
test('marks stay inside the plot when an axis range is fixed', () => {
  const drawn = (yDomain) => {
    const dom = new JSDOM('<!DOCTYPE html><div id="chart-host"></div>');
    const host = dom.window.document.getElementById('chart-host');
    const scene = render(host, { margin: { top: 30, right: 20, bottom: 40, left: 60 },
      items: [axis('x', 'bottom'), axis('y', 'left', yDomain ? { domain: yDomain } : {}), bars()] }, tableFromSpec({ columns }), { width: 500, height: 300 });
    const layer = [...host.querySelectorAll('svg.layer')].find((node) => node.getAttribute('data-item') === 'b');
    const group = layer.querySelector('g');
    const clip = group.getAttribute('clip-path');
    const rect = clip ? host.querySelector(`${clip.slice(4, -1)} rect`) : null;
    return { scene, rect };
  };
  const { scene, rect } = drawn({ type: 'fixed', min: 12, max: 25 });
  assert.ok(rect, 'the bars are clipped');
  assert.deepEqual(['x', 'y', 'width', 'height'].map((k) => Number(rect.getAttribute(k))),
    [scene.plot.x, scene.plot.y, scene.plot.width, scene.plot.height], 'to the plot');
  assert.equal(drawn(null).rect, null, 'an axis fitted to the data cuts nothing');
});
