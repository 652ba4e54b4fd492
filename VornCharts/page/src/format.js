// Tick and label formats of the chart specification, through Intl (ICU,
// like the application's native formatter; one table of cases runs against
// both). Dates are milliseconds since 1970 in UTC: a calendar date is its
// midnight UTC and never shifts a day with the viewer's time zone.

import { format as d3Format } from 'd3-format';
import { utcFormat } from 'd3-time-format';

const LOCALE = 'en-US';

// A whole number below 1e15 as its digits, else the shortest round-trip
// text in C's style ("1e+15", "2.5").
export function plain(value) {
  if (!Number.isFinite(value)) return String(value);
  if (Number.isInteger(value) && Math.abs(value) < 1e15) return String(value);
  const fixed = String(value);
  const sci = value.toExponential().replace(/e([+-])(\d)$/, 'e$1$2');
  return sci.length < fixed.length || fixed.includes('e') ? sci : fixed;
}

function decimalsOf(format, fallback = 0) {
  const d = Number(format.decimals ?? fallback);
  return Number.isFinite(d) ? Math.min(20, Math.max(0, Math.round(d))) : fallback;
}

function grouped(value, decimals) {
  return new Intl.NumberFormat(LOCALE, { minimumFractionDigits: decimals, maximumFractionDigits: decimals }).format(value);
}

function siCompact(value, uppercase) {
  const magnitude = Math.abs(value);
  let divisor = 1;
  let suffix = '';
  if (magnitude >= 1e12) { divisor = 1e12; suffix = 'T'; }
  else if (magnitude >= 1e9) { divisor = 1e9; suffix = 'B'; }
  else if (magnitude >= 1e6) { divisor = 1e6; suffix = 'M'; }
  else if (magnitude >= 1000) { divisor = 1000; suffix = uppercase ? 'K' : 'k'; }
  const text = new Intl.NumberFormat(LOCALE, { maximumSignificantDigits: 3, useGrouping: false }).format(value / divisor);
  return text + suffix;
}

const DATE_STYLES = {
  short: { month: 'numeric', day: 'numeric', year: '2-digit' },
  medium: { month: 'short', day: 'numeric', year: 'numeric' },
  long: { month: 'long', day: 'numeric', year: 'numeric' },
  yearMonth: { month: 'short', year: 'numeric' },
  monthDay: { month: 'short', day: 'numeric' },
  time: { hour: 'numeric', minute: '2-digit' },
};

function dateText(ms, options) {
  if (!Number.isFinite(ms)) return '';
  return new Intl.DateTimeFormat(LOCALE, { ...options, timeZone: 'UTC' }).format(new Date(ms));
}

const MEASUREMENT_UNITS = {
  mass: [['kg', 1000, 'kilogram'], ['g', 1, 'gram'], ['mg', 0.001, 'milligram']],
  length: [['km', 1000, 'kilometer'], ['m', 1, 'meter'], ['cm', 0.01, 'centimeter'], ['mm', 0.001, 'millimeter']],
  duration: [['hr', 3600, 'hour'], ['min', 60, 'minute'], ['s', 1, 'second'], ['ms', 0.001, 'millisecond']],
  dataSize: [['TB', 1e12, 'terabyte'], ['GB', 1e9, 'gigabyte'], ['MB', 1e6, 'megabyte'], ['kB', 1e3, 'kilobyte'], ['B', 1, 'byte']],
};

function measurement(value, format) {
  const units = MEASUREMENT_UNITS[format.dimension] || [];
  const stored = units.find(([id]) => id === format.storedUnit);
  if (!stored) return plain(value);
  const base = value * stored[1];
  const shown = units.find(([id]) => id === format.displayUnit)
    || units.find(([, factor]) => Math.abs(base) >= factor) || units[units.length - 1];
  const decimals = decimalsOf(format, 1);
  const number = new Intl.NumberFormat(LOCALE, { maximumFractionDigits: decimals, useGrouping: false }).format(base / shown[1]);
  return `${number} ${shown[0]}`;
}

// A function of a value for a tick format object (any case; unknown or
// malformed formats write plain numbers).
export function formatter(format) {
  const f = format && typeof format === 'object' ? format : { type: 'automatic' };
  switch (f.type) {
    case 'none': return plain;
    case 'number': { const d = decimalsOf(f); return (v) => grouped(v, d); }
    case 'currency': { const d = decimalsOf(f); const p = String(f.prefix ?? '$'); return (v) => p + grouped(v, d); }
    case 'percent': {
      const d = decimalsOf(f);
      return (v) => new Intl.NumberFormat(LOCALE, { style: 'percent', minimumFractionDigits: d, maximumFractionDigits: d }).format(v);
    }
    case 'siCompact': return (v) => siCompact(v, f.uppercase === true);
    case 'custom': {
      try {
        const d3 = d3Format(String(f.pattern ?? ''));
        return (v) => d3(v);
      } catch {
        return plain;
      }
    }
    case 'date': {
      const pattern = utcFormat(String(f.pattern ?? '%b %Y'));
      return (v) => (Number.isFinite(v) ? pattern(new Date(v)) : '');
    }
    case 'dateStyle': { const o = DATE_STYLES[f.style] || DATE_STYLES.medium; return (v) => dateText(v, o); }
    case 'dateAuto': return (v) => dateText(v, DATE_STYLES.medium);
    case 'measurement': return (v) => measurement(v, f);
    case 'template': {
      const inner = formatter(f.inner);
      const prefix = String(f.prefix ?? '');
      const suffix = String(f.suffix ?? '');
      return (v) => prefix + inner(v) + suffix;
    }
    default:
      return (v) => new Intl.NumberFormat(LOCALE, { maximumFractionDigits: 2 }).format(v);
  }
}

// The labels of a time axis's ticks in one form, chosen by what the ticks
// have in common, so no tick reads differently from its neighbours (a
// monthly axis's January reads "Jan 2024" like "Feb 2024", not "2024"):
// whole years as the year; months as month and year; days as month and day
// (with the year when the ticks span more than one); times of day as the
// time (with the day when they span more than one day).
export function timeTickFormatter(ticks) {
  const dates = ticks.map((t) => new Date(t)).filter((d) => Number.isFinite(d.getTime()));
  const every = (test) => dates.every(test);
  const midnight = every((d) => d.getUTCHours() === 0 && d.getUTCMinutes() === 0 && d.getUTCSeconds() === 0 && d.getUTCMilliseconds() === 0);
  const years = new Set(dates.map((d) => d.getUTCFullYear()));
  const days = new Set(dates.map((d) => Math.floor(d.getTime() / 86400000)));
  let options;
  if (midnight && every((d) => d.getUTCMonth() === 0 && d.getUTCDate() === 1)) options = { year: 'numeric' };
  else if (midnight && every((d) => d.getUTCDate() === 1)) options = DATE_STYLES.yearMonth;
  else if (midnight) options = years.size > 1 ? DATE_STYLES.medium : DATE_STYLES.monthDay;
  else {
    const seconds = every((d) => d.getUTCSeconds() === 0 && d.getUTCMilliseconds() === 0) ? {} : { second: '2-digit' };
    options = { ...DATE_STYLES.time, ...seconds, ...(days.size > 1 ? DATE_STYLES.monthDay : {}) };
  }
  return (v) => dateText(v instanceof Date ? v.getTime() : Number(v), options);
}

export const isDateFormat = (f) => f && ['date', 'dateStyle', 'dateAuto'].includes(f.type);
