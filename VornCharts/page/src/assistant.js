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

export function applyEdits(spec, text) {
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
