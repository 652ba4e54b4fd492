// Text enters the page's DOM only as text nodes or whitelisted attributes.

const SVG = 'http://www.w3.org/2000/svg';
const ALLOWED_ATTRIBUTES = new Set(['x', 'y', 'x1', 'y1', 'x2', 'y2', 'cx', 'cy', 'r', 'rx', 'ry', 'width', 'height', 'd',
  'fill', 'stroke', 'stroke-width', 'stroke-dasharray', 'stroke-linecap', 'stroke-linejoin', 'opacity', 'fill-opacity',
  'stroke-opacity', 'transform', 'text-anchor', 'dominant-baseline', 'font-family', 'font-size', 'font-weight',
  'font-style', 'class', 'id', 'points', 'href', 'preserveAspectRatio', 'offset', 'stop-color', 'stop-opacity',
  'gradientUnits', 'x1', 'fx', 'fy', 'clip-path', 'data-item', 'data-row', 'viewBox', 'filter', 'flood-color',
  'flood-opacity', 'dx', 'dy', 'stdDeviation', 'visibility', 'pointer-events']);

export function svg(parent, tag, attributes = {}) {
  const node = parent.ownerDocument.createElementNS(SVG, tag);
  for (const [key, value] of Object.entries(attributes)) setAttribute(node, key, value);
  parent.appendChild(node);
  return node;
}

export function setAttribute(node, key, value) {
  if (!ALLOWED_ATTRIBUTES.has(key)) throw new Error(`attribute not allowed: ${key}`);
  if (value === null || value === undefined) return;
  if (key === 'href') {
    const text = String(value);
    // Only our asset scheme and inline data of raster images.
    if (!/^vorn-chart-asset:\/\/asset\//.test(text)) return;
  }
  node.setAttribute(key, String(value));
}

export function svgText(parent, content, attributes = {}) {
  const node = svg(parent, 'text', attributes);
  node.appendChild(parent.ownerDocument.createTextNode(String(content ?? '')));
  return node;
}
