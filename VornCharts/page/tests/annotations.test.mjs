// Where an annotation's value lands on a category axis: a value naming a
// category (as text or as a number, such as a year) is that category; any
// other number is a place in category units; on a numeric axis a number is
// its value and a name is nowhere.
import test from 'node:test';
import assert from 'node:assert/strict';
import { scaleBand, scaleLinear } from 'd3-scale';
import { annotationPosition } from '../src/render.js';

test('an annotation value on a band axis names its category or counts categories', () => {
  const categories = ['2019', '2020', '2021', 'later'];
  // Three categories shown, from the second on.
  const shown = categories.slice(1);
  const band = { scale: scaleBand().paddingInner(0).paddingOuter(0).domain(shown).range([0, 300]), kind: 'band',
    categoryCount: categories.length, firstIndex: 1, categories };
  const linear = { scale: scaleLinear().domain([0, 100]).range([0, 500]), kind: 'linear' };
  const cases = [
    [band, '2020', 50, 'a name shown'],
    [band, 2020, 50, 'a number naming a shown category'],
    [band, 2021, 150, 'another'],
    [band, 'later', 250, 'a name that is no number'],
    [band, 1, 50, 'a place: the second category'],
    [band, 2.5, 200, 'a place between two categories'],
    [band, 0, -50, 'a place before the window'],
    [band, '2019', null, 'a name scrolled off'],
    [band, 2019, null, 'a number naming a category scrolled off'],
    [band, 'missing', null, 'a name of no category'],
    [band, null, null, 'no value'],
    [linear, 20, 100, 'a number on a numeric axis'],
    [linear, '20', null, 'a name on a numeric axis'],
  ];
  for (const [info, value, expected, why] of cases)
    assert.equal(annotationPosition(info, value), expected, why);
});
