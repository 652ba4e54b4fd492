// Writes an Arrow IPC file with the apache-arrow package's own writer, for
// reading back as a source.
//   node write-arrow.cjs <file.arrow> <file|stream>
const fs = require('fs');
const arrow = require('apache-arrow');

const [file, framing] = process.argv.slice(2);
const table = arrow.tableFromArrays({
  id: Int32Array.from([1, 2, 3]),
  amount: Float64Array.from([1.5, -2.25, 0]),
  name: ['Zürich', null, '東京'],
});
const withFlags = table.assign(arrow.tableFromArrays({ flag: [true, false, null] }));
fs.writeFileSync(file, arrow.tableToIPC(withFlags, framing === 'stream' ? 'stream' : 'file'));
