// The page's answers to the chart view's questions. Requests and answers are
// JSON texts of the application's records; the rules are written in the
// page's README. Every function answers a text: JSON, "null", or "error: …".

import { column, rowCount } from './data.js';

const CHANNELS = ['color', 'size', 'opacity', 'shape', 'label'];
const MARK_CHANNELS = {
  bar: ['color', 'opacity', 'label'], line: ['color', 'opacity'], area: ['color', 'opacity'],
  point: ['color', 'size', 'opacity', 'shape', 'label'], cell: ['color', 'opacity', 'label'], functionPlot: [],
};
export const MAX_CATEGORIES = { color: 20, shape: 5 };

function parse(text) {
  try { return JSON.parse(text); } catch { return undefined; }
}

function candidateOf(request) {
  if (request.candidate) return request.candidate;
  const c = (request.columns || []).find((x) => x.name === request.columnName);
  if (!c) return null;
  const distinct = new Set((c.values || []).filter((v) => v !== null)).size;
  const grain = request.markGrain?.type === 'wholeTable' ? 'manyValuesPerMark' : 'oneValuePerMark';
  return { columnName: c.name, kind: c.kind, grain, categoryCount: c.kind === 'categorical' ? distinct : undefined };
}

export function capability(markKind, channel, candidate) {
  if (markKind === 'functionPlot') return { type: 'unsupported', reason: { type: 'markDoesNotBindData' } };
  if (!(MARK_CHANNELS[markKind] || []).includes(channel)) return { type: 'unsupported', reason: { type: 'channelUnavailable' } };
  if (!candidate) return { type: 'unsupported', reason: { type: 'columnNotFound' } };
  if (candidate.grain === 'undefined') return { type: 'unsupported', reason: { type: 'undefinedAtMarkGrain' } };
  if (candidate.grain === 'manyValuesPerMark') {
    if ((markKind === 'line' || markKind === 'area') && channel === 'color' && candidate.kind === 'categorical') {
      return { type: 'requiresSeries', availableLayouts: markKind === 'area' ? ['stacked', 'split'] : ['split'] };
    }
    if (candidate.kind !== 'categorical') return { type: 'requiresAggregation' };
    return { type: 'unsupported', reason: { type: 'partitionUnsupported' } };
  }
  const categorical = candidate.kind === 'categorical';
  const count = candidate.categoryCount;
  if (channel === 'shape') {
    if (!categorical) return { type: 'unsupported', reason: { type: 'kindUnsupported' } };
    if (count !== undefined && count !== null && count > MAX_CATEGORIES.shape) return { type: 'unsupported', reason: { type: 'tooManyCategories', maximum: MAX_CATEGORIES.shape } };
    return { type: 'encoding', plan: { channel, scale: 'shapePalette', legendRecommended: true } };
  }
  if (channel === 'size' || channel === 'opacity') {
    if (categorical) return { type: 'unsupported', reason: { type: 'kindUnsupported' } };
    return { type: 'encoding', plan: { channel, scale: 'linearNumber', legendRecommended: channel === 'size' } };
  }
  if (channel === 'label') return { type: 'encoding', plan: { channel, scale: 'directValue', legendRecommended: false } };
  if (categorical) {
    const plan = { channel, scale: 'ordinalColor', legendRecommended: true };
    if (count !== undefined && count !== null && count > MAX_CATEGORIES.color) plan.caution = { type: 'highCardinality', recommendedMaximum: MAX_CATEGORIES.color };
    return { type: 'encoding', plan };
  }
  return { type: 'encoding', plan: { channel, scale: 'sequentialColor', legendRecommended: true } };
}

export function encodingCapability(text) {
  const request = parse(text);
  if (!request || typeof request !== 'object') return 'error: malformed request';
  return JSON.stringify(capability(request.markKind, request.channel, candidateOf(request)));
}

export function encodingCapabilities(text) {
  const request = parse(text);
  if (!request || typeof request !== 'object') return 'error: malformed request';
  const candidate = candidateOf(request);
  const out = {};
  for (const channel of CHANNELS) out[channel] = capability(request.markKind, channel, candidate);
  return JSON.stringify(out);
}

const DEFAULT_PALETTE = [[0.35, 0.34, 0.84], [0.2, 0.6, 0.86], [0.95, 0.6, 0.2], [0.3, 0.7, 0.4], [0.85, 0.3, 0.35]]
  .map(([r, g, b]) => ({ r, g, b, a: 1 }));

export function encodingBinding(text) {
  const request = parse(text);
  if (!request || !request.plan) return 'error: malformed request';
  const field = request.column?.name ?? request.columnName;
  if (typeof field !== 'string') return 'error: no column';
  const options = request.options || {};
  const { plan } = request;
  if (plan.channel === 'color') {
    const ordinal = plan.scale === 'ordinalColor';
    const range = ordinal ? options.categoricalPalette || DEFAULT_PALETTE : options.sequentialRamp || [DEFAULT_PALETTE[1], DEFAULT_PALETTE[0]];
    const property = request.markKind === 'line' ? 'stroke' : 'fill';
    return JSON.stringify({ property, colorBinding: { type: 'field', field, scale: { kind: ordinal ? 'ordinal' : 'sequential', range, domain: null } } });
  }
  if (plan.channel === 'size') return JSON.stringify({ property: 'markerSize', numberBinding: { type: 'field', field, range: options.markerSizeRange || [16, 144] } });
  if (plan.channel === 'opacity') return JSON.stringify({ property: 'opacity', numberBinding: { type: 'field', field, range: options.opacityRange || [0.2, 1] } });
  if (plan.channel === 'shape') {
    const values = [...new Set((request.column?.values || []).filter((v) => v !== null).map(String))].slice(0, 5);
    return JSON.stringify({ property: 'shape', shapeBinding: { type: 'field', field, domain: values, range: ['circle', 'square', 'diamond', 'triangle', 'cross'].slice(0, Math.max(1, values.length)) } });
  }
  return JSON.stringify({ property: 'label', textBinding: { type: 'field', field, format: { type: 'automatic' } } });
}

function role(stat, rowCountValue) {
  if (stat.kind === 'temporal') return 'dimension';
  if (stat.kind === 'categorical') return rowCountValue > 0 && stat.distinctCount === rowCountValue && rowCountValue > 20 ? 'identifier' : 'dimension';
  if (stat.isInteger && rowCountValue > 20 && stat.distinctCount === rowCountValue) return 'identifier';
  if (stat.channel === 'x' && stat.isInteger && stat.distinctCount <= 20) return 'dimension';
  return 'measure';
}

export function classifyColumns(text) {
  const request = parse(text);
  if (!request || !Array.isArray(request.columns)) return 'error: malformed request';
  return JSON.stringify({ classifications: request.columns.map((c) => ({ ...c, role: role(c, request.rowCount) })) });
}

export function aggregationAdvice(text) {
  const request = parse(text);
  if (!request || !Array.isArray(request.columns)) return 'error: malformed request';
  const dimensions = request.columns.filter((c) => c.role === 'dimension');
  const measures = request.columns.filter((c) => c.role === 'measure');
  const groups = request.groupKeyDistinctCount ?? dimensions.reduce((p, c) => p * Math.max(1, c.distinctCount), 1);
  const fanOut = groups > 0 ? request.rowCount / groups : 0;
  const should = dimensions.length > 0 && measures.length > 0 && fanOut > 1;
  const advice = { shouldAggregate: should, groupingColumns: should ? dimensions.map((c) => c.name) : [],
    shelfAggregates: should ? measures.map((c) => ({ column: c.name, channel: c.channel, func: 'sum' })) : [],
    reason: should ? `${request.rowCount} rows fall into ${groups} groups` : 'each row stands for one mark' };
  if (Number.isFinite(fanOut)) advice.fanOut = fanOut;
  return JSON.stringify(advice);
}

export function resolveShelves(text) {
  const request = parse(text);
  if (!request || !Array.isArray(request.slots) || typeof request.biMode !== 'boolean') return 'error: malformed request';
  const grouping = [];
  const aggregates = [];
  const diagnostics = [];
  const explicit = request.explicitGroupColumns;
  for (const slot of request.slots) {
    const measure = slot.kind === 'numeric' && !(slot.isInteger && (slot.distinctCount ?? Infinity) <= 20 && slot.shelf === 'bottom');
    if (slot.userAggregate) aggregates.push({ shelf: slot.shelf, column: slot.column, func: slot.userAggregate, origin: 'user', synthesized: false });
    else if (measure && request.biMode) aggregates.push({ shelf: slot.shelf, column: slot.column, func: 'sum', origin: 'system', synthesized: true });
    else if (!measure && !explicit) grouping.push({ column: slot.column, origin: 'system' });
  }
  for (const name of explicit || []) grouping.push({ column: name, origin: 'user' });
  if (aggregates.length && !grouping.length) diagnostics.push('aggregateWithoutGrouping');
  if (grouping.length && !aggregates.length && request.biMode) diagnostics.push('groupingWithoutAggregate');
  if (grouping.some((g) => aggregates.some((a) => a.column === g.column))) diagnostics.push('groupKeyAlsoMeasure');
  const shouldAggregate = aggregates.length > 0;
  return JSON.stringify({ grouping, aggregates, shouldAggregate, diagnostics,
    reason: shouldAggregate ? 'measures are aggregated by the dimensions on the shelves' : 'the shelves hold no measure to aggregate' });
}

export function resolveChart(text, themes) {
  const request = parse(text);
  if (!request || typeof request.spec !== 'object' || request.spec === null) return 'error: malformed request';
  const spec = structuredClone(request.spec);
  const theme = request.options?.theme ? themes[request.options.theme] || themes.default : null;
  if (theme) applyTheme(spec, theme);
  const series = request.options?.series;
  if (series && series.column) {
    for (const item of spec.items || []) {
      if (['bar', 'line', 'area'].includes(item.type)) item.series = [{ field: series.column, layout: series.layout, domain: null, innerPadding: 0.1 }];
    }
  }
  return JSON.stringify({ spec });
}

// A theme's look on a chart (the page's reading of the application's themes).
export function applyTheme(spec, theme) {
  if (theme.background) spec.background = theme.background;
  for (const item of spec.items || []) {
    if (item.type === 'axis' && item.style) {
      item.style.axisColor = theme.axis.lineColor;
      item.style.textColor = theme.axis.textColor;
      if (item.grid && theme.axis.gridColor) item.grid.color = theme.axis.gridColor;
    } else if (item.type === 'text' && item.id === 'chart-title') {
      item.color = theme.title.color;
    } else if (['bar', 'area', 'point', 'cell'].includes(item.type) && item.fill?.type === 'constant') {
      item.fill.color = theme.palette.defaultMark;
    } else if (item.type === 'line' && item.stroke?.type === 'constant') {
      item.stroke.color = theme.palette.defaultMark;
    }
    if (item.fill?.type === 'field' && item.fill.scale) item.fill.scale.range = item.fill.scale.kind === 'ordinal' ? theme.palette.categorical : theme.palette.sequential;
  }
}

export { rowCount, column };
