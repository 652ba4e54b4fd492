// The small SELECT the connectors write for a computed scan, read and run
// over a fake's table rows, so that a fake answers what the service would:
//
//   SELECT <columns | * | 1 | count(x) | count(DISTINCT x) | min(x) | max(x)>
//   FROM <db>.<schema>.<table> [WHERE …] [GROUP BY …]
//   [ORDER BY … ASC|DESC NULLS LAST, …] [LIMIT n]
//
// with comparisons, IN, BETWEEN, IS [NOT] NULL, NOT, AND, OR, COALESCE,
// TRUE/FALSE, EXTRACT(YEAR|MONTH|DAY FROM x) and YEAR(x)/MONTH(x)/DAY(x),
// x COLLATE 'utf8', and parameters (@name or ?, numbered from 1). NULL is
// unknown in every condition, as SQL has it. Anything else is a syntax
// error, so a connector that writes more than the fake reads fails loudly.
//
// A dialect gives: quote ('`' with backslash escapes, or '"' doubled),
// cell(type, text) and text(value) for its tables' cells, datePart(value,
// part), and nanFirst (whether NaN orders below every number).
'use strict';

function unquote(token, quote) {
  const inner = token.slice(1, -1);
  return quote === '`' ? inner.replace(/\\(.)/g, '$1') : inner.replace(/""/g, '"');
}

function tokenize(sql, dialect) {
  const name = dialect.quote === '`' ? '`(?:[^`\\\\]|\\\\.)*`' : '"(?:[^"]|"")*"';
  const re = new RegExp(`\\s*(?:(${name})|@(\\w+)|(\\?)|'([^']*)'|(\\d+)|(<>|<=|>=|[=<>(),.*])|([A-Za-z_]\\w*))`, 'y');
  const tokens = [];
  let positional = 0;
  let m;
  while (re.lastIndex < sql.trimEnd().length && (m = re.exec(sql))) {
    if (m[1]) tokens.push({ name: unquote(m[1], dialect.quote) });
    else if (m[2]) tokens.push({ param: m[2] });
    else if (m[3]) tokens.push({ param: String(++positional) });
    else if (m[4] !== undefined) tokens.push({ string: m[4] });
    else if (m[5]) tokens.push({ number: m[5] });
    else if (m[6]) tokens.push({ op: m[6] });
    else tokens.push({ word: m[7].toUpperCase() });
  }
  if (re.lastIndex < sql.trimEnd().length) throw new Error('syntax error: the fake does not read ' + sql.slice(re.lastIndex));
  return tokens;
}

function parse(sql, dialect) {
  const t = tokenize(sql, dialect);
  let i = 0;
  const peekWord = (w) => t[i] && t[i].word === w;
  const peekOp = (o) => t[i] && t[i].op === o;
  const fail = () => { throw new Error(`syntax error at token ${i} of ${sql}`); };
  const word = (w) => { if (!peekWord(w)) fail(); i++; };
  const op = (o) => { if (!peekOp(o)) fail(); i++; };
  function call(inner) { op('('); const e = inner(); op(')'); return e; }
  function primary() {
    let e = atom();
    if (peekWord('COLLATE')) {
      i++;
      if (!t[i] || t[i].string !== 'utf8') fail();
      i++;
      e = { collated: e };
    }
    return e;
  }
  function atom() {
    const tok = t[i++];
    if (!tok) fail();
    if (tok.name !== undefined) return { column: tok.name };
    if (tok.param !== undefined) return { param: tok.param };
    if (tok.number !== undefined) return { constant: tok.number };
    if (tok.op === '(') { const e = expr(); op(')'); return e; }
    if (tok.word === 'FALSE' || tok.word === 'TRUE') return { constant: tok.word === 'TRUE' };
    if (tok.word === 'COALESCE') return call(() => { const a = expr(); op(','); return { coalesce: [a, expr()] }; });
    if (tok.word === 'EXTRACT') return call(() => { const part = (t[i++] || {}).word; word('FROM'); return { part, of: expr() }; });
    if (['YEAR', 'MONTH', 'DAY'].includes(tok.word)) return { part: tok.word, of: call(expr) };
    if (['COUNT', 'MIN', 'MAX'].includes(tok.word)) {
      return call(() => {
        const distinct = peekWord('DISTINCT') && ++i > 0;
        return { aggregate: tok.word + (distinct ? ' DISTINCT' : ''), of: expr() };
      });
    }
    fail();
  }
  function predicate() {
    const left = primary();
    if (peekWord('IS')) {
      i++;
      const negated = peekWord('NOT') && ++i > 0;
      word('NULL');
      return { isNull: left, negated };
    }
    if (peekWord('IN')) {
      i++;
      op('(');
      const list = [primary()];
      while (peekOp(',')) { i++; list.push(primary()); }
      op(')');
      return { in: left, list };
    }
    if (peekWord('BETWEEN')) { i++; const low = primary(); word('AND'); return { between: left, low, high: primary() }; }
    for (const o of ['=', '<>', '<', '<=', '>', '>=']) if (peekOp(o)) { i++; return { compare: o, left, right: primary() }; }
    return left;
  }
  function negation() { if (peekWord('NOT')) { i++; return { not: negation() }; } return predicate(); }
  function conjunction() { let e = negation(); while (peekWord('AND')) { i++; e = { and: [e, negation()] }; } return e; }
  function expr() { let e = conjunction(); while (peekWord('OR')) { i++; e = { or: [e, conjunction()] }; } return e; }
  function list(item) { const items = [item()]; while (peekOp(',')) { i++; items.push(item()); } return items; }

  const query = { groupBy: [], orderBy: [] };
  word('SELECT');
  if (peekOp('*')) { i++; query.star = true; } else query.select = list(expr);
  word('FROM');
  const parts = [t[i], t[i + 1], t[i + 2], t[i + 3], t[i + 4]];
  if (parts.some((p) => !p) || [0, 2, 4].some((k) => parts[k].name === undefined) || parts[1].op !== '.' || parts[3].op !== '.') fail();
  query.table = [parts[0].name, parts[2].name, parts[4].name].join('.');
  i += 5;
  if (peekWord('WHERE')) { i++; query.where = expr(); }
  if (peekWord('GROUP')) { i++; word('BY'); query.groupBy = list(expr); }
  if (peekWord('ORDER')) {
    i++;
    word('BY');
    query.orderBy = list(() => {
      const key = { e: expr(), descending: false };
      if (peekWord('DESC')) { i++; key.descending = true; } else word('ASC');
      word('NULLS');
      word('LAST');
      return key;
    });
  }
  if (peekWord('LIMIT')) { i++; const n = t[i++]; if (!n || n.number === undefined) fail(); query.limit = Number(n.number); }
  if (i !== t.length) fail();
  return query;
}

function compareValues(a, b, dialect) {
  if (typeof a === 'string') return Buffer.compare(Buffer.from(a, 'utf8'), Buffer.from(b, 'utf8'));
  if (typeof a === 'number' && (Number.isNaN(a) || Number.isNaN(b))) {
    if (Number.isNaN(a) && Number.isNaN(b)) return 0;
    return (Number.isNaN(a) ? -1 : 1) * (dialect.nanFirst ? 1 : -1);
  }
  return a < b ? -1 : a > b ? 1 : 0;
}
const keyOf = (v) => (v === null ? 'null' : typeof v + ':' + String(v));

function evaluate(node, row, group, params, dialect) {
  const ev = (n) => evaluate(n, row, group, params, dialect);
  const cmp = (a, b) => (a === null || b === null ? null : compareValues(a, b, dialect));
  if (node.column !== undefined) {
    if (!(node.column in row)) throw new Error('invalid identifier ' + node.column);
    return row[node.column];
  }
  if (node.param !== undefined) {
    if (!(node.param in params)) throw new Error('missing parameter ' + node.param);
    return params[node.param];
  }
  if (node.constant !== undefined) return node.constant;
  if (node.collated) return ev(node.collated);
  if (node.coalesce) { const a = ev(node.coalesce[0]); return a !== null ? a : ev(node.coalesce[1]); }
  if (node.part) {
    const v = ev(node.of);
    if (!['YEAR', 'MONTH', 'DAY'].includes(node.part)) throw new Error('unknown date part ' + node.part);
    return v === null ? null : dialect.datePart(v, node.part);
  }
  if (node.aggregate) {
    const values = group.map((r) => evaluate(node.of, r, group, params, dialect)).filter((v) => v !== null);
    if (node.aggregate === 'COUNT') return BigInt(values.length);
    if (node.aggregate === 'COUNT DISTINCT') return BigInt(new Set(values.map(keyOf)).size);
    if (!values.length) return null;
    const wantMin = node.aggregate === 'MIN';
    return values.reduce((a, b) => ((compareValues(a, b, dialect) <= 0) === wantMin ? a : b));
  }
  if (node.not) { const v = ev(node.not); return v === null ? null : !v; }
  if (node.and) { const [a, b] = node.and.map(ev); return a === false || b === false ? false : a === null || b === null ? null : true; }
  if (node.or) { const [a, b] = node.or.map(ev); return a === true || b === true ? true : a === null || b === null ? null : false; }
  if (node.isNull) return (ev(node.isNull) === null) !== node.negated;
  if (node.in) {
    const v = ev(node.in);
    const results = node.list.map((n) => cmp(v, ev(n)));
    return results.includes(0) ? true : results.includes(null) ? null : false;
  }
  if (node.between) {
    const v = ev(node.between);
    const low = cmp(v, ev(node.low));
    const high = cmp(v, ev(node.high));
    const above = low === null ? null : low >= 0;
    const below = high === null ? null : high <= 0;
    return above === false || below === false ? false : above === null || below === null ? null : true;
  }
  if (node.compare) {
    const c = cmp(ev(node.left), ev(node.right));
    if (c === null) return null;
    return { '=': c === 0, '<>': c !== 0, '<': c < 0, '<=': c <= 0, '>': c > 0, '>=': c >= 0 }[node.compare];
  }
  throw new Error('the fake cannot evaluate this');
}

// Runs `sql` over `table` ({ columns: [{ name, type }], rows: [[text|null]] })
// with `params` (name or position → typed value): { columns: picked column
// indexes or null, rows: [[text|null]] }, or throws an Error.
function runSelect(sql, table, params, dialect) {
  const query = parse(sql, dialect);
  const names = table.columns.map((c) => c.name);
  let rows = table.rows.map((cells) => Object.fromEntries(table.columns.map((c, k) => [c.name, dialect.cell(c.type, cells[k])])));
  if (query.where) rows = rows.filter((row) => evaluate(query.where, row, [], params, dialect) === true);
  const select = query.star ? names.map((n) => ({ column: n })) : query.select;
  const aggregated = query.groupBy.length > 0 || select.some((e) => e.aggregate);
  let items;
  if (aggregated) {
    const groups = new Map();
    for (const row of rows) {
      const key = query.groupBy.map((e) => keyOf(evaluate(e, row, [], params, dialect))).join('|');
      if (!groups.has(key)) groups.set(key, []);
      groups.get(key).push(row);
    }
    if (!query.groupBy.length && !groups.size) groups.set('', []);
    items = [...groups.values()].map((group) => ({ row: group[0] || {}, group }));
  } else {
    items = rows.map((row) => ({ row, group: [] }));
  }
  if (query.orderBy.length) {
    items = items.map((item) => ({ item, keys: query.orderBy.map((k) => evaluate(k.e, item.row, item.group, params, dialect)) }))
      .sort((x, y) => {
        for (let k = 0; k < query.orderBy.length; ++k) {
          const [a, b] = [x.keys[k], y.keys[k]];
          if (a === null || b === null) {
            if (a !== b) return a === null ? 1 : -1;
            continue;
          }
          const c = compareValues(a, b, dialect);
          if (c !== 0) return query.orderBy[k].descending ? -c : c;
        }
        return 0;
      })
      .map((x) => x.item);
  }
  if (query.limit !== undefined) items = items.slice(0, query.limit);
  const out = items.map((item) => select.map((e) => {
    const v = evaluate(e, item.row, item.group, params, dialect);
    return v === null || v === undefined ? null : dialect.text(v);
  }));
  // The table column each output is (for the result's column types), or -1.
  const columns = select.map((e) => {
    const inner = e.collated || e;
    if (inner.column !== undefined) return names.indexOf(inner.column);
    if (inner.aggregate && inner.aggregate !== 'COUNT' && inner.aggregate !== 'COUNT DISTINCT') {
      const of = inner.of.collated || inner.of;
      return of.column !== undefined ? names.indexOf(of.column) : -1;
    }
    return -1;
  });
  return { table: query.table, columns, counts: select.map((e) => !!e.aggregate && e.aggregate.startsWith('COUNT')), rows: out };
}

// The table a SELECT reads, without running it.
function tableOf(sql, dialect) { return parse(sql, dialect).table; }

module.exports = { runSelect, tableOf };
