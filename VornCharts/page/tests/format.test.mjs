// The page's formats against the table of cases the native formatter also
// runs (tests/format-cases.json), and the scales' calendar dates.
import test from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { formatter, plain } from '../src/format.js';

const cases = JSON.parse(readFileSync(process.env.VORN_FORMAT_CASES, 'utf8'));

test('every shared case formats as the native formatter does', () => {
  for (const { format, value, text } of cases) assert.equal(formatter(format)(value), text, JSON.stringify(format));
});

test('a calendar date never shifts a day, whatever the time zone', () => {
  const midnight = Date.UTC(2024, 2, 1);
  assert.equal(formatter({ type: 'dateStyle', style: 'medium' })(midnight), 'Mar 1, 2024');
  assert.equal(formatter({ type: 'date', pattern: '%Y-%m-%d' })(midnight), '2024-03-01');
  assert.equal(plain(1e15), '1e+15');
  assert.equal(plain(0.25), '0.25');
});
