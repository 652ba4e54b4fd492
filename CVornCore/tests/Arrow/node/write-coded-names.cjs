// Writes two Arrow files of the same `rows` rows with the apache-arrow
// package's own writer: an id (0, 1, …) and a name, half as many names as
// rows, every 13th NULL. The first as a table made from strings is written,
// its names coded by a dictionary (the writer's default); the second with
// the names as plain texts.
//   node write-coded-names.cjs <coded.arrow> <plain.arrow> <rows>
const fs = require('fs');
const arrow = require('apache-arrow');

const [coded, plain, count] = process.argv.slice(2);
const rows = Number(count);
const distinct = Math.max(1, Math.floor(rows / 2));
const ids = new Int32Array(rows);
const names = new Array(rows);
for (let i = 0; i < rows; ++i) {
  ids[i] = i;
  names[i] = i % 13 === 5 ? null : 'name ' + ((i * 7919) % distinct);
}
const codedTable = arrow.tableFromArrays({ id: ids, value: names });
if (!arrow.DataType.isDictionary(codedTable.schema.fields[1].type))
  throw new Error('the names are not coded by a dictionary: ' + codedTable.schema.fields[1].type);
const plainTable = new arrow.Table({
  id: arrow.makeVector(ids),
  value: arrow.vectorFromArray(names, new arrow.Utf8()),
});
fs.writeFileSync(coded, arrow.tableToIPC(codedTable, 'file'));
fs.writeFileSync(plain, arrow.tableToIPC(plainTable, 'file'));
