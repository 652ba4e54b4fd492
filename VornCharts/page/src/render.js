// Draws one chart specification into a host element: one layer per item in
// zIndex order, SVG throughout; a mark above CANVAS_THRESHOLD elements is
// drawn on a canvas layer at its zIndex instead. Returns the drawn scene:
// scales, plot rectangle, item boxes and the marks' points for hit tests.

import { scaleBand, scaleLinear, scaleLog, scalePoint, scaleUtc, scaleOrdinal } from 'd3-scale';
import * as shape from 'd3-shape';
import { Delaunay } from 'd3-delaunay';
import { css, interpolateColors } from './colors.js';
import { formatter, isDateFormat, timeTickFormatter } from './format.js';
import { compileFormula } from './formula.js';
import { column, rowCount } from './data.js';
import { svg, svgText } from './text.js';

export const CANVAS_THRESHOLD = 5000;
const DEFAULT_FONT = "-apple-system, BlinkMacSystemFont, 'Segoe UI', system-ui, sans-serif";
const MARKS = new Set(['bar', 'line', 'area', 'point', 'cell', 'rule', 'functionPlot']);

const CURVES = {
  linear: shape.curveLinear, monotone: shape.curveMonotoneX, catmullRom: shape.curveCatmullRom,
  step: shape.curveStep, stepBefore: shape.curveStepBefore, stepAfter: shape.curveStepAfter,
};
const SYMBOLS = { circle: shape.symbolCircle, square: shape.symbolSquare, diamond: shape.symbolDiamond,
  triangle: shape.symbolTriangle, cross: shape.symbolCross };

function anchorPoint(anchor, width, height) {
  const x = { topLeft: 0, left: 0, bottomLeft: 0, top: 0.5, center: 0.5, bottom: 0.5, topRight: 1, right: 1, bottomRight: 1 }[anchor] ?? 0;
  const y = { topLeft: 0, top: 0, topRight: 0, left: 0.5, center: 0.5, right: 0.5, bottomLeft: 1, bottom: 1, bottomRight: 1 }[anchor] ?? 0;
  return [x * width, y * height, x, y];
}

// The box of a positioned item of the given size. A relative item sits
// against its anchor of the plot area (the chart less its margins), then
// moves by its offsets: a title anchored at the top with a negative offset
// stands in the top margin, a legend at the top right inside the plot.
// Absolute items are placed in the chart's own coordinates.
export function placeItem(position, width, height, plot) {
  if (position?.type === 'relative') {
    const [ax, ay, fx, fy] = anchorPoint(position.anchor, plot.width, plot.height);
    return { x: plot.x + ax - fx * width + (position.offsetX || 0), y: plot.y + ay - fy * height + (position.offsetY || 0), width, height };
  }
  return { x: position?.x || 0, y: position?.y || 0, width, height };
}

function bindingField(binding) { return binding && binding.type === 'field' ? binding.field : null; }

function valueOf(binding, table, row) {
  if (!binding) return null;
  if (binding.type === 'value') return binding.value;
  const c = column(table, binding.field);
  return c ? c.values[row] : null;
}

function fontAttributes(font) {
  return {
    'font-family': font?.family || DEFAULT_FONT, 'font-size': font?.size || 12,
    'font-weight': font?.weight || 400, 'font-style': font?.italic ? 'italic' : 'normal',
  };
}

function dash(array) { return Array.isArray(array) && array.length ? array.join(' ') : null; }

let gradientCounter = 0;
function paint(defs, fill) {
  if (!fill) return 'none';
  if (fill.type === 'solid' || fill.type === 'constant') return css(fill.color);
  if (fill.type === 'none') return 'none';
  if (fill.type === 'gradient' && fill.gradient) {
    const g = fill.gradient;
    gradientCounter += 1;
    const id = `g${gradientCounter}`;
    const node = svg(defs, g.type === 'radial' ? 'radialGradient' : 'linearGradient', { id });
    if (g.type !== 'radial') {
      const angle = ((g.angle ?? 90) * Math.PI) / 180;
      svgAttributes(node, { x1: 0.5 - Math.cos(angle) / 2, y1: 0.5 - Math.sin(angle) / 2, x2: 0.5 + Math.cos(angle) / 2, y2: 0.5 + Math.sin(angle) / 2 });
    }
    for (const stop of g.stops || []) svg(node, 'stop', { offset: stop.offset, 'stop-color': css(stop.color) });
    return `url(#${id})`;
  }
  return 'none';
}
function svgAttributes(node, attributes) { for (const [k, v] of Object.entries(attributes)) node.setAttribute(k, String(v)); }

function roundedRectPath(x, y, w, h, r) {
  const clamp = (v) => Math.max(0, Math.min(Number(v) || 0, w / 2, h / 2));
  const tl = clamp(r?.topLeft); const tr = clamp(r?.topRight); const br = clamp(r?.bottomRight); const bl = clamp(r?.bottomLeft);
  return `M${x + tl},${y}H${x + w - tr}Q${x + w},${y} ${x + w},${y + tr}V${y + h - br}Q${x + w},${y + h} ${x + w - br},${y + h}`
    + `H${x + bl}Q${x},${y + h} ${x},${y + h - bl}V${y + tl}Q${x},${y} ${x + tl},${y}Z`;
}

// ---- scales

function valuesOfField(table, field) { const c = column(table, field); return c ? c.values : []; }

function fieldKind(table, binding) {
  const field = bindingField(binding);
  if (!field) return typeof binding?.value === 'string' ? 'categorical' : 'numeric';
  return column(table, field)?.kind || 'numeric';
}

function axisFor(items, orientation) {
  const edges = orientation === 'x' ? ['bottom', 'top', 'horizontalCenter'] : ['left', 'right', 'verticalCenter'];
  return items.find((i) => i.type === 'axis' && i.visible !== false && edges.includes(i.axisEdge)) || null;
}

const categoryCollator = new Intl.Collator(undefined, { numeric: true, sensitivity: 'base' });

// The categories in the axis's sort: by name, or by the aggregate of a field
// over each category's rows (categories without a number go last, either
// way). Equal keys keep their data order.
function sortedCategories(domain, sort, table, categoryField) {
  if (!sort) return domain;
  const direction = sort.order === 'desc' ? -1 : 1;
  if (sort.by !== 'field') return [...domain].sort((a, b) => direction * categoryCollator.compare(a, b));
  if (!sort.field || !categoryField) return domain;
  const categories = valuesOfField(table, categoryField);
  const values = valuesOfField(table, sort.field);
  const totals = new Map();
  categories.forEach((category, row) => {
    const value = values[row];
    if (category === null || typeof value !== 'number' || !Number.isFinite(value)) return;
    const key = String(category);
    const total = totals.get(key) || { sum: 0, count: 0, min: Infinity, max: -Infinity };
    total.sum += value; total.count += 1; total.min = Math.min(total.min, value); total.max = Math.max(total.max, value);
    totals.set(key, total);
  });
  const keyOf = (category) => {
    const total = totals.get(category);
    if (!total) return null;
    return { mean: total.sum / total.count, min: total.min, max: total.max }[sort.aggregate] ?? total.sum;
  };
  return [...domain].sort((a, b) => {
    const ka = keyOf(a); const kb = keyOf(b);
    if (ka === null || kb === null) return (ka === null) - (kb === null);
    return direction * (ka - kb);
  });
}

// The run of categories the axis shows (all without a window).
function windowed(categories, window) {
  if (!window) return categories;
  const start = Math.max(0, window.startIndex || 0);
  return categories.slice(start, start + Math.max(0, window.count || 0));
}

// How many ticks an axis asks for along `length` pixels: its fixed count, or
// one per `maxDensityPx` (80 unless set), at least two.
export function axisTickCount(axis, length) {
  if (axis?.tickCount?.type === 'fixed') return axis.tickCount.count;
  return Math.max(2, Math.floor(length / (axis?.tickCount?.maxDensityPx || 80)));
}

// What an orientation's scale is made of: the marks' bindings along it, the
// kind of its first field and whether it lays categories out in bands.
function scaleKind(spec, table, orientation) {
  const items = spec.items || [];
  const axis = axisFor(items, orientation);
  const marks = items.filter((i) => MARKS.has(i.type) && i.visible !== false);
  const bindings = [];
  for (const m of marks) {
    const keys = orientation === 'x' ? ['x', 'x0', 'x1'] : ['y', 'y0', 'y1'];
    for (const k of keys) if (m[k]) bindings.push(m[k]);
  }
  const firstField = bindings.find((b) => b.type === 'field');
  const kind = firstField ? fieldKind(table, firstField) : (bindings.some((b) => typeof b.value === 'string') ? 'categorical' : 'numeric');
  const scaleType = axis?.scaleType || (kind === 'categorical' ? 'band' : kind === 'temporal' ? 'time' : 'linear');
  const banded = scaleType === 'band' || scaleType === 'ordinal' || scaleType === 'point' || kind === 'categorical';
  const timed = !banded && (scaleType === 'time' || kind === 'temporal');
  return { axis, marks, bindings, firstField, kind, scaleType, banded, timed };
}

// Bars lie along the axis that holds their categories: a bar whose y is laid
// out in bands or in time while its x is neither runs horizontally from its
// x0 (a swapped bar chart, months down the y axis included). An area given
// an x0 (its baseline on x) is horizontal too.
export function markOrientations(spec, table) {
  const x = scaleKind(spec, table, 'x');
  const y = scaleKind(spec, table, 'y');
  const lying = (y.banded || y.timed) && !x.banded && !x.timed;
  return (mark) => {
    if (mark.type === 'bar') return lying ? 'horizontal' : 'vertical';
    if (mark.type === 'area') return mark.x0 !== null && mark.x0 !== undefined ? 'horizontal' : 'vertical';
    return 'vertical';
  };
}

// The series a mark splits its rows into: the field, its values in order
// (the encoding's own order, else first appearance, a missing value named
// "NULL" as the colour scale names it) and each row's place among them.
export function seriesOf(mark, table) {
  const series = mark.series?.[0];
  const c = series ? column(table, series.field) : null;
  if (!c) return null;
  const name = (v) => (v === null || v === undefined ? 'NULL' : String(v));
  const domain = Array.isArray(series.domain) ? series.domain.map(String) : [];
  for (const v of c.values) if (!domain.includes(name(v))) domain.push(name(v));
  const indexOf = new Map(domain.map((d, i) => [d, i]));
  const layout = ['stacked', 'grouped', 'split'].includes(series.layout) ? series.layout : 'stacked';
  const padding = Number(series.innerPadding);
  return { field: series.field, domain, layout, innerPadding: Number.isFinite(padding) ? Math.min(0.9, Math.max(0, padding)) : 0.1,
    index: (row) => indexOf.get(name(c.values[row])) ?? 0 };
}

// Where stacked series reach along their value axis: for each category the
// baseline plus the sum of its positive values, and plus the sum of its
// negative ones. Null when no mark of this orientation stacks.
function stackedExtent(spec, table, orientation) {
  const orientationOf = markOrientations(spec, table);
  let min = Infinity;
  let max = -Infinity;
  for (const mark of spec.items || []) {
    if ((mark.type !== 'bar' && mark.type !== 'area') || mark.visible === false || mark.series?.[0]?.layout !== 'stacked') continue;
    const horizontal = orientationOf(mark) === 'horizontal';
    if ((orientation === 'x') !== horizontal) continue;
    const valueBinding = horizontal ? mark.x : mark.y;
    const categoryBinding = horizontal ? mark.y : mark.x;
    const base = Number(valueOf(horizontal ? mark.x0 : mark.y0, table, 0) ?? 0) || 0;
    const sums = new Map();
    for (let r = 0; r < rowCount(table); r += 1) {
      const v = valueOf(valueBinding, table, r);
      if (typeof v !== 'number' || !Number.isFinite(v)) continue;
      const key = String(valueOf(categoryBinding, table, r));
      const sum = sums.get(key) || { up: 0, down: 0 };
      if (v >= 0) sum.up += v; else sum.down += v;
      sums.set(key, sum);
    }
    for (const { up, down } of sums.values()) { min = Math.min(min, base + down); max = Math.max(max, base + up); }
  }
  return min <= max ? [min, max] : null;
}

function buildScale(spec, table, orientation, plot) {
  const { axis, marks, bindings, firstField, kind, scaleType, banded } = scaleKind(spec, table, orientation);
  const range = orientation === 'x' ? [plot.x, plot.x + plot.width] : [plot.y + plot.height, plot.y];
  if (banded) {
    const domain = [];
    for (const b of bindings) {
      if (b.type === 'value' && typeof b.value === 'string' && !domain.includes(b.value)) domain.push(b.value);
      if (b.type === 'field') for (const v of valuesOfField(table, b.field)) if (v !== null && !domain.includes(String(v))) domain.push(String(v));
    }
    const categoryField = firstField?.field;
    const categories = sortedCategories(domain, axis?.sort, table, categoryField);
    const shown = windowed(categories, axis?.visibleWindow);
    const band = scaleType === 'point' ? scalePoint().padding(0.5) : scaleBand().paddingInner(axis?.bandPadding ?? 0.1).paddingOuter(0.05);
    const firstIndex = axis?.visibleWindow ? Math.max(0, axis.visibleWindow.startIndex || 0) : 0;
    // Categories read down a vertical axis as they read along a horizontal
    // one: the first at the top.
    const bands = orientation === 'x' ? range : [plot.y, plot.y + plot.height];
    return { scale: band.domain(shown).range(bands), kind: 'band', axis, categoryCount: domain.length, firstIndex, categories };
  }
  let min = Infinity;
  let max = -Infinity;
  // A bar's baseline across its categories (a lying bar's y0, a standing
  // one's x0) is not drawn: it does not stretch the category axis. A bar
  // with no category there (an interval from x0 to x1) is drawn from it.
  const orientationOf = markOrientations(spec, table);
  const undrawn = new Set();
  for (const m of marks) {
    if (m.type !== 'bar') continue;
    const horizontal = orientationOf(m) === 'horizontal';
    if (horizontal && orientation === 'y' && m.y) undrawn.add(m.y0);
    if (!horizontal && orientation === 'x' && m.x) undrawn.add(m.x0);
  }
  for (const b of bindings) {
    if (undrawn.has(b)) continue;
    const values = b.type === 'field' ? valuesOfField(table, b.field) : [b.value];
    for (const v of values) if (typeof v === 'number' && Number.isFinite(v)) { if (v < min) min = v; if (v > max) max = v; }
  }
  // Bars and areas stand on 0 along their values; stacks reach their sums.
  for (const m of marks) {
    if (m.type === 'bar' || m.type === 'area') {
      if ((orientation === 'x') === (orientationOf(m) === 'horizontal')) { min = Math.min(min, 0); max = Math.max(max, 0); }
    }
    if (m.type === 'functionPlot' && orientation === 'x' && Array.isArray(m.domain)) { min = Math.min(min, m.domain[0]); max = Math.max(max, m.domain[1]); }
    if (m.type === 'functionPlot' && orientation === 'y') { for (const v of sampleFunction(m)) { min = Math.min(min, v[1]); max = Math.max(max, v[1]); } }
  }
  const stacked = stackedExtent(spec, table, orientation);
  if (stacked) { min = Math.min(min, stacked[0]); max = Math.max(max, stacked[1]); }
  const timeLike = scaleType === 'time' || kind === 'temporal';
  // Bars standing (or lying) on a time axis take the room between their
  // dates: the axis reaches half a step past the first and the last.
  const step = timeLike ? barTimeStep(spec, table, orientation, orientationOf) : null;
  if (step) { min -= step / 2; max += step / 2; }
  if (!(min <= max)) { min = 0; max = 1; }
  if (min === max) { min -= 1; max += 1; }
  const fixed = axis?.domain?.type === 'fixed' ? [axis.domain.min, axis.domain.max] : null;
  // A fixed range above 0 is drawn on a log scale whatever the data holds:
  // a bar's foot at 0 stands on the range's lower end.
  const logFixed = scaleType === 'log' && fixed && fixed[0] > 0 && fixed[1] > 0;
  let scale = logFixed || (scaleType === 'log' && !fixed && min > 0) ? scaleLog() : timeLike ? scaleUtc() : scaleLinear();
  scale = scale.domain(fixed || (timeLike ? [new Date(min), new Date(max)] : [min, max])).range(range);
  if (logFixed) {
    // Only values a log scale cannot place (0 and below) go to the range's
    // foot; others outside the range are drawn outside it, as on a linear axis.
    const log = scale;
    const foot = log.range()[0];
    scale = Object.assign((v) => (v > 0 ? log(v) : foot), log);
  }
  // Rounded out with the axis's own tick count, so that the last tick stands
  // at the domain's end and no mark rises above it. Bars on dates already
  // have their half step of room: rounding to the ticks (quarters, on a
  // narrow chart) would add empty months.
  if (!fixed && !step) scale = scale.nice(axisTickCount(axis, orientation === 'x' ? plot.width : plot.height));
  const info = { scale, kind: timeLike ? 'time' : 'linear', axis };
  if (step) info.stepPx = Math.abs(scale(new Date(min + step)) - scale(new Date(min)));
  return info;
}

// The smallest distance between two successive dates that the bars of this
// orientation stand on (their category binding), in the data's units; null
// when no bar stands on these dates. A single date takes a day.
function barTimeStep(spec, table, orientation, orientationOf) {
  const dates = new Set();
  for (const mark of spec.items || []) {
    if (mark?.type !== 'bar' || mark.visible === false) continue;
    const horizontal = orientationOf(mark) === 'horizontal';
    if ((orientation === 'y') !== horizontal) continue;
    const binding = horizontal ? mark.y : mark.x;
    const values = binding?.type === 'field' ? valuesOfField(table, binding.field) : [binding?.value];
    for (const v of values) if (typeof v === 'number' && Number.isFinite(v)) dates.add(v);
  }
  if (dates.size === 0) return null;
  const sorted = [...dates].sort((a, b) => a - b);
  let step = Infinity;
  for (let i = 1; i < sorted.length; i += 1) step = Math.min(step, sorted[i] - sorted[i - 1]);
  return Number.isFinite(step) && step > 0 ? step : 86400000;
}

function position(scaleInfo, value) {
  if (value === null || value === undefined) return null;
  if (scaleInfo.kind === 'band') {
    const p = scaleInfo.scale(String(value));
    if (p === undefined) return null;
    return p + (scaleInfo.scale.bandwidth ? scaleInfo.scale.bandwidth() / 2 : 0);
  }
  const p = scaleInfo.scale(scaleInfo.kind === 'time' ? new Date(value) : value);
  return Number.isFinite(p) ? p : null;
}

// ---- colours and sizes by binding

function colorFunction(binding, table, fallback) {
  if (!binding) return () => fallback;
  if (binding.type === 'constant') { const c = css(binding.color); return () => c; }
  if (binding.type === 'gradient') return () => fallback;
  const c = column(table, binding.field);
  const range = binding.scale?.range || [];
  if (!c) return () => fallback;
  if (c.kind === 'categorical' || binding.scale?.kind === 'ordinal') {
    const domain = (binding.scale?.domain || []).map(String);
    for (const v of c.values) if (v !== null && !domain.includes(String(v))) domain.push(String(v));
    const ordinal = scaleOrdinal().domain(domain).range(range.map((x) => css(x)));
    // A scale that names "NULL" among its values colours missing ones so.
    const missing = domain.includes('NULL') ? ordinal('NULL') : fallback;
    return (row) => (c.values[row] === null ? missing : ordinal(String(c.values[row])));
  }
  // A scale with a numeric domain of its own maps those values to the
  // range's colours in order (−1, 0, 1 to red, white, blue), whatever the
  // data's extent; without one, the data's extent spans the range.
  const stops = (binding.scale?.domain || []).filter((v) => typeof v === 'number');
  if (stops.length >= 2) {
    return (row) => (c.values[row] === null ? fallback : css(interpolateColors(range, domainPosition(stops, c.values[row]))));
  }
  let min = Infinity; let max = -Infinity;
  for (const v of c.values) if (v !== null) { min = Math.min(min, v); max = Math.max(max, v); }
  return (row) => (c.values[row] === null ? fallback : css(interpolateColors(range, max > min ? (c.values[row] - min) / (max - min) : 0.5)));
}

// Where a value stands along a scale's domain stops, 0 at the first and 1 at
// the last, linear between neighbouring stops; beyond them, the ends.
export function domainPosition(stops, value) {
  const n = stops.length;
  if (!(value > stops[0])) return 0;
  if (value >= stops[n - 1]) return 1;
  for (let i = 0; i < n - 1; i += 1) {
    if (value <= stops[i + 1]) {
      const span = stops[i + 1] - stops[i];
      return (i + (span > 0 ? (value - stops[i]) / span : 0)) / (n - 1);
    }
  }
  return 1;
}

// The size of a rectangle item: fixed, the plot's height at a fixed width,
// or the whole plot; without one, a default box.
function rectSize(size, plot) {
  if (size?.type === 'fixed') return { width: size.width, height: size.height };
  if (size?.type === 'fillHeight') return { width: size.width, height: plot.height };
  if (size?.type === 'fill') return { width: plot.width, height: plot.height };
  return { width: 100, height: 60 };
}

function numberFunction(binding, table, fallback) {
  if (!binding) return () => fallback;
  if (binding.type === 'constant') return () => binding.value;
  const c = column(table, binding.field);
  if (!c) return () => fallback;
  let min = Infinity; let max = -Infinity;
  for (const v of c.values) if (typeof v === 'number') { min = Math.min(min, v); max = Math.max(max, v); }
  const [lo, hi] = binding.range || [0, 1];
  return (row) => (typeof c.values[row] === 'number' && max > min ? lo + ((c.values[row] - min) / (max - min)) * (hi - lo) : (lo + hi) / 2);
}

function shapeFunction(binding, table) {
  if (!binding) return () => 'circle';
  if (binding.type === 'constant') return () => binding.shape || 'circle';
  const c = column(table, binding.field);
  const domain = (binding.domain || []).map(String);
  const range = binding.range || ['circle'];
  return (row) => {
    const i = c ? domain.indexOf(String(c.values[row])) : -1;
    return range[(i < 0 ? 0 : i) % range.length];
  };
}

export function sampleFunction(mark) {
  let f;
  try { f = compileFormula(mark.expression); } catch { return []; }
  const [a, b] = Array.isArray(mark.domain) ? mark.domain : [0, 1];
  const n = Math.max(2, Math.min(5000, mark.sampleCount || 200));
  const out = [];
  for (let i = 0; i < n; i += 1) {
    const x = a + ((b - a) * i) / (n - 1);
    const y = f(x);
    if (Number.isFinite(y)) out.push([x, y]);
  }
  return out;
}

// ---- the scene

export function render(host, spec, table, options = {}) {
  const doc = host.ownerDocument;
  while (host.firstChild) host.removeChild(host.firstChild);
  const width = options.width || host.clientWidth || 640;
  const height = options.height || host.clientHeight || 400;
  const margin = { top: 0, right: 0, bottom: 0, left: 0, ...(spec.margin || {}) };
  // The axes' insets keep room beside the plot: the plot gives way by the
  // largest inset any axis asks for on each side. What a chart places in
  // that room (a histogram's null bar past its domain) is drawn there, and
  // the axis on that side stands beyond it.
  const insetRoom = { top: 0, right: 0, bottom: 0, left: 0 };
  for (const item of spec.items || []) {
    if (item?.type !== 'axis' || !item.inset || typeof item.inset !== 'object') continue;
    for (const side of ['top', 'right', 'bottom', 'left']) {
      const inset = Number(item.inset[side]);
      if (!Number.isFinite(inset) || inset <= 0) continue;
      margin[side] = Math.max(margin[side], (spec.margin?.[side] || 0) + inset);
      insetRoom[side] = Math.max(insetRoom[side], inset);
    }
  }
  const scene = { width, height, insetRoom, items: new Map(), points: [], marks: [], markLabels: [], warnings: [], hidden: options.hidden || new Set() };
  // Texts are measured as drawn (an axis's labels decide whether they turn).
  scene.measure = (font, lines) => {
    const probe = svg(host, 'svg', { width: 0, height: 0 });
    try { return measuredTextWidth(probe, font, lines); } finally { probe.remove(); }
  };
  if (spec.background) host.style.background = css(spec.background);
  else host.style.background = 'transparent';
  scene.orientationOf = markOrientations(spec, table);
  // The legends anchored on the plot's right stand in a column of their
  // own beside it, as wide as the widest and a gap either side, while that
  // takes at most a quarter of the chart; wider (long labels, a narrow
  // chart) they lie in rows under the plot instead, so that the plot keeps
  // the chart's width.
  const columnLegends = (spec.items || []).filter(standsInLegendColumn);
  const widestLegend = legendsWidth(host, spec, table, columnLegends);
  const inRows = widestLegend > 0 && (options.legendsInRows === true || widestLegend + 2 * LEGEND_GAP > width * LEGEND_COLUMN_SHARE);
  const legendColumn = widestLegend > 0 && !inRows ? widestLegend + 2 * LEGEND_GAP : 0;
  // The rows under the plot, with the gap above them.
  let legendRows = 0;
  // The plot inside the margins, less the legends' column on the right or
  // their rows below.
  const layOut = () => {
    const right = legendColumn > 0 ? Math.max(margin.right, Math.min(width / 2, legendColumn + rightAxisRoom)) : margin.right;
    scene.plot = { x: margin.left, y: margin.top, width: Math.max(1, width - margin.left - right),
      height: Math.max(1, height - margin.top - margin.bottom - legendRows) };
    scene.x = buildScale(spec, table, 'x', scene.plot);
    scene.y = buildScale(spec, table, 'y', scene.plot);
  };
  // The margins grow where an axis's labels and title would reach past the
  // chart's edge (a long value's labels push a vertical title out); one
  // more layout takes the scales' new ticks.
  let rightAxisRoom = 0;
  layOut();
  const growMargins = () => {
    for (let pass = 0; pass < 2; pass += 1) {
      let grew = false;
      for (const axis of spec.items || []) {
        if (axis?.type !== 'axis' || axis.visible === false) continue;
        let room = 0;
        try { room = Math.ceil(axisRoom(scene, axis)); } catch { continue; }
        const side = axis.axisEdge;
        if (side === 'right' && legendColumn > 0) {
          if (room > rightAxisRoom) { rightAxisRoom = room; grew = true; }
        } else if (['top', 'bottom', 'left', 'right'].includes(side) && room > margin[side] && room < (side === 'left' || side === 'right' ? width : height) / 2) {
          margin[side] = room;
          grew = true;
        }
      }
      if (!grew) break;
      layOut();
    }
  };
  growMargins();
  if (inRows) {
    // As wide as the plot, the rows' height taken from under it.
    scene.legendRows = legendRowSlots(host, spec, table, columnLegends, scene.plot.width);
    legendRows = scene.legendRows.height + LEGEND_GAP;
    layOut();
    growMargins();
    const top = height - LEGEND_GAP / 2 - scene.legendRows.height;
    for (const slot of scene.legendRows.slots.values()) slot.y += top;
  }
  const { plot } = scene;
  // The legends' column: their anchors are those of the plot widened to the
  // chart's right edge (a legend's own offset keeps it that far from it).
  if (legendColumn > 0) scene.legendArea = { x: plot.x, y: plot.y, width: Math.max(1, width - plot.x), height: plot.height };
  const items = (spec.items || []).map((item, order) => ({ item, order }))
    .sort((a, b) => (a.item.zIndex || 0) - (b.item.zIndex || 0) || a.order - b.order);
  for (const { item } of items) {
    if (!item || typeof item !== 'object' || item.visible === false) continue;
    try {
      drawItem(doc, host, scene, spec, table, item);
    } catch (error) {
      scene.warnings.push({ code: 'drawFailed', itemId: String(item.id ?? ''), message: String(error?.message || error) });
    }
  }
  return scene;
}

function layer(doc, host, scene, item) {
  const root = svg(host, 'svg', { width: scene.width, height: scene.height, class: 'layer', 'data-item': item.id });
  root.style.position = 'absolute';
  root.style.left = '0';
  root.style.top = '0';
  root.style.pointerEvents = 'none';
  const defs = svg(root, 'defs');
  const g = svg(root, 'g', { 'data-item': item.id });
  return { root, defs, g };
}

function remember(scene, item, box) { scene.items.set(item.id, { item, box }); }

// The width of a text's lines as the page draws them (an estimate where
// there is no layout, as under jsdom).
function measuredTextWidth(g, font, lines) {
  const size = font.size || 12;
  const probe = svg(g, 'text', { ...fontAttributes(font) });
  let width = 0;
  for (const line of lines) {
    probe.textContent = line;
    const measured = typeof probe.getComputedTextLength === 'function' ? probe.getComputedTextLength() : 0;
    width = Math.max(width, measured > 0 ? measured : line.length * size * 0.55);
  }
  probe.remove();
  return width;
}

function drawItem(doc, host, scene, spec, table, item) {
  const { defs, g, root } = layer(doc, host, scene, item);
  if (scene.hidden.has(item.id)) root.style.visibility = 'hidden';
  switch (item.type) {
    case 'rect': {
      const size = rectSize(item.size, scene.plot);
      const box = placeItem(item.position, size.width, size.height, scene.plot);
      const style = item.style || {};
      svg(g, 'path', { d: roundedRectPath(box.x, box.y, box.width, box.height, style.cornerRadius), fill: paint(defs, style.fill),
        stroke: style.stroke ? css(style.stroke.color) : null, 'stroke-width': style.stroke?.width, 'stroke-dasharray': dash(style.stroke?.dashArray),
        opacity: style.opacity ?? 1 });
      remember(scene, item, box);
      break;
    }
    case 'text': {
      const font = item.font || {};
      const size = font.size || 12;
      const lines = String(item.text ?? '').split('\n');
      const w = measuredTextWidth(g, font, lines);
      const h = lines.length * size * 1.2;
      const box = placeItem(item.position, item.size?.type === 'fixed' ? item.size.width : w, h, scene.plot);
      const anchor = item.alignment === 'center' ? 'middle' : item.alignment === 'trailing' ? 'end' : 'start';
      const tx = anchor === 'middle' ? box.x + box.width / 2 : anchor === 'end' ? box.x + box.width : box.x;
      const node = svg(g, 'text', { ...fontAttributes(font), fill: css(item.color, 'black'), 'text-anchor': anchor,
        transform: item.rotation ? `rotate(${item.rotation} ${box.x + box.width / 2} ${box.y + box.height / 2})` : null });
      lines.forEach((line, i) => {
        const span = svg(node, 'tspan', { x: tx, y: box.y + size * (i + 0.95) });
        span.appendChild(doc.createTextNode(line));
      });
      remember(scene, item, box);
      break;
    }
    case 'axis': drawAxis(g, scene, item); break;
    case 'legend': drawLegend(g, defs, scene, spec, table, item); break;
    case 'image': {
      const w = item.naturalWidth || 64; const h = item.naturalHeight || 64;
      const box = placeItem(item.position, item.size?.type === 'fixed' ? item.size.width : w, item.size?.type === 'fixed' ? item.size.height : h, scene.plot);
      const fit = { contain: 'xMidYMid meet', cover: 'xMidYMid slice', stretch: 'none' }[item.style?.fit] || 'xMidYMid meet';
      const picture = svg(g, 'image', { x: box.x, y: box.y, width: box.width, height: box.height, preserveAspectRatio: fit,
        href: `vorn-chart-asset://asset/${encodeURIComponent(String(item.assetId ?? ''))}`, opacity: item.style?.opacity ?? 1 });
      // An asset that is missing (or refused) leaves the place empty rather
      // than showing the engine's broken-image sign.
      picture.addEventListener('error', () => picture.setAttribute('visibility', 'hidden'));
      remember(scene, item, box);
      break;
    }
    default:
      if (MARKS.has(item.type) && hasFixedAxis(spec)) clipToPlot(defs, g, withInsetRoom(scene));
      if (MARKS.has(item.type) || item.type === 'annotation') drawMark(doc, host, g, defs, root, scene, table, item);
  }
}

// A zoomed axis (a fixed range) leaves marks outside it: they are cut at
// the plot's edge rather than drawn over the title and the axes. Fitted
// axes hold every mark, and points on their edge keep their whole symbol.
function hasFixedAxis(spec) {
  return (spec.items || []).some((item) => item?.type === 'axis' && item.domain?.type === 'fixed');
}

// The plot with the room its axes' insets keep around it.
function withInsetRoom(scene) {
  const { plot } = scene;
  const room = scene.insetRoom || {};
  const [top, right, bottom, left] = ['top', 'right', 'bottom', 'left'].map((side) => room[side] || 0);
  return { x: plot.x - left, y: plot.y - top, width: plot.width + left + right, height: plot.height + top + bottom };
}

let clipCount = 0;
function clipToPlot(defs, g, plot) {
  clipCount += 1;
  const id = `plot-clip-${clipCount}`;
  const clip = svg(defs, 'clipPath', { id });
  svg(clip, 'rect', { x: plot.x, y: plot.y, width: plot.width, height: plot.height });
  g.setAttribute('clip-path', `url(#${id})`);
}

// The angle a tick label turns by (degrees, clockwise on screen as SVG
// turns), as the chart stores it: the text "auto" or a zero angle without
// the mode "fixed" is automatic, drawn level (the page measures no text to
// decide a turn); anything else is that fixed angle.
export function tickRotationAngle(style) {
  const stored = style?.tickRotation;
  if (stored === 'auto') return 0;
  const angle = Number(stored ?? 0);
  return Number.isFinite(angle) ? angle % 360 : 0;
}

// Where one tick label stands. The anchor ("start", "middle", "end") names
// the point of the label that sits at the tick, read along the axis: on a
// horizontal axis the text's start, middle or end; on a vertical axis its
// top, middle or bottom (a vertical axis's labels always read away from the
// line). A turned label turns about that point. The spacing
// (tickTextCrossOffset) moves the label away from the line, or towards it
// when negative. A turned label's point moves out far enough that the
// label's near side clears the tick: half the text's height, and for a
// centred label on a horizontal axis half its turned run, estimated from
// its length (the page lays out no text to measure it).
export function tickLabelPlacement({ horizontal, sign, at, p, tickLength, fontSize, style, length = 0 }) {
  const anchor = ['start', 'middle', 'end'].includes(style?.tickTextAnchor) ? style.tickTextAnchor : 'middle';
  const spacing = Number(style?.tickTextCrossOffset);
  const cross = Number.isFinite(spacing) ? spacing : 0;
  const angle = tickRotationAngle(style);
  const radians = (angle * Math.PI) / 180;
  if (horizontal) {
    if (!angle) return { x: p, y: at + sign * (tickLength + fontSize + cross), 'text-anchor': anchor };
    const run = anchor === 'middle' ? (length * fontSize * 0.55) / 2 : 0;
    const out = 3 + (fontSize / 2) * Math.abs(Math.cos(radians)) + run * Math.abs(Math.sin(radians));
    const y = Math.round((at + sign * (tickLength + cross + out)) * 100) / 100;
    return { x: p, y, 'text-anchor': anchor, 'dominant-baseline': 'central', transform: `rotate(${angle} ${p} ${y})` };
  }
  const textAnchor = sign < 0 ? 'end' : 'start';
  const x = at + sign * (tickLength + 3 + cross);
  if (!angle) {
    const y = anchor === 'start' ? p + fontSize * 0.8 : anchor === 'end' ? p : p + fontSize / 3;
    return { x, y, 'text-anchor': textAnchor };
  }
  const baseline = { start: 'hanging', middle: 'central', end: 'alphabetic' }[anchor];
  return { x, y: p, 'text-anchor': textAnchor, 'dominant-baseline': baseline, transform: `rotate(${angle} ${x} ${p})` };
}

// How far beyond the axis line its tick labels reach (an estimate: the
// page measures no text), with the spacing and rotation the style gives.
export function tickLabelsReach({ horizontal, tickLength, fontSize, style, longest = 0, longestWidth = null }) {
  const spacing = Number(style?.tickTextCrossOffset);
  const cross = Number.isFinite(spacing) ? spacing : 0;
  const radians = (tickRotationAngle(style) * Math.PI) / 180;
  const run = longestWidth ?? longest * fontSize * 0.55;
  const across = horizontal
    ? fontSize * Math.abs(Math.cos(radians)) + run * Math.abs(Math.sin(radians))
    : 3 + run * Math.abs(Math.cos(radians)) + fontSize * Math.abs(Math.sin(radians));
  return Math.max(tickLength, tickLength + cross + across);
}

// Whether an axis's labels turn as they need (the style's automatic
// rotation: the text "auto", or an angle of 0 not marked fixed).
export function turnsAutomatically(style) {
  if (style?.tickRotation === 'auto') return true;
  const angle = Number(style?.tickRotation ?? 0);
  return (!Number.isFinite(angle) || angle === 0) && style?.tickRotationMode !== 'fixed';
}

// Labels of a horizontal axis that turn automatically and would touch their
// neighbours level ("Zürich-OstМосква") are turned a quarter of the way
// down, or straight down when even that leaves them touching; the end of
// each label stands at its tick. Labels still too close for that are shown
// one in so many, the rest left blank. The style the labels are drawn with
// and the width of the longest, as measured.
function turnedToFit(scene, axis, horizontal, ticks, fontSize) {
  const style = axis.style || {};
  const font = { family: style.tickFontFamily, size: fontSize };
  const widths = scene.measure ? ticks.map((t) => scene.measure(font, [t.label])) : ticks.map((t) => t.label.length * fontSize * 0.55);
  const longestWidth = Math.max(0, ...widths);
  if (!horizontal || !turnsAutomatically(style) || ticks.length < 2) return { style, longestWidth };
  let spacing = Infinity;
  for (let i = 1; i < ticks.length; i += 1) spacing = Math.min(spacing, Math.abs(ticks[i].p - ticks[i - 1].p));
  const clear = fontSize * 0.5;
  if (!(spacing < Infinity) || longestWidth + clear <= spacing) return { style, longestWidth };
  // A turned label takes its line's height across the axis, and 1/sin of
  // it along the axis when turned by 45 degrees.
  const line = fontSize * 1.2;
  const angle = line * Math.SQRT2 + clear <= spacing ? -45 : -90;
  const every = Math.max(1, Math.ceil((line + clear) / spacing));
  if (every > 1) ticks.forEach((t, i) => { if (i % every) t.label = ''; });
  return { style: { ...style, tickRotation: angle, tickRotationMode: 'fixed', tickTextAnchor: 'end' }, longestWidth };
}

// An axis as it is laid out along the plot: where its line stands, which
// way its labels go, and each tick with its place and label text.
function axisTicks(scene, axis) {
  const { plot } = scene;
  const horizontal = ['bottom', 'top', 'horizontalCenter'].includes(axis.axisEdge);
  const info = horizontal ? scene.x : scene.y;
  const edge = axis.axisEdge;
  // An axis on an edge stands beyond the room the insets keep there.
  const room = scene.insetRoom?.[edge] || 0;
  const at = edge === 'bottom' ? plot.y + plot.height + room : edge === 'top' ? plot.y - room : edge === 'left' ? plot.x - room
    : edge === 'right' ? plot.x + plot.width + room : horizontal ? plot.y + plot.height / 2 : plot.x + plot.width / 2;
  const sign = edge === 'top' || edge === 'left' ? -1 : 1;
  const count = axisTickCount(axis, horizontal ? plot.width : plot.height);
  // A fixed count is the scale's hint (nice steps near it); listed values are
  // the ticks themselves, within the domain.
  const listed = axis.tickCount?.type === 'values' && Array.isArray(axis.tickCount.values) ? axis.tickCount.values.filter((v) => typeof v === 'number' && Number.isFinite(v)) : null;
  const inDomain = (v) => { const [a, b] = info.scale.domain().map(Number); return v >= Math.min(a, b) && v <= Math.max(a, b); };
  const raw = info.kind === 'band' ? info.scale.domain()
    : listed ? listed.filter(inDomain).map((v) => (info.kind === 'time' ? new Date(v) : v))
      : info.scale.ticks(count);
  const dateLike = info.kind === 'time';
  const fmt = axis.tickFormat && axis.tickFormat.type !== 'automatic' && !(dateLike && !isDateFormat(axis.tickFormat))
    ? formatter(axis.tickFormat) : dateLike ? timeTickFormatter(raw) : info.kind === 'band' ? String : formatter({ type: 'automatic' });
  const ticks = [];
  for (const t of raw) {
    const value = dateLike ? t.getTime() : t;
    const p = position(info, value);
    if (p === null) continue;
    ticks.push({ value, p, label: String(dateLike && !axis.tickFormat?.type?.startsWith('date') ? fmt(t) : fmt(value)) });
  }
  const fontSize = (axis.style || {}).tickFontSize || 11;
  const { style, longestWidth } = turnedToFit(scene, axis, horizontal, ticks, fontSize);
  const tickLength = style.tickLength ?? 6;
  const longest = Math.max(0, ...ticks.map((t) => t.label.length));
  const reach = tickLabelsReach({ horizontal, tickLength, fontSize, style, longest, longestWidth });
  const titleSize = style.labelFontSize || 12;
  // How far from its line the title's middle stands.
  const titleDistance = horizontal ? Math.max(tickLength + fontSize, reach) + titleSize + 6 : Math.max(tickLength + 40, reach + titleSize);
  return { horizontal, info, edge, at, sign, ticks, style, tickLength, fontSize, longest, reach, titleSize, titleDistance };
}

// How far beyond the plot's edge an axis on that edge reaches with its
// labels and its title (the title's far side: a horizontal title's
// baseline and descent, a vertical one's ascent); 0 for an axis that stands
// inside the plot.
export function axisRoom(scene, axis) {
  if (!['top', 'bottom', 'left', 'right'].includes(axis.axisEdge)) return 0;
  const { reach, titleDistance, titleSize, horizontal, style } = axisTicks(scene, axis);
  const room = scene.insetRoom?.[axis.axisEdge] || 0;
  const titled = axis.label && style.labelVisible !== false;
  if (!titled) return room + reach + 1;
  return room + titleDistance + (horizontal ? titleSize * 0.3 : titleSize * 0.9);
}

function drawAxis(g, scene, axis) {
  const { plot } = scene;
  const { horizontal, info, at, sign, ticks, style, tickLength, fontSize, reach, titleSize: size, titleDistance } = axisTicks(scene, axis);
  const stroke = css(style.axisColor, 'rgba(0,0,0,0.4)');
  const text = css(style.textColor, 'rgba(0,0,0,0.6)');
  if (axis.grid && info.kind !== 'band') {
    for (const { p } of ticks) {
      svg(g, 'line', horizontal ? { x1: p, x2: p, y1: plot.y, y2: plot.y + plot.height } : { x1: plot.x, x2: plot.x + plot.width, y1: p, y2: p },
      ).setAttribute('stroke', css(axis.grid.color, 'rgba(0,0,0,0.08)'));
    }
  }
  if (style.lineVisible !== false) {
    svg(g, 'line', horizontal ? { x1: plot.x, x2: plot.x + plot.width, y1: at, y2: at, stroke, 'stroke-width': style.axisWidth ?? 1 }
      : { x1: at, x2: at, y1: plot.y, y2: plot.y + plot.height, stroke, 'stroke-width': style.axisWidth ?? 1 });
  }
  for (const { p, label } of ticks) {
    if (style.ticksVisible !== false) {
      svg(g, 'line', horizontal ? { x1: p, x2: p, y1: at, y2: at + sign * tickLength, stroke } : { x1: at, x2: at + sign * tickLength, y1: p, y2: p, stroke });
    }
    svgText(g, label, { ...tickLabelPlacement({ horizontal, sign, at, p, tickLength, fontSize, style, length: label.length }),
      fill: text, 'font-size': fontSize, 'font-family': style.tickFontFamily || DEFAULT_FONT });
  }
  // The title and the axis's box stand clear of its labels however far
  // their spacing and rotation take them.
  // The title's box (an estimate of its extent) and node, for dragging it.
  let titleBox = null;
  let titleNode = null;
  if (axis.label && style.labelVisible !== false) {
    const labelFill = style.labelColor ? css(style.labelColor) : text;
    // The title turns by its own rotation, on top of the vertical axis's quarter turn.
    const turn = (base, x0, y0) => { const a = base + (Number(style.labelRotation) || 0); return a ? `rotate(${a} ${x0} ${y0})` : null; };
    if (horizontal) {
      const lx = plot.x + plot.width / 2 + (style.titleOffsetX || 0);
      const ly = at + sign * titleDistance + (style.titleOffsetY || 0);
      titleNode = svgText(g, axis.label, { x: lx, y: ly, 'text-anchor': 'middle', fill: labelFill, 'font-size': size, transform: turn(0, lx, ly), 'font-family': style.labelFontFamily || DEFAULT_FONT });
      titleBox = { x: lx - (String(axis.label).length * size * 0.3), y: ly - size, width: String(axis.label).length * size * 0.6, height: size * 1.3 };
    } else {
      const lx = at + sign * titleDistance + (style.titleOffsetX || 0);
      const ly = plot.y + plot.height / 2 + (style.titleOffsetY || 0);
      titleNode = svgText(g, axis.label, { x: lx, y: ly, 'text-anchor': 'middle', fill: labelFill, 'font-size': size, transform: turn(-90, lx, ly), 'font-family': style.labelFontFamily || DEFAULT_FONT });
      titleBox = { x: lx - size, y: ly - (String(axis.label).length * size * 0.3), width: size * 1.3, height: String(axis.label).length * size * 0.6 };
    }
  }
  const depth = Math.max(horizontal ? 40 : 50, reach);
  const box = horizontal ? { x: plot.x, y: Math.min(at, at + sign * depth), width: plot.width, height: depth } : { x: Math.min(at, at + sign * depth), y: plot.y, width: depth, height: plot.height };
  remember(scene, axis, box);
  if (info.kind !== 'band') scene.items.get(axis.id).domain = info.scale.domain().map(Number);
  if (titleBox) Object.assign(scene.items.get(axis.id), { labelBox: titleBox, labelNode: titleNode });
}

// Whether a colour binding maps numbers continuously (colorFunction's
// numeric branch) rather than one colour per category.
function isContinuous(binding, c) {
  return binding?.type === 'field' && c !== null && c.kind !== 'categorical' && binding.scale?.kind !== 'ordinal';
}

// The colours a continuous binding gives its values, as gradient stops over
// min…max: the scale's own numeric domain when it has one, else the data's
// extent, exactly as colorFunction colours the marks. Colours change
// linearly between the domain's stops and between the range's colours, so
// a stop at each of both is the whole gradient.
function continuousColors(binding, c) {
  const range = binding.scale?.range || [];
  const colorAt = (t) => interpolateColors(range, t);
  const colors = Math.max(1, range.length);
  const rangeTs = Array.from({ length: colors }, (_, j) => (colors > 1 ? j / (colors - 1) : 0));
  const domain = (binding.scale?.domain || []).filter((v) => typeof v === 'number' && Number.isFinite(v));
  if (domain.length >= 2) {
    const n = domain.length;
    const [min, max] = [domain[0], domain[n - 1]];
    const valueAt = (t) => {
      const x = t * (n - 1);
      const i = Math.min(n - 2, Math.floor(x));
      return domain[i] + (x - i) * (domain[i + 1] - domain[i]);
    };
    const ts = [...new Set([...domain.map((_, i) => i / (n - 1)), ...rangeTs])].sort((a, b) => a - b);
    const offset = (t) => (max > min ? Math.min(1, Math.max(0, (valueAt(t) - min) / (max - min))) : t);
    return { min, max, stops: ts.map((t) => ({ offset: offset(t), color: colorAt(t) })) };
  }
  let min = Infinity; let max = -Infinity;
  for (const v of c.values) if (typeof v === 'number' && Number.isFinite(v)) { min = Math.min(min, v); max = Math.max(max, v); }
  // One value colours every mark as the range's middle.
  if (min === max) return { min, max, stops: [{ offset: 0, color: colorAt(0.5) }] };
  return { min, max, stops: rangeTs.map((t) => ({ offset: t, color: colorAt(t) })) };
}

const DEFAULT_GRADIENT_CORNERS = { topLeft: 2, topRight: 2, bottomRight: 2, bottomLeft: 2 };

// A continuous colour legend: the title, then a bar of the marks' colours
// from min to max (left to right, or bottom to top when vertical) with the
// two values at its ends. The bar is the legend's "gradient" part.
// A continuous legend's measures: its bar, the two values at its ends and
// the box that holds them with the title.
function gradientLegendLayout(g, legend, binding, c) {
  const style = legend.style || {};
  const size = (value, fallback) => { const n = Number(value); return Number.isFinite(n) && n > 0 ? n : fallback; };
  const length = size(style.gradientLength, 120);
  const thickness = size(style.gradientThickness, 12);
  const horizontal = legend.orientation === 'horizontal';
  const pad = style.padding ?? 8;
  const gap = style.symbolSpacing ?? 6;
  const labelSize = style.labelFontSize || 11;
  const titleSize = style.titleFontSize || 12;
  const titleHeight = legend.title ? titleSize + 6 : 0;
  const { min, max, stops } = continuousColors(binding, c);
  const format = formatter({ type: c.kind === 'temporal' ? 'dateAuto' : 'automatic' });
  const labels = Number.isFinite(min) && Number.isFinite(max) ? [format(min), format(max)] : null;
  const labelFont = { family: style.labelFontFamily, size: labelSize };
  const [minWidth, maxWidth] = labels ? labels.map((l) => measuredTextWidth(g, labelFont, [l])) : [0, 0];
  const titleWidth = legend.title ? measuredTextWidth(g, { family: style.titleFontFamily, size: titleSize, weight: 600 }, [String(legend.title)]) : 0;
  const barWidth = horizontal ? length : thickness;
  const barHeight = horizontal ? thickness : length;
  const contentWidth = horizontal ? Math.max(length, labels ? minWidth + maxWidth + gap : 0) : thickness + (labels ? gap + Math.max(minWidth, maxWidth) : 0);
  const contentHeight = horizontal ? thickness + (labels ? 4 + labelSize * 1.2 : 0) : length;
  return { style, length, thickness, horizontal, pad, gap, labelSize, titleSize, titleHeight, stops, labels, barWidth, barHeight,
    width: pad * 2 + Math.max(contentWidth, titleWidth), height: pad * 2 + titleHeight + contentHeight };
}

function drawGradientLegend(g, defs, scene, legend, binding, c, stored = legend) {
  const { style, length, thickness, horizontal, pad, gap, labelSize, titleSize, titleHeight, stops, labels, barWidth, barHeight,
    width: w, height: h } = gradientLegendLayout(g, legend, binding, c);
  const box = legendBox(scene, legend, w, h);
  if (style.backgroundColor || style.borderColor) {
    svg(g, 'rect', { x: box.x, y: box.y, width: w, height: h, rx: style.cornerRadius ?? 4, fill: css(style.backgroundColor),
      stroke: css(style.borderColor), 'stroke-width': style.borderWidth ?? 1 });
  }
  if (legend.title) svgText(g, legend.title, { x: box.x + pad, y: box.y + pad + titleSize, fill: css(style.titleColor, 'black'), 'font-size': titleSize, 'font-weight': 600, 'font-family': style.titleFontFamily || DEFAULT_FONT });
  const bar = { x: box.x + pad, y: box.y + pad + titleHeight, width: barWidth, height: barHeight };
  // Left to right, or bottom to top.
  const fill = paint(defs, { type: 'gradient', gradient: { type: 'linear', angle: horizontal ? 0 : -90, stops } });
  svg(g, 'path', { d: roundedRectPath(bar.x, bar.y, bar.width, bar.height, style.gradientCornerRadius || DEFAULT_GRADIENT_CORNERS),
    fill, class: 'legend-gradient' });
  if (labels) {
    const text = { fill: css(style.labelColor, 'black'), 'font-size': labelSize, 'font-family': style.labelFontFamily || DEFAULT_FONT };
    if (horizontal) {
      const ly = bar.y + thickness + 4 + labelSize * 0.95;
      svgText(g, labels[0], { ...text, x: bar.x, y: ly, 'text-anchor': 'start', class: 'legend-gradient-min' });
      svgText(g, labels[1], { ...text, x: bar.x + length, y: ly, 'text-anchor': 'end', class: 'legend-gradient-max' });
    } else {
      const lx = bar.x + thickness + gap;
      svgText(g, labels[1], { ...text, x: lx, y: bar.y + labelSize * 0.8, class: 'legend-gradient-max' });
      svgText(g, labels[0], { ...text, x: lx, y: bar.y + length, class: 'legend-gradient-min' });
    }
  }
  remember(scene, stored, box);
  Object.assign(scene.items.get(legend.id), { gradientBox: bar, gradientHorizontal: horizontal });
}

// The channel a legend explains: the mark's colour binding that reads a
// field (its fill, else its stroke: a line's series colour its stroke),
// else whichever it has.
function legendBinding(mark) {
  if (!mark) return null;
  if (mark.fill?.type === 'field') return mark.fill;
  if (mark.stroke?.type === 'field') return mark.stroke;
  return mark.fill || mark.stroke || null;
}

// A category legend's entries and size: a swatch and a label per category
// (its hidden values left out, at most maxEntries), as wide as its longest
// label; null for a legend of a continuous binding, drawn as a bar. A
// horizontal one lays its entries side by side, wrapping before `maxWidth`
// (when given); each entry's place is relative to the legend's box.
function categoryLegendLayout(g, spec, table, legend, maxWidth = Infinity) {
  const style = legend.style || {};
  const mark = (spec.items || []).find((i) => i.id === legend.source?.markId);
  const binding = legendBinding(mark);
  let entries = [];
  if (binding?.type === 'field') {
    const c = column(table, binding.field);
    if (isContinuous(binding, c)) return null;
    const domain = (binding.scale?.domain || []).map(String);
    if (c) for (const v of c.values) if (v !== null && !domain.includes(String(v))) domain.push(String(v));
    const color = colorFunction(binding, table, 'gray');
    entries = domain.filter((d) => !(legend.hiddenValues || []).includes(d)).map((d) => {
      const row = c ? c.values.findIndex((v) => (v === null ? 'NULL' : String(v)) === d) : -1;
      return { label: legend.labelOverrides?.[d] ?? d, color: row >= 0 ? color(row) : 'gray' };
    });
  } else if (mark) {
    entries = [{ label: mark.id, color: colorFunction(binding, table, 'gray')(0) }];
  }
  if (legend.entryOrder === 'reversed') entries.reverse();
  entries = entries.slice(0, legend.maxEntries > 0 ? legend.maxEntries : 50);
  const symbol = style.symbolSize || 12;
  const pad = style.padding ?? 8;
  const spacing = style.symbolSpacing ?? 6;
  const itemSpacing = style.itemSpacing ?? 6;
  const line = Math.max(symbol, style.labelFontSize || 11) + itemSpacing;
  const titleSize = style.titleFontSize || 12;
  const titleHeight = legend.title ? titleSize + 6 : 0;
  const labelFont = { family: style.labelFontFamily, size: style.labelFontSize || 11 };
  const titleWidth = legend.title ? measuredTextWidth(g, { family: style.titleFontFamily, size: titleSize, weight: 600 }, [String(legend.title)]) : 0;
  if (legend.orientation === 'horizontal') {
    // Entries side by side, two item spacings apart, in as many rows as the
    // width allows (at least one entry a row).
    const room = Math.max(1, maxWidth - pad * 2);
    let x = 0; let y = 0; let widest = 0;
    for (const e of entries) {
      const w = symbol + spacing + measuredTextWidth(g, labelFont, [String(e.label)]);
      if (x > 0 && x + w > room) { x = 0; y += line; }
      e.x = pad + x; e.y = pad + titleHeight + y;
      x += w + itemSpacing * 2;
      widest = Math.max(widest, x - itemSpacing * 2);
    }
    const rows = entries.length ? y / line + 1 : 0;
    const width = Math.ceil(pad * 2 + Math.max(widest, titleWidth));
    return { entries, symbol, pad, spacing, line, titleSize, titleHeight, width, height: pad * 2 + titleHeight + rows * line };
  }
  const labelWidth = measuredTextWidth(g, labelFont, entries.map((e) => String(e.label)));
  entries.forEach((e, i) => { e.x = pad; e.y = pad + titleHeight + i * line; });
  const width = Math.ceil(pad * 2 + Math.max(symbol + spacing + labelWidth, titleWidth));
  const height = pad * 2 + titleHeight + entries.length * line;
  return { entries, symbol, pad, spacing, line, titleSize, titleHeight, width, height };
}

function drawLegend(g, defs, scene, spec, table, stored) {
  const legend = shownLegend(scene, stored);
  const style = legend.style || {};
  const mark = (spec.items || []).find((i) => i.id === legend.source?.markId);
  const binding = legendBinding(mark);
  const layout = categoryLegendLayout(g, spec, table, legend, scene.legendRows?.width);
  if (!layout) { drawGradientLegend(g, defs, scene, legend, binding, column(table, binding.field), stored); return; }
  const { entries, symbol, pad, spacing, titleSize, width: w, height: h } = layout;
  const box = legendBox(scene, legend, w, h);
  if (style.backgroundColor || style.borderColor) {
    svg(g, 'rect', { x: box.x, y: box.y, width: w, height: h, rx: style.cornerRadius ?? 4, fill: css(style.backgroundColor),
      stroke: css(style.borderColor), 'stroke-width': style.borderWidth ?? 1 });
  }
  if (legend.title) svgText(g, legend.title, { x: box.x + pad, y: box.y + pad + titleSize, fill: css(style.titleColor, 'black'), 'font-size': titleSize, 'font-weight': 600, 'font-family': style.titleFontFamily || DEFAULT_FONT });
  const swatch = entries.length ? { x: box.x + entries[0].x, y: box.y + entries[0].y, width: symbol, height: symbol } : null;
  for (const e of entries) {
    const ex = box.x + e.x; const ey = box.y + e.y;
    svg(g, 'rect', { x: ex, y: ey, width: symbol, height: symbol, rx: 2, fill: e.color, class: 'legend-swatch' });
    svgText(g, e.label, { x: ex + symbol + spacing, y: ey + symbol - 2, fill: css(style.labelColor, 'black'), 'font-size': style.labelFontSize || 11, 'font-family': style.labelFontFamily || DEFAULT_FONT, class: 'legend-label' });
  }
  remember(scene, stored, box);
  if (swatch) scene.items.get(legend.id).symbolBox = swatch;
}

// Legends anchored on the plot's right (top right, right, bottom right)
// stand in a column of their own: the plot gives way by the widest of them
// and a gap either side, and they keep their anchors on the plot as it was,
// so that no legend covers the marks. Their width depends on their entries
// only, never on where they are dragged: moving one changes nothing else.
// A column that would take more than LEGEND_COLUMN_SHARE of the chart's
// width becomes rows under the plot: each legend laid out horizontally,
// one under the other, at the plot's right; an offset the legend was
// dragged by moves it from there as it would in the column.
const RIGHT_ANCHORS = new Set(['topRight', 'right', 'bottomRight']);
export const LEGEND_GAP = 16;
export const LEGEND_COLUMN_SHARE = 0.25;

function standsInLegendColumn(legend) {
  return legend?.type === 'legend' && legend.visible !== false && legend.position?.type === 'relative' && RIGHT_ANCHORS.has(legend.position.anchor);
}

// A legend's size as it stands in the column or in a row.
function legendSize(probe, spec, table, legend, maxWidth) {
  const layout = categoryLegendLayout(probe, spec, table, legend, maxWidth);
  if (layout) return layout;
  const binding = legendBinding((spec.items || []).find((i) => i.id === legend.source?.markId));
  return gradientLegendLayout(probe, legend, binding, column(table, binding.field));
}

// The widest of the legends as they would stand in the column.
function legendsWidth(host, spec, table, legends) {
  if (!legends.length) return 0;
  const probe = svg(host, 'svg', { width: 0, height: 0 });
  let width = 0;
  for (const legend of legends) {
    try { width = Math.max(width, legendSize(probe, spec, table, legend).width); } catch { /* a legend that cannot be laid out keeps no room */ }
  }
  probe.remove();
  return width;
}

// The rows of the legends under a plot `width` wide: each legend's slot
// (its size, right-aligned; y from the rows' top) and the rows' height.
function legendRowSlots(host, spec, table, legends, width) {
  const probe = svg(host, 'svg', { width: 0, height: 0 });
  const slots = new Map();
  let y = 0;
  for (const legend of legends) {
    try {
      const { width: w, height: h } = legendSize(probe, spec, table, { ...legend, orientation: 'horizontal' }, width);
      if (slots.size) y += LEGEND_GAP / 2;
      slots.set(legend.id, { y, width: w, height: h });
      y += h;
    } catch { /* a legend that cannot be laid out keeps no room */ }
  }
  probe.remove();
  return { slots, height: y, width };
}

// The legend as it is drawn: laid out horizontally while it stands in a row.
function shownLegend(scene, legend) {
  return scene.legendRows?.slots.has(legend.id) ? { ...legend, orientation: 'horizontal' } : legend;
}

function legendBox(scene, legend, w, h) {
  const slot = scene.legendRows?.slots.get(legend.id);
  if (!slot) return placeItem(legend.position, w, h, legendArea(scene, legend));
  // Against the plot's right edge; a top-right legend's offsets beyond its
  // defaults (-16, 16) move it from there.
  const { plot } = scene;
  const moved = legend.position?.anchor === 'topRight';
  return { x: plot.x + plot.width - w + (moved ? (legend.position.offsetX ?? -16) + 16 : 0),
    y: slot.y + (moved ? (legend.position.offsetY ?? 16) - 16 : 0), width: w, height: h };
}

function legendArea(scene, legend) {
  return standsInLegendColumn(legend) && scene.legendArea ? scene.legendArea : scene.plot;
}

// A number on a category axis is a place in category units: n is the middle
// of the n-th category in the axis's order, counted from the first category
// rather than the first one shown, so that scrolling the window keeps an
// annotation on its category; fractions lie between two categories.
function categoryPixel(info, n) {
  const shown = info.scale.domain();
  if (!shown.length || !Number.isFinite(n)) return null;
  const [r0, r1] = info.scale.range();
  const step = (r1 < r0 ? -1 : 1) * info.scale.step();
  const first = info.scale(shown[0]) + (info.scale.bandwidth ? info.scale.bandwidth() / 2 : 0);
  return first + (n - (info.firstIndex || 0)) * step;
}

// The category under a pixel, as its place in category units (a whole
// number): the nearest middle, never past the categories shown.
export function categoryAt(info, pixel) {
  const shown = info.scale.domain();
  if (!shown.length || !Number.isFinite(pixel)) return null;
  const [r0, r1] = info.scale.range();
  const step = (r1 < r0 ? -1 : 1) * info.scale.step();
  if (!step) return info.firstIndex || 0;
  const first = info.scale(shown[0]) + (info.scale.bandwidth ? info.scale.bandwidth() / 2 : 0);
  const k = Math.min(shown.length - 1, Math.max(0, Math.round((pixel - first) / step)));
  return k + (info.firstIndex || 0);
}

export function annotationPosition(info, value) {
  if (value === null || value === undefined || !info) return null;
  if (info.kind === 'band') {
    // A value that names a category is that category (a stored 2020 for
    // the category "2020", a name given by the assistant): none while it is
    // scrolled off, as for a name. Any other number is a place in category
    // units.
    const name = String(value);
    if (typeof value === 'string' || (info.categories ?? info.scale.domain()).includes(name)) return position(info, name);
    return categoryPixel(info, Number(value));
  }
  if (typeof value === 'string') return null;
  return position(info, value);
}

// The two ends of an annotation's span on one axis; on a category axis the
// span covers its end categories whole (half a step past their middles).
function annotationSpan(info, a, b, whole) {
  let pa = annotationPosition(info, a);
  let pb = annotationPosition(info, b);
  if (pa !== null && pb !== null && info.kind === 'band' && typeof a !== 'string' && typeof b !== 'string') {
    const half = info.scale.step() / 2;
    const lo = Math.min(pa, pb) - half;
    const hi = Math.max(pa, pb) + half;
    [pa, pb] = pa <= pb ? [lo, hi] : [hi, lo];
  }
  return [pa ?? whole[0], pb ?? whole[1]];
}

function drawMark(doc, host, g, defs, root, scene, table, mark) {
  const { plot } = scene;
  const n = rowCount(table);
  const fallback = 'rgba(89, 87, 214, 1)';
  const rowsToDraw = mark.type === 'point' || mark.type === 'bar' ? n : 0;
  const onCanvas = rowsToDraw > CANVAS_THRESHOLD && doc.defaultView?.HTMLCanvasElement;
  const points = [];
  const box = { ...plot };
  let cornerBox = null;
  if (mark.type === 'annotation') {
    const info = mark.axis === 'y' ? scene.y : scene.x;
    // Where each of its lines is drawn, by the key that names it.
    const lines = [];
    const line = (key, p, style) => {
      if (p === null) return;
      lines.push({ key, pixel: p });
      if (style?.visible === false) return;
      svg(g, 'line', { ...(mark.axis === 'y' ? { x1: plot.x, x2: plot.x + plot.width, y1: p, y2: p } : { x1: p, x2: p, y1: plot.y, y2: plot.y + plot.height }),
        stroke: css(style?.stroke, 'gray'), 'stroke-width': style?.strokeWidth ?? 1, 'stroke-dasharray': dash(style?.dashArray), opacity: style?.opacity ?? 1 });
    };
    if (mark.kind === 'box') {
      // A box spans both axes; a side without a place reaches the plot's edge.
      const [x0, x1] = annotationSpan(scene.x, mark.xStart, mark.xEnd, [plot.x, plot.x + plot.width]);
      const [y0, y1] = annotationSpan(scene.y, mark.yStart, mark.yEnd, [plot.y + plot.height, plot.y]);
      const r = { x: Math.min(x0, x1), y: Math.min(y0, y1), width: Math.abs(x1 - x0), height: Math.abs(y1 - y0) };
      svg(g, 'rect', { ...r, fill: css(mark.area?.fill, 'rgba(0,128,0,0.2)'), opacity: mark.area?.opacity ?? 0.2, class: 'annotation-area' });
      const side = mark.sides?.top;
      if (side?.visible !== false) {
        svg(g, 'rect', { ...r, fill: 'none', stroke: css(side?.stroke, 'gray'), 'stroke-width': side?.strokeWidth ?? 1,
          'stroke-dasharray': dash(side?.dashArray), opacity: side?.opacity ?? 1 });
      }
      if (annotationPosition(scene.x, mark.xStart) !== null) lines.push({ key: 'xStart', pixel: x0 });
      if (annotationPosition(scene.x, mark.xEnd) !== null) lines.push({ key: 'xEnd', pixel: x1 });
      Object.assign(box, r);
    } else if (mark.kind === 'range') {
      const whole = mark.axis === 'y' ? [plot.y, plot.y] : [plot.x, plot.x + plot.width];
      const [lo, hi] = annotationSpan(info, mark.start, mark.end, whole);
      const r = mark.axis === 'y' ? { x: plot.x, y: Math.min(lo, hi), width: plot.width, height: Math.abs(hi - lo) } : { x: Math.min(lo, hi), y: plot.y, width: Math.abs(hi - lo), height: plot.height };
      svg(g, 'rect', { ...r, fill: css(mark.area?.fill, 'rgba(0,128,0,0.2)'), opacity: mark.area?.opacity ?? 0.2, class: 'annotation-area' });
      line('start', annotationPosition(info, mark.start) === null ? null : lo, mark.startLine);
      line('end', annotationPosition(info, mark.end) === null ? null : hi, mark.endLine);
      Object.assign(box, r);
    } else {
      line('value', annotationPosition(info, mark.value), mark.line);
    }
    let labelBox = null;
    let labelNode = null;
    if (mark.label && mark.labelVisible !== false) {
      const lx = box.x + 4 + (mark.labelOffsetX || 0);
      const ly = box.y + 14 + (mark.labelOffsetY || 0);
      labelNode = svgText(g, mark.label, { x: lx, y: ly, 'font-size': 11, fill: 'rgba(0,0,0,0.7)', 'font-family': DEFAULT_FONT });
      labelBox = { x: lx, y: ly - 11, width: String(mark.label).length * 11 * 0.6, height: 14 };
    }
    remember(scene, mark, box);
    Object.assign(scene.items.get(mark.id), { lines, lineAxis: mark.axis === 'y' ? 'y' : 'x', labelBox, labelNode });
    return;
  }
  if (mark.type === 'rule') {
    const stroke = colorFunction(mark.stroke, table, 'black')(0);
    if (mark.y) { const p = position(scene.y, valueOf(mark.y, table, 0)); if (p !== null) svg(g, 'line', { x1: plot.x, x2: plot.x + plot.width, y1: p, y2: p, stroke, 'stroke-width': mark.strokeWidth ?? 1, 'stroke-dasharray': dash(mark.dashArray) }); }
    if (mark.x) { const p = position(scene.x, valueOf(mark.x, table, 0)); if (p !== null) svg(g, 'line', { x1: p, x2: p, y1: plot.y, y2: plot.y + plot.height, stroke, 'stroke-width': mark.strokeWidth ?? 1, 'stroke-dasharray': dash(mark.dashArray) }); }
    remember(scene, mark, box);
    return;
  }
  if (mark.type === 'functionPlot') {
    const samples = sampleFunction(mark);
    if (samples.length === 0) scene.warnings.push({ code: 'formulaRejected', itemId: mark.id, message: `the formula of ${mark.id} is not supported` });
    const xy = samples.map(([a, b]) => [position(scene.x, a), position(scene.y, b)]).filter(([a, b]) => a !== null && b !== null);
    const curve = CURVES[mark.curve] || shape.curveLinear;
    if (mark.plotStyle === 'area') {
      const base = position(scene.y, mark.baseline ?? 0) ?? plot.y + plot.height;
      svg(g, 'path', { d: shape.area().x((p) => p[0]).y0(base).y1((p) => p[1]).curve(curve)(xy), fill: paint(defs, mark.fill) === 'none' ? fallback : paint(defs, mark.fill), opacity: 0.35 });
    }
    svg(g, 'path', { d: shape.line().curve(curve)(xy), fill: 'none', stroke: colorFunction(mark.stroke, table, 'black')(0), 'stroke-width': mark.strokeWidth ?? 1.5, 'stroke-dasharray': dash(mark.dashArray) });
    remember(scene, mark, box);
    return;
  }
  const fillOf = mark.fill?.type === 'gradient' ? (() => { const p = paint(defs, mark.fill); return () => p; })() : colorFunction(mark.fill, table, fallback);
  const strokeOf = colorFunction(mark.stroke, table, mark.type === 'line' ? fallback : 'none');
  const opacityOf = numberFunction(mark.opacity, table, 1);
  const xs = new Array(n); const ys = new Array(n);
  for (let r = 0; r < n; r += 1) { xs[r] = position(scene.x, valueOf(mark.x, table, r)); ys[r] = position(scene.y, valueOf(mark.y, table, r)); }
  // A band's width; on a time axis the step between the bars' dates less
  // the padding a band keeps.
  const bandwidth = (info) => (info.kind === 'band' && info.scale.bandwidth ? info.scale.bandwidth()
    : info.stepPx ? Math.max(1, info.stepPx * (1 - (info.axis?.bandPadding ?? 0.1))) : 6);
  let ctx = null;
  if (onCanvas) {
    const canvas = doc.createElement('canvas');
    const ratio = doc.defaultView.devicePixelRatio || 1;
    canvas.width = Math.round(scene.width * ratio); canvas.height = Math.round(scene.height * ratio);
    canvas.style.position = 'absolute'; canvas.style.left = '0'; canvas.style.top = '0';
    canvas.style.width = `${scene.width}px`; canvas.style.height = `${scene.height}px`; canvas.style.pointerEvents = 'none';
    host.insertBefore(canvas, root);
    ctx = canvas.getContext && canvas.getContext('2d');
    if (ctx) ctx.scale(ratio, ratio);
  }
  if (mark.type === 'bar' || mark.type === 'cell') {
    // A bar spans its category's band (or its series' share of it) from the
    // baseline to its value; a horizontal one does so across the y bands.
    const horizontal = mark.type === 'bar' && scene.orientationOf(mark) === 'horizontal';
    const category = horizontal ? scene.y : scene.x;
    const along = horizontal ? scene.x : scene.y;
    const at = horizontal ? ys : xs;
    const to = horizontal ? xs : ys;
    const series = mark.type === 'bar' ? seriesOf(mark, table) : null;
    const bw = bandwidth(category);
    const foot = horizontal ? plot.x : plot.y + plot.height;
    const base = mark.type === 'bar' ? position(along, valueOf(horizontal ? mark.x0 : mark.y0, table, 0) ?? 0) ?? foot : null;
    // An upright bar given an interval on x (x0 to x1, no x) spans it rather
    // than a band around x; a bar of constants alone (a histogram's null
    // bar beside its domain) is one bar, however long the table.
    const interval = mark.type === 'bar' && !horizontal && !mark.x && mark.x0 && mark.x1;
    const constant = mark.type === 'bar' && ['x', 'y', 'x0', 'x1'].every((k) => !mark[k] || mark[k].type !== 'field');
    const spans = [];
    if (interval) {
      for (let r = 0; r < Math.max(n, 1); r += 1) {
        const a = position(scene.x, valueOf(mark.x0, table, r));
        const b = position(scene.x, valueOf(mark.x1, table, r));
        spans[r] = a === null || b === null ? null : [Math.min(a, b), Math.abs(b - a)];
        xs[r] = spans[r] ? spans[r][0] + spans[r][1] / 2 : null;
        if (r >= n) ys[r] = position(scene.y, valueOf(mark.y, table, r));
      }
    } else if (constant && n === 0) {
      xs[0] = position(scene.x, valueOf(mark.x, table, 0)); ys[0] = position(scene.y, valueOf(mark.y, table, 0));
    }
    // Stacks grow away from the baseline, positive and negative values apart,
    // in the series' order.
    const rows = constant ? [0] : [...Array(n).keys()];
    if (series?.layout === 'stacked') rows.sort((a, b) => series.index(a) - series.index(b) || a - b);
    const stack = new Map();
    for (const r of rows) {
      if (xs[r] === null || ys[r] === null) continue;
      let rect;
      if (mark.type === 'cell') {
        const bh = bandwidth(scene.y);
        rect = { x: xs[r] - bw / 2, y: ys[r] - bh / 2, width: bw, height: bh };
      } else {
        let c0 = interval ? spans[r][0] : at[r] - bw / 2; let cw = interval ? spans[r][1] : bw; let v0 = base; let v1 = to[r];
        if (series?.layout === 'grouped' && series.domain.length > 1) {
          cw = bw / series.domain.length;
          c0 += series.index(r) * cw;
          const pad = cw * series.innerPadding;
          c0 += pad / 2; cw -= pad;
        } else if (series?.layout === 'stacked') {
          const key = `${at[r]}\u0000${Math.sign(to[r] - base)}`;
          v0 = stack.get(key) ?? base;
          v1 = v0 + (to[r] - base);
          stack.set(key, v1);
        }
        rect = horizontal ? { x: Math.min(v0, v1), y: c0, width: Math.abs(v1 - v0), height: cw }
          : { x: c0, y: Math.min(v0, v1), width: cw, height: Math.abs(v1 - v0) };
        // The point a bar is found by: the middle of its end away from the baseline.
        points.push(horizontal ? [v1, c0 + cw / 2, r, rect] : [c0 + cw / 2, v1, r, rect]);
      }
      if (mark.type === 'cell') points.push([xs[r], rect.y, r, rect]);
      const { x: x0, y: y0, width: w, height: h } = rect;
      if (!cornerBox || w * h > cornerBox.width * cornerBox.height) cornerBox = { ...rect };
      if (ctx) { ctx.globalAlpha = opacityOf(r); ctx.fillStyle = fillOf(r); ctx.fillRect(x0, y0, w, h); continue; }
      svg(g, 'path', { d: roundedRectPath(x0, y0, w, h, mark.cornerRadius), fill: fillOf(r), stroke: strokeOf(r), 'stroke-width': mark.strokeWidth || 0, opacity: opacityOf(r), 'data-row': r });
      if (mark.label?.text) {
        const size = mark.label.font?.size || 11;
        // Beyond a horizontal bar's end, level with its middle.
        const spot = horizontal ? [x0 + w + (to[r] < base ? -1 : 1) * (size * 0.6 + 4), y0 + h / 2 + size / 3 + 4] : [x0 + w / 2, y0];
        scene.markLabels.push({ markId: mark.id, node: drawMarkLabel(g, mark, table, r, spot[0], spot[1]) });
      }
    }
  } else if (mark.type === 'point') {
    const sizeOf = numberFunction(mark.markerSize, table, 36);
    const shapeOf = shapeFunction(mark.shape, table);
    for (let r = 0; r < n; r += 1) {
      if (xs[r] === null || ys[r] === null) continue;
      points.push([xs[r], ys[r], r]);
      if (ctx) { ctx.globalAlpha = opacityOf(r); ctx.fillStyle = fillOf(r); const s = Math.sqrt(sizeOf(r)) / 2; ctx.fillRect(xs[r] - s, ys[r] - s, 2 * s, 2 * s); continue; }
      svg(g, 'path', { d: shape.symbol(SYMBOLS[shapeOf(r)] || shape.symbolCircle, sizeOf(r))(), transform: `translate(${xs[r]},${ys[r]})`, fill: fillOf(r), stroke: strokeOf(r), opacity: opacityOf(r), 'data-row': r });
    }
  } else if (mark.type === 'line' || mark.type === 'area') {
    // One path per series, in the series' order. A horizontal area runs down
    // its y categories from its x0; stacked areas lie on the ones before.
    const horizontal = mark.type === 'area' && scene.orientationOf(mark) === 'horizontal';
    const series = seriesOf(mark, table);
    const groups = new Map((series?.domain || ['']).map((d) => [d, []]));
    for (let r = 0; r < n; r += 1) groups.get(series ? series.domain[series.index(r)] : '').push(r);
    const at = horizontal ? ys : xs;
    const to = horizontal ? xs : ys;
    const curve = (horizontal ? { ...CURVES, monotone: shape.curveMonotoneY } : CURVES)[mark.curve] || shape.curveLinear;
    const along = horizontal ? scene.x : scene.y;
    const base = position(along, valueOf(horizontal ? mark.x0 : mark.y0, table, 0) ?? 0) ?? (horizontal ? plot.x : plot.y + plot.height);
    const stacked = mark.type === 'area' && series?.layout === 'stacked';
    const lower = new Array(n).fill(base);
    const upper = [...to];
    const stack = new Map();
    for (const rows of groups.values()) {
      if (!rows.length) continue;
      const sorted = mark.ordered ? rows : [...rows].sort((a, b) => (at[a] ?? 0) - (at[b] ?? 0));
      const defined = (r) => xs[r] !== null && ys[r] !== null;
      if (stacked) {
        for (const r of sorted) {
          if (!defined(r)) continue;
          lower[r] = stack.get(at[r]) ?? base;
          upper[r] = lower[r] + (to[r] - base);
          stack.set(at[r], upper[r]);
        }
      }
      for (const r of sorted) if (defined(r)) points.push(horizontal ? [upper[r], ys[r], r] : [xs[r], upper[r], r]);
      const rowsForPath = mark.gaps ? sorted : sorted.filter(defined);
      const first = sorted[0] ?? 0;
      if (mark.type === 'area') {
        const area = horizontal
          ? shape.area().defined(defined).y((r) => ys[r]).x0((r) => lower[r]).x1((r) => upper[r])
          : shape.area().defined(defined).x((r) => xs[r]).y0((r) => lower[r]).y1((r) => upper[r]);
        svg(g, 'path', { d: area.curve(curve)(rowsForPath), fill: fillOf(first), opacity: opacityOf(first) * 0.85 });
      }
      if (mark.type === 'line' || (mark.strokeWidth || 0) > 0) {
        const line = horizontal ? shape.line().defined(defined).x((r) => upper[r]).y((r) => ys[r]) : shape.line().defined(defined).x((r) => xs[r]).y((r) => upper[r]);
        svg(g, 'path', { d: line.curve(curve)(rowsForPath), fill: 'none',
          stroke: strokeOf(first), 'stroke-width': mark.strokeWidth ?? 1.5, 'stroke-dasharray': dash(mark.dashArray), opacity: opacityOf(first) });
      }
    }
  }
  scene.marks.push({ mark, points });
  for (const p of points) scene.points.push(p[3] ? { x: p[0], y: p[1], row: p[2], markId: mark.id, rect: p[3] } : { x: p[0], y: p[1], row: p[2], markId: mark.id });
  remember(scene, mark, box);
  // The largest bar or cell carries the mark's corner handle.
  if (cornerBox) scene.items.get(mark.id).cornerBox = cornerBox;
}

function drawMarkLabel(g, mark, table, row, x, y) {
  const text = mark.label.text;
  let label = '';
  if (text.type === 'constant') label = text.text;
  else { const v = valueOf({ type: 'field', field: text.field }, table, row); label = v === null ? '' : typeof v === 'number' ? formatter(text.format)(v) : String(v); }
  // Turned about its own anchor point, as the inspector's dial shows it.
  const lx = x + (mark.label.placement?.offsetX || 0);
  const ly = y - 4 + (mark.label.placement?.offsetY || 0);
  const angle = Number(mark.label.rotation) || 0;
  const opacity = Number.isFinite(mark.label.opacity) ? mark.label.opacity : 1;
  return svgText(g, label, { x: lx, y: ly, 'text-anchor': 'middle', 'font-size': mark.label.font?.size || 11, fill: css(mark.label.color, 'rgba(0,0,0,0.75)'), 'font-family': DEFAULT_FONT,
    opacity: opacity === 1 ? null : opacity, transform: angle ? `rotate(${angle} ${lx} ${ly})` : null });
}

// The drawn point under or nearest the pointer: a bar or cell the pointer is
// over is hit wherever on its shape (its point is the middle of its end,
// often far from the pointer over a tall bar); otherwise the nearest point
// within `radius` (any mark), by Delaunay search.
export function nearestPoint(scene, px, py, radius = Infinity) {
  if (!scene || scene.points.length === 0) return null;
  for (let i = scene.points.length - 1; i >= 0; i -= 1) {
    const p = scene.points[i];
    const r = p.rect;
    if (r && px >= r.x && px <= r.x + r.width && py >= r.y && py <= r.y + r.height) return { ...p, distance: 0 };
  }
  if (!scene.delaunay) scene.delaunay = Delaunay.from(scene.points, (p) => p.x, (p) => p.y);
  const i = scene.delaunay.find(px, py);
  const p = scene.points[i];
  if (!p) return null;
  const distance = Math.hypot(p.x - px, p.y - py);
  return distance <= radius ? { ...p, distance } : null;
}
