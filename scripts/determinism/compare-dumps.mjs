// Compares two runner dumps: the same structure, the same strings and flags, numbers equal
// within their last printed digit (a relative 1e-6, or 1e-6 near zero). Prints the first
// differences by path and exits 1 when there are any.
//   node compare-dumps.mjs A.json B.json
import { readFileSync } from 'node:fs';

const [fileA, fileB] = process.argv.slice(2);
if (!fileA || !fileB) {
  console.error('usage: compare-dumps.mjs A.json B.json');
  process.exit(2);
}
const a = JSON.parse(readFileSync(fileA, 'utf8'));
const b = JSON.parse(readFileSync(fileB, 'utf8'));
const differences = [];
const limit = 20;

function close(x, y) {
  return x === y || Math.abs(x - y) <= 1e-6 * Math.max(1, Math.abs(x), Math.abs(y));
}

function walk(x, y, path) {
  if (differences.length >= limit) return;
  if (typeof x === 'number' && typeof y === 'number') {
    if (!close(x, y)) differences.push(`${path}: ${x} against ${y}`);
  } else if (Array.isArray(x) && Array.isArray(y)) {
    if (x.length !== y.length) differences.push(`${path}: ${x.length} entries against ${y.length}`);
    for (let i = 0; i < Math.min(x.length, y.length); i++) walk(x[i], y[i], `${path}[${i}]`);
  } else if (x && y && typeof x === 'object' && typeof y === 'object' && !Array.isArray(x) && !Array.isArray(y)) {
    // Objects in a list are named by their path where they have one.
    for (const key of new Set([...Object.keys(x), ...Object.keys(y)])) {
      if (!(key in x) || !(key in y)) differences.push(`${path}.${key}: only in ${key in x ? fileA : fileB}`);
      else walk(x[key], y[key], `${path}.${key}` + (typeof x[key]?.path === 'string' ? `(${x[key].path})` : ''));
    }
  } else if (x !== y) {
    differences.push(`${path}: ${JSON.stringify(x)} against ${JSON.stringify(y)}`);
  }
}

walk(a, b, '$');
if (differences.length) {
  console.error(`${fileA} and ${fileB} differ:`);
  for (const d of differences) console.error('  ' + d);
  if (differences.length >= limit) console.error('  ...');
  process.exit(1);
}
