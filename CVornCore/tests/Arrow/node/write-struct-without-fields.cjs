// Writes an Arrow IPC file with the apache-arrow package's own writer whose
// second column is a struct without fields, which Arrow allows and DuckDB
// cannot hold.
//   node write-struct-without-fields.cjs <file.arrow>
const fs = require('fs');
const arrow = require('apache-arrow');

const [file] = process.argv.slice(2);
const empty = arrow.makeData({ type: new arrow.Struct([]), length: 2, nullCount: 0, children: [] });
const table = new arrow.Table({ id: arrow.vectorFromArray([1, 2], new arrow.Int32()), empty: arrow.makeVector(empty) });
fs.writeFileSync(file, arrow.tableToIPC(table, 'file'));
