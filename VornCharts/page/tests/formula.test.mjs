// The function plots' parser: the overlay formulas the profile writes, and
// hostile or malformed input, which must fail instead of running.
import test from 'node:test';
import assert from 'node:assert/strict';
import { compileFormula, FormulaError, MAX_FORMULA_LENGTH } from '../src/formula.js';

const density = (x, m, s) => Math.exp(-0.5 * ((x - m) / s) ** 2) / (s * Math.sqrt(2 * Math.PI));

test('the overlay formulas evaluate as their densities', () => {
  const cases = [
    ['12.5 * normal(x, 3.0, 0.25)', 3.1, 12.5 * density(3.1, 3, 0.25)],
    ['4.0 * (x > 0 ? (1 / (x * 0.5 * sqrt(2 * PI))) * exp(-0.5 * pow((log(x) - 1e-05) / 0.5, 2)) : 0)', 2,
      4 * (1 / (2 * 0.5 * Math.sqrt(2 * Math.PI))) * Math.exp(-0.5 * ((Math.log(2) - 1e-5) / 0.5) ** 2)],
    ['4.0 * (x > 0 ? (1 / (x * 0.5 * sqrt(2 * PI))) * exp(-0.5 * pow((log(x) - 1e-05) / 0.5, 2)) : 0)', -1, 0],
    ['10.0 * (x >= 0 ? 0.5 * exp(-0.5 * x) : 0)', 2, 10 * 0.5 * Math.exp(-1)],
    ['(x >= 1.0 && x <= 3.0) ? 2.5 : 0', 2, 2.5],
    ['(x >= 1.0 && x <= 3.0) ? 2.5 : 0', 4, 0],
    ['7.0 * (0.25 * normal(x, 1.0, 0.5) + 0.75 * normal(x, 4.0, 1.0))', 2, 7 * (0.25 * density(2, 1, 0.5) + 0.75 * density(2, 4, 1))],
    ['exp(-pow(x, 2) / 2) / sqrt(2 * PI)', 0, 1 / Math.sqrt(2 * Math.PI)],
    ['!(x < 1) || abs(min(x, -2)) == max(2, 1)', 0, 1],
    ['E - -x', 1, Math.E + 1],
  ];
  for (const [text, x, expected] of cases) assert.ok(Math.abs(compileFormula(text)(x) - expected) < 1e-12, text);
});

test('anything outside the whitelist is refused', () => {
  const hostile = [
    'alert(1)', 'x.constructor', 'constructor', '__proto__', 'window', 'this', 'Function("x")', '`x`', 'x; 1', 'x = 1',
    '[1]', '{}', "'a'", 'Math.PI', 'pow(x)', 'normal(x, 1)', 'sqrt(x, 2)', '((x)', 'x)', '', '1 +', 'x ? 1', 'eval("1")',
    'toString()', 'valueOf', 'x ** 2', 'x % 2', 'x & 1',
  ];
  for (const text of hostile) assert.throws(() => compileFormula(text), FormulaError, text);
  assert.throws(() => compileFormula('x'.padEnd(MAX_FORMULA_LENGTH + 1, '+')), FormulaError);
  assert.throws(() => compileFormula(`${'('.repeat(200)}x${')'.repeat(200)}`), /nested too deeply/);
  assert.throws(() => compileFormula(`${'-'.repeat(200)}x`), /nested too deeply/);
  assert.throws(() => compileFormula(null), FormulaError);
});
