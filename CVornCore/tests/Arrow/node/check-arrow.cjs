// Reads an Arrow IPC file with the apache-arrow package (an independent
// reader) and compares it with the expected columns and cells given as JSON.
// Exit status 0 when they match; 1 with the difference otherwise; 2 when the
// bytes do not read.
//   node check-arrow.cjs <file.arrow> <expected.json>
// expected.json: {"columns":[{"name":..,"type":..}], "rows":[[cell text or null, ...], ...]}
const fs = require('fs');
const arrow = require('apache-arrow');

const [file, expectedFile] = process.argv.slice(2);
const expected = JSON.parse(fs.readFileSync(expectedFile, 'utf8'));
let table;
try {
  table = arrow.tableFromIPC(fs.readFileSync(file));
} catch (error) {
  console.error('not readable as Arrow IPC: ' + error.message);
  process.exit(2);
}

function text(value, type) {
  if (value === null || value === undefined) return null;
  // An interval of months, days and nanoseconds, the last as one 64-bit number.
  if (arrow.DataType.isInterval(type) && type.unit === arrow.IntervalUnit.MONTH_DAY_NANO) {
    const nanos = (BigInt(value[3]) << 32n) | BigInt(value[2] >>> 0);
    return `${value[0]} months ${value[1]} days ${nanos} ns`;
  }
  if (value instanceof Date) return value.toISOString();
  if (typeof value === 'bigint') return value.toString();
  if (value instanceof Uint8Array) return Buffer.from(value).toString('hex');
  if (typeof value === 'object' && typeof value.toString === 'function') return value.toString();
  return String(value);
}

const actual = {
  columns: table.schema.fields.map((field) => ({ name: field.name, type: String(field.type) })),
  rows: [],
};
for (let r = 0; r < table.numRows; ++r) {
  actual.rows.push(table.schema.fields.map((field, c) => text(table.getChildAt(c).get(r), field.type)));
}
const a = JSON.stringify(actual);
const e = JSON.stringify(expected);
if (a !== e) {
  console.error('expected ' + e + '\n  actual ' + a);
  process.exit(1);
}
console.log('matches: ' + table.numRows + ' rows');
