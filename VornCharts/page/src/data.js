// The chart's data on the page: columns {name, kind, values}. Numeric and
// temporal values are numbers or null; categorical values strings or null.
// Tables come inside the chart JSON or from an Arrow IPC stream.

import { tableFromIPC } from 'apache-arrow';

export function tableFromSpec(data) {
  const columns = Array.isArray(data?.columns) ? data.columns : [];
  return {
    columns: columns
      .filter((c) => c && typeof c.name === 'string' && Array.isArray(c.values))
      .map((c) => ({ name: c.name, kind: ['numeric', 'categorical', 'temporal'].includes(c.kind) ? c.kind : 'numeric', values: c.values })),
  };
}

export const rowCount = (table) => (table.columns.length ? table.columns[0].values.length : 0);
export const column = (table, name) => table.columns.find((c) => c.name === name) || null;

// Arrow IPC bytes into a table; `renames` maps Arrow names to chart names.
export function tableFromArrow(bytes, renames = {}) {
  const arrow = tableFromIPC(new Uint8Array(bytes));
  const columns = [];
  for (const field of arrow.schema.fields) {
    const vector = arrow.getChild(field.name);
    const typeName = String(field.type);
    const temporal = /Date|Timestamp/.test(typeName);
    const numeric = /Int|Float|Decimal/.test(typeName);
    const kind = temporal ? 'temporal' : numeric ? 'numeric' : 'categorical';
    const n = vector.length;
    let values;
    if (kind === 'categorical') {
      values = new Array(n);
      for (let i = 0; i < n; i += 1) { const v = vector.get(i); values[i] = v === null || v === undefined ? null : String(v); }
    } else {
      values = new Array(n);
      for (let i = 0; i < n; i += 1) {
        let v = vector.get(i);
        if (v instanceof Date) v = v.getTime();
        if (typeof v === 'bigint') v = Number(v);
        values[i] = v === null || v === undefined || !Number.isFinite(Number(v)) ? null : Number(v);
      }
    }
    const name = Object.prototype.hasOwnProperty.call(renames, field.name) ? String(renames[field.name]) : field.name;
    columns.push({ name, kind, values });
  }
  return { columns };
}

// The summary the view keeps: row count and per column its kind, extent and categories.
export function summarize(table, maxCategories = 200) {
  return {
    rowCount: rowCount(table),
    columns: table.columns.map((c) => {
      const summary = { name: c.name, kind: c.kind, categoryCount: 0 };
      if (c.kind === 'categorical') {
        const seen = new Set();
        for (const v of c.values) if (v !== null) seen.add(v);
        summary.categories = [...seen].slice(0, maxCategories);
        summary.categoryCount = seen.size;
      } else {
        let min = Infinity;
        let max = -Infinity;
        for (const v of c.values) if (v !== null && v < min) min = v;
        for (const v of c.values) if (v !== null && v > max) max = v;
        if (min <= max) summary.extent = [min, max];
      }
      return summary;
    }),
  };
}
