// Live edits: property patches {itemId, property, value} change the chart the
// page shows without a new mount. Each property lands where the item kind
// keeps it in the chart's JSON (a rectangle's fill in its style, a mark's
// opacity as a constant binding, an axis's colours in its style…), so the
// next draw shows it exactly as a mount of the edited chart would.
// Unknown items and properties are ignored; nothing is ever assigned under a
// key the patch names freely.

const isObject = (v) => v !== null && typeof v === 'object' && !Array.isArray(v);
const isNumber = (v) => typeof v === 'number' && Number.isFinite(v);
const isPosition = (v) => isObject(v) && ((v.type === 'absolute' && isNumber(v.x) && isNumber(v.y))
  || (v.type === 'relative' && typeof v.anchor === 'string' && isNumber(v.offsetX ?? 0) && isNumber(v.offsetY ?? 0)));
const isSize = (v) => isObject(v) && v.type === 'fixed' && isNumber(v.width) && isNumber(v.height);
const isMargin = (v) => isObject(v) && ['top', 'right', 'bottom', 'left'].every((side) => isNumber(v[side]) && v[side] >= 0);
const MARKS = new Set(['bar', 'line', 'area', 'point', 'cell', 'rule', 'functionPlot']);

function style(item) {
  if (!isObject(item.style)) item.style = {};
  return item.style;
}

function font(item) {
  if (!isObject(item.font)) item.font = {};
  return item.font;
}

// An annotation's line by the inspector's key: "line" is its own, any other
// key one of its component lines (startLine, endLine, …) that it holds.
function annotationLine(item, key) {
  if (key === 'line') {
    if (!isObject(item.line)) item.line = {};
    return item.line;
  }
  if (typeof key === 'string' && /^[A-Za-z][A-Za-z0-9]*Line$/.test(key) && isObject(item[key])) return item[key];
  return null;
}

const HANDLERS = {
  fill(item, value) {
    if (item.type === 'rect') style(item).fill = value;
    else if (item.type === 'annotation') { if (!isObject(item.area)) item.area = {}; item.area.fill = value; }
    else if (MARKS.has(item.type)) item.fill = value;
  },
  stroke(item, value) { if (MARKS.has(item.type)) item.stroke = value; },
  lineStroke(item, value) {
    if (item.type !== 'annotation' || !isObject(value)) return;
    const line = annotationLine(item, value.key);
    if (line && isObject(value.color)) line.stroke = value.color;
  },
  lineOpacity(item, value) {
    if (item.type !== 'annotation' || !isObject(value) || !isNumber(value.opacity)) return;
    const line = annotationLine(item, value.key);
    if (line) line.opacity = value.opacity;
  },
  axisColor(item, value) { if (item.type === 'axis' && isObject(value)) style(item).axisColor = value; },
  textColor(item, value) { if (item.type === 'axis' && isObject(value)) style(item).textColor = value; },
  labelColor(item, value) { if (item.type === 'axis' && isObject(value)) style(item).labelColor = value; },
  labelRotation(item, value) { if (item.type === 'axis' && isNumber(value)) style(item).labelRotation = value; },
  color(item, value) { if (item.type === 'text' && isObject(value)) item.color = value; },
  text(item, value) { if (item.type === 'text' && typeof value === 'string') item.text = value; },
  font(item, value) { if (item.type === 'text' && isObject(value)) item.font = value; },
  fontSize(item, value) { if (item.type === 'text' && isNumber(value)) font(item).size = value; },
  opacity(item, value) {
    if (!isNumber(value)) return;
    if (item.type === 'rect' || item.type === 'image') style(item).opacity = value;
    else if (item.type === 'annotation') { if (!isObject(item.area)) item.area = {}; item.area.opacity = value; }
    else if (MARKS.has(item.type)) item.opacity = { type: 'constant', value };
  },
  markerSize(item, value) { if (item.type === 'point' && isNumber(value)) item.markerSize = { type: 'constant', value }; },
  strokeWidth(item, value) { if (MARKS.has(item.type) && isNumber(value)) item.strokeWidth = value; },
  dashArray(item, value) { if (MARKS.has(item.type) && Array.isArray(value) && value.every(isNumber)) item.dashArray = value; },
  rotation(item, value) { if ((item.type === 'text' || item.type === 'image') && isNumber(value)) item.rotation = value; },
  // A rectangle or an image dragged to a new frame: its position and size
  // as the chart stores them (the plot-coordinate x, y, width and height
  // travel beside them).
  frame(item, value) {
    if ((item.type !== 'rect' && item.type !== 'image') || !isObject(value) || !isPosition(value.position)) return;
    if (value.size !== undefined && !isSize(value.size)) return;
    item.position = { ...value.position };
    if (value.size !== undefined) item.size = { ...value.size };
  },
  fit(item, value) { if (item.type === 'image' && ['contain', 'cover', 'stretch'].includes(value)) style(item).fit = value; },
};

// Applies the patches in order; answers whether anything may have changed.
export function applyPatches(spec, patches) {
  if (!isObject(spec) || !Array.isArray(patches)) return false;
  let touched = false;
  for (const patch of patches) {
    if (!isObject(patch) || typeof patch.property !== 'string') continue;
    if (patch.itemId === '__background__') {
      if (patch.property === 'background') { spec.background = isObject(patch.value) ? patch.value : null; touched = true; }
      if (patch.property === 'margin' && isMargin(patch.value)) { spec.margin = { ...patch.value }; touched = true; }
      continue;
    }
    if (patch.property === 'item') {
      // The item as an edit in progress shows it: it takes the place of the
      // item with its id and kind (a new object: what a gesture started
      // from stays as it was).
      const items = Array.isArray(spec.items) ? spec.items : [];
      const index = items.findIndex((i) => isObject(i) && i.id === patch.itemId);
      if (index >= 0 && isObject(patch.value) && patch.value.id === patch.itemId && patch.value.type === items[index].type) {
        items[index] = patch.value;
        touched = true;
      }
      continue;
    }
    if (!Object.prototype.hasOwnProperty.call(HANDLERS, patch.property)) continue;
    const item = (spec.items || []).find((i) => isObject(i) && i.id === patch.itemId);
    if (!item) continue;
    HANDLERS[patch.property](item, patch.value);
    touched = true;
  }
  return touched;
}
