// Colours of the chart specification ({"r","g","b","a"}, sRGB 0…1; stored
// charts may hold components outside 0…1, which are clamped for drawing).

const clamp01 = (v) => (Number.isFinite(v) ? Math.min(1, Math.max(0, v)) : 0);

export function css(color, fallback = 'none') {
  if (!color || typeof color !== 'object') return fallback;
  const r = Math.round(clamp01(color.r) * 255);
  const g = Math.round(clamp01(color.g) * 255);
  const b = Math.round(clamp01(color.b) * 255);
  const a = color.a === undefined || color.a === null ? 1 : clamp01(color.a);
  return `rgba(${r}, ${g}, ${b}, ${a})`;
}

export function hex(color) {
  const part = (v) => Math.round(clamp01(v) * 255).toString(16).padStart(2, '0');
  return `#${part(color.r)}${part(color.g)}${part(color.b)}`;
}

export function interpolateColors(range, t) {
  if (!range || range.length === 0) return { r: 0.35, g: 0.34, b: 0.84, a: 1 };
  if (range.length === 1) return range[0];
  const x = clamp01(t) * (range.length - 1);
  const i = Math.min(range.length - 2, Math.floor(x));
  const f = x - i;
  const a = range[i];
  const b = range[i + 1];
  const mix = (p, q) => (p ?? 1) + ((q ?? 1) - (p ?? 1)) * f;
  return { r: mix(a.r, b.r), g: mix(a.g, b.g), b: mix(a.b, b.b), a: mix(a.a, b.a) };
}
