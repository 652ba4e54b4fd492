// The assistant's text forms of a chart: an outline (one line per item), an
// item's detail (its JSON), and an edit language of JSON lines, each an
// object {"op": "set"|"add"|"remove", ...} checked per property. Rules in the
// page's README.

const EDITABLE = {
  '*': ['visible', 'zIndex', 'position', 'size'],
  text: ['text', 'font', 'color', 'alignment', 'rotation'],
  axis: ['label', 'domain', 'tickCount', 'tickFormat', 'grid', 'scaleType'],
  legend: ['title', 'orientation', 'hiddenValues', 'maxEntries'],
  bar: ['fill', 'stroke', 'opacity', 'cornerRadius', 'label'], line: ['stroke', 'strokeWidth', 'curve', 'dashArray', 'opacity'],
  area: ['fill', 'stroke', 'opacity', 'curve'], point: ['fill', 'markerSize', 'shape', 'opacity'], cell: ['fill', 'opacity'],
  rule: ['stroke', 'strokeWidth', 'dashArray'], rect: ['style'], image: ['style'], annotation: ['label', 'labelVisible'],
  functionPlot: ['expression', 'domain', 'plotStyle'],
};
const CHART_KEYS = ['margin', 'background'];

function describeItem(item) {
  const bits = [`${item.type} "${item.id}"`];
  if (item.type === 'text') bits.push(JSON.stringify(String(item.text ?? '')));
  if (item.type === 'axis') bits.push(`edge=${item.axisEdge}`, `scale=${item.scaleType}`);
  for (const key of ['x', 'y']) if (item[key]?.type === 'field') bits.push(`${key}=${item[key].field}`);
  if (item.visible === false) bits.push('hidden');
  return bits.join(' ');
}

export function outline(spec) {
  const lines = [`chart items=${(spec.items || []).length} interactions=${(spec.interactions || []).length}`];
  for (const item of spec.items || []) lines.push(`- ${describeItem(item)}`);
  return lines.join('\n');
}

export function detail(spec, itemId) {
  const item = (spec.items || []).find((i) => i.id === itemId);
  return item ? JSON.stringify(item, null, 2) : null;
}

// An outline back into a chart: only the item lines' types and ids are read;
// items keep what the chart had (an outline can reorder and drop items).
export function fromOutline(spec, text) {
  const byId = new Map((spec.items || []).map((i) => [i.id, i]));
  const items = [];
  for (const line of String(text).split('\n')) {
    const m = /^- (\w+) "([^"]*)"/.exec(line);
    if (m && byId.has(m[2]) && byId.get(m[2]).type === m[1]) items.push(byId.get(m[2]));
  }
  return { ...spec, items };
}

// The assistant's property edits: a JSON array of {"itemId", "set"} where
// "set" nests a property path ({"font": {"size": 14}}). Each path lands where
// the item kind keeps it; colours come as hex text. A path this page does
// not know for the item is a warning and changes nothing.
const HEX = /^\s*#*([0-9a-fA-F]{3}|[0-9a-fA-F]{6}|[0-9a-fA-F]{8})\s*$/;
const MARK_TYPES = new Set(['bar', 'line', 'area', 'point', 'cell', 'rule']);
const ANCHORS = ['topLeft', 'top', 'topRight', 'left', 'center', 'right', 'bottomLeft', 'bottom', 'bottomRight'];
const CURVES = ['linear', 'monotone', 'catmullRom', 'step', 'stepBefore', 'stepAfter'];
const finite = (v) => typeof v === 'number' && Number.isFinite(v);
const plain = (v) => v !== null && typeof v === 'object' && !Array.isArray(v);

function hexColor(text) {
  const m = typeof text === 'string' ? HEX.exec(text) : null;
  if (!m) return null;
  let digits = m[1];
  if (digits.length === 3) digits = digits.split('').map((d) => d + d).join('');
  const part = (i) => parseInt(digits.slice(i, i + 2), 16) / 255;
  return { r: part(0), g: part(2), b: part(4), a: digits.length === 8 ? part(6) : 1 };
}

// [path, value] pairs of a "set" object; arrays and non-objects end a path.
function flatten(set, prefix = '') {
  const out = [];
  for (const [key, value] of Object.entries(set)) {
    const path = prefix ? `${prefix}.${key}` : key;
    if (plain(value) && Object.keys(value).length) out.push(...flatten(value, path));
    else out.push([path, value]);
  }
  return out;
}

function setProperty(chart, item, path, value) {
  if (!item) {
    if (path === 'background') { const c = hexColor(value); if (!c) return false; chart.background = c; return true; }
    if (path === 'margin' && Array.isArray(value) && value.length === 4 && value.every(finite)) {
      const [top, right, bottom, left] = value;
      chart.margin = { top, left, bottom, right };
      return true;
    }
    return false;
  }
  if (path === 'visible' && typeof value === 'boolean') { item.visible = value; return true; }
  if (path === 'position' && (item.type === 'text' || item.type === 'legend')) {
    if (Array.isArray(value) && value.length === 2 && value.every(finite)) { item.position = { type: 'absolute', x: value[0], y: value[1] }; return true; }
    if (ANCHORS.includes(value)) { item.position = { type: 'relative', anchor: value, offsetX: 0, offsetY: 0 }; return true; }
    return false;
  }
  if (item.type === 'annotation') {
    if (path === 'label' && typeof value === 'string') { item.label = value; return true; }
    if (path === 'axis' && (value === 'x' || value === 'y') && item.kind !== 'box') { item.axis = value; return true; }
    const anchorsOfKind = { line: ['value'], range: ['start', 'end'], box: ['xStart', 'xEnd', 'yStart', 'yEnd'] }[item.kind] || [];
    if (anchorsOfKind.includes(path) && (finite(value) || (typeof value === 'string' && value !== ''))) { item[path] = value; return true; }
    return false;
  }
  if (path === 'zIndex' && finite(value)) { item.zIndex = value; return true; }
  if (item.type === 'text') {
    if (path === 'text' && typeof value === 'string') { item.text = value; return true; }
    if (path === 'color') { const c = hexColor(value); if (!c) return false; item.color = c; return true; }
    if (path === 'rotation' && finite(value)) { item.rotation = value; return true; }
    if (path.startsWith('font.')) {
      const key = path.slice(5);
      const ok = (key === 'size' && finite(value) && value > 0) || (key === 'weight' && finite(value))
        || (key === 'italic' && typeof value === 'boolean') || (key === 'family' && typeof value === 'string');
      if (!ok) return false;
      if (!plain(item.font)) item.font = {};
      item.font[key] = value;
      return true;
    }
    return false;
  }
  if (MARK_TYPES.has(item.type)) {
    if (path === 'fill' || path === 'stroke') {
      const c = hexColor(value);
      if (!c || (path === 'fill' && item.type === 'line')) return false;
      item[path] = { type: 'constant', color: c };
      return true;
    }
    if (path === 'opacity' && finite(value) && value >= 0 && value <= 1) { item.opacity = { type: 'constant', value }; return true; }
    if (path === 'strokeWidth' && finite(value) && value >= 0) { item.strokeWidth = value; return true; }
    if (path === 'dashArray' && Array.isArray(value) && value.every(finite)) { item.dashArray = value; return true; }
    if (path === 'curve' && (item.type === 'line' || item.type === 'area') && CURVES.includes(value)) { item.curve = value; return true; }
    return false;
  }
  if (item.type === 'axis' && (path === 'label' || path === 'title') && typeof value === 'string') { item.label = value; return true; }
  if (item.type === 'legend' && path === 'title' && typeof value === 'string') { item.title = value; return true; }
  return false;
}

function applyPropertyEdits(spec, edits) {
  if (!Array.isArray(edits)) throw new Error('the edits are not a list');
  const chart = structuredClone(spec);
  const changes = [];
  const warnings = [];
  for (const [index, edit] of edits.entries()) {
    if (!plain(edit) || typeof edit.itemId !== 'string' || !plain(edit.set)) throw new Error(`edit ${index + 1} is not an edit`);
    const chartLevel = edit.itemId === 'chart';
    const item = chartLevel ? null : (chart.items || []).find((i) => i.id === edit.itemId);
    if (!chartLevel && !item) { warnings.push({ code: 'unknownItem', itemId: edit.itemId, message: `no item "${edit.itemId}"` }); continue; }
    for (const [path, value] of flatten(edit.set)) {
      if (setProperty(chart, item, path, value)) changes.push(`set ${edit.itemId}.${path}`);
      else warnings.push({ code: 'propertyNotEditable', itemId: edit.itemId, message: `${item ? item.type : 'chart'} takes no "${path}" of that value` });
    }
  }
  return { chart, outline: outline(chart), changes: changes.join('\n'), warnings };
}

export function applyEdits(spec, text) {
  if (String(text).trim().startsWith('[')) {
    let edits;
    try { edits = JSON.parse(text); } catch { throw new Error('the edits are not JSON'); }
    return applyPropertyEdits(spec, edits);
  }
  const chart = structuredClone(spec);
  const changes = [];
  const warnings = [];
  const lines = String(text).split('\n').map((l) => l.trim()).filter(Boolean);
  for (const [index, line] of lines.entries()) {
    let edit;
    try { edit = JSON.parse(line); } catch { throw new Error(`line ${index + 1} is not JSON`); }
    if (!edit || typeof edit !== 'object') throw new Error(`line ${index + 1} is not an edit`);
    if (edit.op === 'set' && edit.itemId === undefined && CHART_KEYS.includes(edit.property)) {
      chart[edit.property] = edit.value;
      changes.push(`set chart.${edit.property}`);
    } else if (edit.op === 'set') {
      const item = (chart.items || []).find((i) => i.id === edit.itemId);
      if (!item) { warnings.push({ code: 'unknownItem', itemId: String(edit.itemId), message: `no item "${edit.itemId}"` }); continue; }
      const allowed = [...EDITABLE['*'], ...(EDITABLE[item.type] || [])];
      if (!allowed.includes(edit.property)) { warnings.push({ code: 'propertyNotEditable', itemId: item.id, message: `${item.type} has no editable "${edit.property}"` }); continue; }
      item[edit.property] = edit.value;
      changes.push(`set ${item.id}.${edit.property}`);
    } else if (edit.op === 'remove') {
      const before = (chart.items || []).length;
      chart.items = (chart.items || []).filter((i) => i.id !== edit.itemId);
      if (chart.items.length === before) warnings.push({ code: 'unknownItem', itemId: String(edit.itemId), message: `no item "${edit.itemId}"` });
      else changes.push(`removed ${edit.itemId}`);
    } else if (edit.op === 'add') {
      const item = edit.item;
      if (!item || typeof item.type !== 'string' || typeof item.id !== 'string' || !EDITABLE[item.type]) throw new Error(`line ${index + 1} adds no valid item`);
      if ((chart.items || []).some((i) => i.id === item.id)) { warnings.push({ code: 'duplicateId', itemId: item.id, message: `an item "${item.id}" exists` }); continue; }
      chart.items = [...(chart.items || []), item];
      changes.push(`added ${item.id}`);
    } else {
      throw new Error(`line ${index + 1}: unknown op`);
    }
  }
  return { chart, outline: outline(chart), changes: changes.join('\n'), warnings };
}
