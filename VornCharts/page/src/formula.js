// The function plots' formulas: our own parser of a small whitelist, so no
// text of a chart is ever run as script. Grammar (precedence low → high):
//   conditional  or ('?' conditional ':' conditional)?
//   or           and ('||' and)*
//   and          compare ('&&' compare)*
//   compare      additive (('<'|'<='|'>'|'>='|'=='|'!=') additive)?
//   additive     term (('+'|'-') term)*
//   term         unary (('*'|'/') unary)*
//   unary        ('-'|'+'|'!') unary | primary
//   primary      number | 'x' | 'PI' | 'E' | name '(' args ')' | '(' conditional ')'
// Functions: normal sqrt exp pow log abs min max. Length and depth capped.

export const MAX_FORMULA_LENGTH = 500;
export const MAX_FORMULA_DEPTH = 32;

const FUNCTIONS = {
  sqrt: [1, Math.sqrt],
  exp: [1, Math.exp],
  log: [1, Math.log],
  abs: [1, Math.abs],
  pow: [2, Math.pow],
  min: [2, Math.min],
  max: [2, Math.max],
  // The normal density at x for mean and standard deviation.
  normal: [3, (x, mean, sd) => Math.exp(-0.5 * ((x - mean) / sd) ** 2) / (sd * Math.sqrt(2 * Math.PI))],
};
const CONSTANTS = { PI: Math.PI, E: Math.E };

export class FormulaError extends Error {}

function tokenize(text) {
  const tokens = [];
  let i = 0;
  while (i < text.length) {
    const c = text[i];
    if (c === ' ' || c === '\t' || c === '\n') { i += 1; continue; }
    const number = /^(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?/.exec(text.slice(i));
    if (number) { tokens.push({ kind: 'number', value: Number(number[0]) }); i += number[0].length; continue; }
    const name = /^[A-Za-z_][A-Za-z_0-9]*/.exec(text.slice(i));
    if (name) { tokens.push({ kind: 'name', value: name[0] }); i += name[0].length; continue; }
    const two = text.slice(i, i + 2);
    if (['<=', '>=', '==', '!=', '&&', '||'].includes(two)) { tokens.push({ kind: 'op', value: two }); i += 2; continue; }
    if ('+-*/()<>!?:,'.includes(c)) { tokens.push({ kind: 'op', value: c }); i += 1; continue; }
    throw new FormulaError(`unexpected character "${c}"`);
  }
  return tokens;
}

// Parses a formula into a function of x; throws FormulaError for anything
// outside the whitelist.
export function compileFormula(text) {
  if (typeof text !== 'string' || text.length === 0) throw new FormulaError('empty formula');
  if (text.length > MAX_FORMULA_LENGTH) throw new FormulaError('formula too long');
  const tokens = tokenize(text);
  let at = 0;
  let depth = 0;
  const peek = () => tokens[at];
  const isOp = (value) => peek() && peek().kind === 'op' && peek().value === value;
  const expect = (value) => {
    if (!isOp(value)) throw new FormulaError(`expected "${value}"`);
    at += 1;
  };
  const nest = (parse) => {
    depth += 1;
    if (depth > MAX_FORMULA_DEPTH) throw new FormulaError('formula nested too deeply');
    const node = parse();
    depth -= 1;
    return node;
  };
  const binary = (next, ops, apply) => () => {
    let left = next();
    while (peek() && peek().kind === 'op' && ops.includes(peek().value)) {
      const op = tokens[at].value;
      at += 1;
      const right = next();
      const l = left;
      left = (x) => apply(op, l(x), right(x));
    }
    return left;
  };
  function primary() {
    const token = peek();
    if (!token) throw new FormulaError('unexpected end');
    if (token.kind === 'number') { at += 1; const v = token.value; return () => v; }
    if (token.kind === 'op' && token.value === '(') {
      at += 1;
      const inner = nest(conditional);
      expect(')');
      return inner;
    }
    if (token.kind === 'name') {
      at += 1;
      if (token.value === 'x') return (x) => x;
      if (Object.prototype.hasOwnProperty.call(CONSTANTS, token.value)) { const v = CONSTANTS[token.value]; return () => v; }
      if (!Object.prototype.hasOwnProperty.call(FUNCTIONS, token.value)) throw new FormulaError(`unknown name "${token.value}"`);
      const [arity, fn] = FUNCTIONS[token.value];
      expect('(');
      const args = [];
      if (!isOp(')')) {
        args.push(nest(conditional));
        while (isOp(',')) { at += 1; args.push(nest(conditional)); }
      }
      expect(')');
      if (args.length !== arity) throw new FormulaError(`${token.value} takes ${arity} arguments`);
      return (x) => fn(...args.map((a) => a(x)));
    }
    throw new FormulaError(`unexpected "${token.value}"`);
  }
  function unary() {
    if (isOp('-') || isOp('+') || isOp('!')) {
      const op = tokens[at].value;
      at += 1;
      const operand = nest(unary);
      if (op === '-') return (x) => -operand(x);
      if (op === '!') return (x) => (operand(x) ? 0 : 1);
      return operand;
    }
    return primary();
  }
  const term = binary(unary, ['*', '/'], (op, a, b) => (op === '*' ? a * b : a / b));
  const additive = binary(term, ['+', '-'], (op, a, b) => (op === '+' ? a + b : a - b));
  function compare() {
    const left = additive();
    if (peek() && peek().kind === 'op' && ['<', '<=', '>', '>=', '==', '!='].includes(peek().value)) {
      const op = tokens[at].value;
      at += 1;
      const right = additive();
      const test = { '<': (a, b) => a < b, '<=': (a, b) => a <= b, '>': (a, b) => a > b, '>=': (a, b) => a >= b,
        '==': (a, b) => a === b, '!=': (a, b) => a !== b }[op];
      return (x) => (test(left(x), right(x)) ? 1 : 0);
    }
    return left;
  }
  const and = binary(compare, ['&&'], (op, a, b) => (a && b ? 1 : 0));
  const or = binary(and, ['||'], (op, a, b) => (a || b ? 1 : 0));
  function conditional() {
    const test = or();
    if (isOp('?')) {
      at += 1;
      const yes = nest(conditional);
      expect(':');
      const no = nest(conditional);
      return (x) => (test(x) ? yes(x) : no(x));
    }
    return test;
  }
  const root = conditional();
  if (at !== tokens.length) throw new FormulaError(`unexpected "${tokens[at].value}"`);
  return root;
}
