// Writes an Arrow IPC file of `rows` rows as one record batch, as a table
// made whole in memory is written: an id (0, 1, …), an amount and a name.
//   node write-one-batch.cjs <file.arrow> <rows>
const fs = require('fs');
const arrow = require('apache-arrow');

const [file, count] = process.argv.slice(2);
const rows = Number(count);
const ids = new Int32Array(rows);
const amounts = new Float64Array(rows);
const names = new Array(rows);
for (let i = 0; i < rows; ++i) {
  ids[i] = i;
  amounts[i] = i / 4;
  names[i] = 'name ' + i;
}
// The names as plain texts (a column made from strings would otherwise be
// dictionary-encoded).
const table = new arrow.Table({
  id: arrow.makeVector(ids),
  amount: arrow.makeVector(amounts),
  name: arrow.vectorFromArray(names, new arrow.Utf8()),
});
if (table.batches.length !== 1)
  throw new Error('the table is not one batch: ' + table.batches.length);
fs.writeFileSync(file, arrow.tableToIPC(table, 'file'));
