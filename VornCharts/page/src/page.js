// window.__vornCharts: what the chart view calls. One chart at a time is
// mounted into the host; the page reports back through the bridge's eight
// messages. Every text a chart carries reaches the DOM as text nodes or
// whitelisted attributes (text.js); formulas go through formula.js.

import { post, log } from './bridge.js';
import { render, nearestPoint, placeItem } from './render.js';
import { tableFromSpec, tableFromArrow, rowCount, summarize, column } from './data.js';
import * as queries from './queries.js';
import * as assistant from './assistant.js';
import { applyPatches } from './patches.js';
import { css } from './colors.js';
import { svg } from './text.js';

export function createChartPage(doc, { themes = {}, requestBytes } = {}) {
  const state = { spec: null, table: { columns: [] }, scene: null, host: null, editing: false, nativeChrome: false,
    selectedId: null, editingTextId: null, chromeSuppressed: false, heldTable: null, drag: null, hoverChrome: null,
    timings: { parseMs: 0, fetchMs: 0, arrowParseMs: 0, drawMs: 0, mountedAt: 0, drawnAt: 0 } };
  const clock = () => (doc.defaultView?.performance ? doc.defaultView.performance.now() : Date.now());
  // Milliseconds since 1970, for lining the page's moments up with the view's.
  const wallClock = () => (doc.defaultView?.performance?.timeOrigin ? doc.defaultView.performance.timeOrigin + clock() : Date.now());

  function host() {
    if (!state.host || !state.host.isConnected) state.host = doc.getElementById('chart-host');
    return state.host;
  }

  function draw() {
    const h = host();
    if (!h || !state.spec) return;
    const hidden = new Set(state.editingTextId ? [state.editingTextId] : []);
    const started = clock();
    state.scene = render(h, state.spec, state.table, { width: h.clientWidth || doc.defaultView?.innerWidth, height: h.clientHeight || doc.defaultView?.innerHeight, hidden });
    drawInteractions();
    if (state.scene.warnings.length) post('log', { level: 'warning', warnings: state.scene.warnings });
    // The draw ends when the frame that shows it has been produced.
    const done = () => { state.timings.drawMs = clock() - started; state.timings.drawnAt = wallClock(); post('renderCompleted', null); };
    if (doc.defaultView?.requestAnimationFrame) doc.defaultView.requestAnimationFrame(() => doc.defaultView.requestAnimationFrame(done));
    else done();
  }

  function parseSpec(text) {
    const spec = JSON.parse(text);
    if (!spec || typeof spec !== 'object' || Array.isArray(spec)) throw new Error('the chart is not an object');
    return spec;
  }

  function mountWith(spec, table) {
    // New rows: a selection made over the old ones (pixels, a row index) no
    // longer says what it said.
    if (table !== state.table) {
      interactions.committed.clear();
      state.pointSelected = null;
    }
    state.spec = spec;
    state.table = table;
    draw();
    post('dataSummary', summarize(table));
    return 'ok';
  }

  const api = {
    mount(text) {
      state.timings.mountedAt = wallClock();
      try {
        const started = clock();
        const spec = parseSpec(text);
        const table = state.heldTable && rowCount(tableFromSpec(spec.data)) === 0 ? state.heldTable : tableFromSpec(spec.data);
        state.timings.parseMs = clock() - started;
        return mountWith(spec, table);
      } catch (error) {
        return `error: ${error.message || error}`;
      }
    },
    mountKeepingData(text) {
      if (!state.spec && !state.heldTable) return 'error: no data to reuse';
      state.timings.mountedAt = wallClock();
      try {
        const started = clock();
        const spec = parseSpec(text);
        state.timings.parseMs = clock() - started;
        state.spec = spec;
        draw();
        return 'ok';
      } catch (error) {
        return `error: ${error.message || error}`;
      }
    },
    loadArrowData(url, token, renamesText) {
      let renames = {};
      try { renames = JSON.parse(renamesText || '{}') || {}; } catch { renames = {}; }
      const asked = clock();
      requestBytes(url, (bytes, failure) => {
        state.timings.fetchMs = clock() - asked;
        if (failure) { post('arrowData', { token, ok: false, error: failure }); return; }
        try {
          const started = clock();
          state.heldTable = tableFromArrow(bytes, renames);
          state.timings.arrowParseMs = clock() - started;
          state.table = state.heldTable;
          post('arrowData', { token, ok: true });
        } catch (error) {
          post('arrowData', { token, ok: false, error: `unreadable Arrow stream: ${error.message || error}` });
        }
      });
      return 'ok';
    },
    update(patchesText) {
      let patches;
      try { patches = JSON.parse(patchesText); } catch { return; }
      if (state.spec && applyPatches(state.spec, patches)) draw();
    },
    addItem(itemText) {
      try {
        const item = JSON.parse(itemText);
        if (!state.spec || !item || typeof item.type !== 'string') return;
        state.spec.items = [...(state.spec.items || []).filter((i) => i.id !== item.id), item];
        draw();
      } catch { /* an unreadable item is dropped */ }
    },
    highlightSelection(id) { const h = host(); if (h) h.dataset.highlight = String(id); },
    clearSelectionHighlight() { const h = host(); if (h) delete h.dataset.highlight; },
    clearInteraction(id) { interactions.clear(String(id)); drawInteractions(); },
    setHoverChrome(text) { state.hoverChrome = text === 'null' ? null : text; },
    selectItem(id) { selectItem(String(id)); },
    editItem(id) { const entry = state.scene?.items.get(String(id)); if (entry?.item.type === 'text') requestTextEdit(entry); },
    escapeSelection() { deselect(); },
    deselect() { deselect(); },
    beginAnnotationPlacement(kind) { state.placing = ['line', 'range', 'box'].includes(String(kind)) ? String(kind) : null; state.placementFrom = null; },
    cancelAnnotationPlacement() { state.placing = null; state.placementFrom = null; drawPlacement(null, null); },
    setToolCursor(name) { const h = host(); if (h) h.style.cursor = name === null ? '' : ['crosshair', 'text', 'pointer', 'grab'].includes(name) ? name : ''; },
    clearEncodingDropTarget() { state.dropTarget = null; },
    setElementDropIndicator(text) { drawElementDropIndicator(text === null || text === undefined ? null : text); },
    setChromeSuppressed(value) { state.chromeSuppressed = value === true; },
    setEditingMode(value) { state.editing = value === true; if (!state.editing) deselect(true); state.hoverAt = null; drawInteractions(); },
    setNativeSelectionChrome(value) { state.nativeChrome = value === true; },
    setPinGuides() { },
    endInlineEdit(id) { if (state.editingTextId === String(id)) { state.editingTextId = null; draw(); } },

    selectAtPoint(x, y) {
      const hit = nearestPoint(state.scene, x, y, 16);
      const range = interactions.rangeAt(x, y);
      if (range) return JSON.stringify(range);
      if (!hit) return 'null';
      const select = (state.spec?.interactions || []).find((i) => i.type === 'pointSelect');
      if (!select) return JSON.stringify({ type: 'pointSelect', interactionId: '', phase: 'commit', rowIndex: hit.row, pointPixelX: hit.x, pointPixelY: hit.y });
      const event = { type: 'pointSelect', interactionId: select.id, phase: 'commit', rowIndex: hit.row, pointPixelX: hit.x, pointPixelY: hit.y, rowValues: rowValues(hit.row) };
      post('interactionEvent', event);
      return JSON.stringify(event);
    },
    setEncodingDropTarget(x, y) {
      const entries = [...(state.scene?.items.values() || [])].filter(({ item }) => ['bar', 'line', 'area', 'point', 'cell', 'functionPlot'].includes(item.type));
      const hit = nearestPoint(state.scene, x, y, 24);
      const entry = hit ? entries.find(({ item }) => item.id === hit.markId) : entries.find(({ box }) => x >= box.x && x <= box.x + box.width && y >= box.y && y <= box.y + box.height);
      if (!entry) return 'null';
      state.dropTarget = entry.item.id;
      return JSON.stringify({ markId: entry.item.id, markKind: entry.item.type });
    },
    encodingCapability: queries.encodingCapability,
    encodingCapabilities: queries.encodingCapabilities,
    encodingBinding: queries.encodingBinding,
    classifyColumns: queries.classifyColumns,
    aggregationAdvice: queries.aggregationAdvice,
    resolveShelves: queries.resolveShelves,
    resolveChart: (text) => queries.resolveChart(text, themes),

    // What the page's own work took for the last chart: reading its JSON,
    // fetching and reading the last Arrow table, and drawing until the frame
    // was made (milliseconds). For measuring the bridge against the page.
    lastRenderTimings() { return JSON.stringify(state.timings); },
    // Draws the chart again as it stands (a snapshot at another pixel ratio);
    // renderCompleted follows.
    redraw() { if (!state.spec) return 'error: no chart'; draw(); return 'ok'; },

    chartOutline() { return state.spec ? assistant.outline(state.spec) : 'error: no chart'; },
    chartDetail(id) { if (!state.spec) return 'error: no chart'; return assistant.detail(state.spec, String(id)) ?? `error: no item "${id}"`; },
    chartOutlineForSpec(text) { try { return assistant.outline(parseSpec(text)); } catch (e) { return `error: ${e.message}`; } },
    chartDetailForSpec(text, id) { try { return assistant.detail(parseSpec(text), String(id)) ?? `error: no item "${id}"`; } catch (e) { return `error: ${e.message}`; } },
    chartFromOutline(text) { return state.spec ? JSON.stringify(assistant.fromOutline(state.spec, text)) : 'error: no chart'; },
    chartApplyEdits(specText, edits) {
      try { return JSON.stringify(assistant.applyEdits(parseSpec(specText), edits)); } catch (e) { return `error: ${e.message}`; }
    },
  };

  function rowValues(row) {
    return state.table.columns.slice(0, 20).map((c) => {
      const v = c.values[row];
      const out = { column: c.name, kind: c.kind };
      if (typeof v === 'number') out.number = v;
      if (typeof v === 'string') out.string = v;
      return out;
    });
  }

  // ---- editing: selection, drag, text edit requests
  function itemAt(x, y) {
    if (!state.scene) return null;
    const entries = [...state.scene.items.values()].filter(({ box }) => box && x >= box.x && x <= box.x + box.width && y >= box.y && y <= box.y + box.height);
    entries.sort((a, b) => (b.item.zIndex || 0) - (a.item.zIndex || 0) || (a.box.width * a.box.height) - (b.box.width * b.box.height));
    return entries[0] || null;
  }

  function selectItem(id) {
    const entry = state.scene?.items.get(id);
    if (!entry) return;
    state.selectedId = id;
    const { item, box } = entry;
    const textLike = item.type === 'text' || item.type === 'image' || item.type === 'rect' || item.type === 'legend';
    const event = { type: 'selectionChanged', itemId: id, itemType: item.type, zIndex: item.zIndex || 0,
      bounds: { x: box.x, y: box.y, width: box.width, height: box.height },
      capabilities: { movable: textLike, resizable: item.type === 'rect' || item.type === 'image', rotatable: item.type === 'text' || item.type === 'image' } };
    if (item.rotation) event.rotation = item.rotation;
    if (entry.domain) { event.domainMin = entry.domain[0]; event.domainMax = entry.domain[1]; }
    post('editingEvent', event);
  }

  function deselect(silent) {
    if (state.selectedId === null) return;
    state.selectedId = null;
    if (!silent) post('editingEvent', { type: 'selectionCleared' });
  }

  function requestTextEdit({ item, box }) {
    state.editingTextId = item.id;
    draw();
    const font = item.font || {};
    const c = item.color || { r: 0, g: 0, b: 0 };
    const hex = (v) => Math.round(Math.min(1, Math.max(0, v)) * 255).toString(16).padStart(2, '0');
    post('editingEvent', { type: 'textEditRequested', itemId: item.id, text: String(item.text ?? ''), bounds: { x: box.x, y: box.y, width: box.width, height: box.height },
      fontFamily: String(font.family || 'sans-serif'), fontSize: font.size || 12, fontWeight: font.weight || 400, italic: font.italic === true,
      fixedWidth: item.size?.type === 'fixed', rotation: item.rotation || 0, color: `#${hex(c.r)}${hex(c.g)}${hex(c.b)}`,
      textAlign: item.alignment === 'center' ? 'center' : item.alignment === 'trailing' ? 'right' : 'left' });
  }

  // ---- interactions: hover, range, rectangle, point selection
  const interactions = {
    committed: new Map(),
    clear(id) { this.committed.delete(id); if (state.pointSelected?.interactionId === id) state.pointSelected = null; },
    rangeAt(x, y) {
      for (const event of this.committed.values()) {
        if (x >= event.pixelMinX && x <= event.pixelMaxX && y >= event.pixelMinY && y <= event.pixelMaxY) return event;
      }
      return null;
    },
  };

  function interactionOf(type) { return (state.spec?.interactions || []).find((i) => i.type === type) || null; }

  function invert(info, pixel) {
    if (!info || info.kind === 'band') return null;
    const v = info.scale.invert(pixel);
    return v instanceof Date ? v.getTime() : v;
  }

  function countInside(x0, x1, y0, y1) {
    let n = 0;
    for (const p of state.scene?.points || []) if (p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1) n += 1;
    return n;
  }

  function onPointer(kind, x, y, shift) {
    if (!state.scene || !state.spec) return;
    if (state.placing) return placementPointer(kind, x, y);
    if (state.editing) return editingPointer(kind, x, y);
    if (kind === 'move') state.hoverAt = { x, y };
    if (kind === 'leave') state.hoverAt = null;
    interactionPointer(kind, x, y, shift);
    drawInteractions();
  }

  function interactionPointer(kind, x, y, shift) {
    const plot = state.scene.plot;
    const hover = interactionOf('pointHover');
    if (kind === 'move' && !state.drag && hover) {
      const hit = nearestPoint(state.scene, x, y, hover.radiusPx ?? 24);
      if (hit) post('interactionEvent', { type: 'pointHover', interactionId: hover.id, phase: 'move', rowIndex: hit.row, cursorPixelX: x, cursorPixelY: y, pointPixelX: hit.x, pointPixelY: hit.y, distancePx: hit.distance, rowValues: rowValues(hit.row) });
      else post('interactionEvent', { type: 'pointHover', interactionId: hover.id, phase: 'move', cursorPixelX: x, cursorPixelY: y });
    }
    if (kind === 'leave' && hover && hover.emitLeave !== false) post('interactionEvent', { type: 'pointHover', interactionId: hover.id, phase: 'leave', cursorPixelX: x, cursorPixelY: y });
    const range = interactionOf('range');
    const rect = interactionOf('rectSelect');
    const brush = shift && rect ? rect : range || rect;
    if (kind === 'down') state.drag = { x, y, moved: false, brush };
    if ((kind === 'move' || kind === 'up') && state.drag?.brush) {
      const d = state.drag;
      if (!d.moved && Math.hypot(x - d.x, y - d.y) < (d.brush.dragThresholdPx ?? 3)) {
        if (kind === 'up') { state.drag = null; pointClick(x, y); }
        return;
      }
      d.moved = true;
      const phase = kind === 'up' ? 'commit' : 'drag';
      const isRange = d.brush.type === 'range';
      const vertical = isRange && d.brush.orientation === 'y';
      const minX = isRange && vertical ? plot.x : Math.max(plot.x, Math.min(d.x, x));
      const maxX = isRange && vertical ? plot.x + plot.width : Math.min(plot.x + plot.width, Math.max(d.x, x));
      const minY = isRange && !vertical ? plot.y : Math.max(plot.y, Math.min(d.y, y));
      const maxY = isRange && !vertical ? plot.y + plot.height : Math.min(plot.y + plot.height, Math.max(d.y, y));
      const event = isRange
        ? { type: 'range', interactionId: d.brush.id, phase, count: countInside(minX, maxX, minY, maxY), pixelMinX: minX, pixelMaxX: maxX, pixelMinY: minY, pixelMaxY: maxY }
        : { type: 'rectSelect', interactionId: d.brush.id, phase, count: countInside(minX, maxX, minY, maxY), pixelMinX: minX, pixelMaxX: maxX, pixelMinY: minY, pixelMaxY: maxY };
      const ends = vertical ? [invert(state.scene.y, maxY), invert(state.scene.y, minY)] : [invert(state.scene.x, minX), invert(state.scene.x, maxX)];
      if (ends[0] !== null) event.x0 = ends[0];
      if (ends[1] !== null) event.x1 = ends[1];
      if (!isRange) { const a = invert(state.scene.y, maxY); const b = invert(state.scene.y, minY); if (a !== null) event.y0 = a; if (b !== null) event.y1 = b; }
      if (phase === 'commit') { interactions.committed.set(d.brush.id, event); state.drag = null; post('haptic', { pattern: d.brush.haptics?.commit || 'none' }); }
      else d.event = event;
      post('interactionEvent', event);
    } else if (kind === 'up') {
      state.drag = null;
      pointClick(x, y);
    }
  }

  function pointClick(x, y) {
    const select = interactionOf('pointSelect');
    for (const [id, event] of interactions.committed) {
      interactions.committed.delete(id);
      post('interactionEvent', { ...event, phase: 'cleared' });
    }
    state.pointSelected = null;
    if (!select) return;
    const hit = nearestPoint(state.scene, x, y, select.radiusPx ?? 16);
    if (hit) state.pointSelected = { interactionId: select.id, markId: hit.markId, row: hit.row };
    if (hit) post('interactionEvent', { type: 'pointSelect', interactionId: select.id, phase: 'commit', rowIndex: hit.row, pointPixelX: hit.x, pointPixelY: hit.y, rowValues: rowValues(hit.row) });
    else post('interactionEvent', { type: 'pointSelect', interactionId: select.id, phase: 'cleared' });
  }

  // ---- what the interactions draw: the hover marker at the pointer, the
  // brushed band or rectangle (while dragging and once committed, until it
  // is cleared) and the dimming of the marks outside a committed selection.
  // One layer above the chart's, drawn anew on every pointer event.
  const accent = 'rgba(0, 122, 255, 1)';
  const withAlpha = (color, alpha) => (color && typeof color === 'object' ? css({ ...color, a: (color.a ?? 1) * alpha }) : `rgba(0, 122, 255, ${alpha})`);

  function configuration(id) { return (state.spec?.interactions || []).find((i) => i.id === id) || null; }

  function drawInteractions() {
    const h = host();
    if (!h) return;
    for (const child of [...h.children]) if (child.classList?.contains('interaction-overlay')) child.remove();
    restoreDimmed(h);
    const scene = state.scene;
    if (!scene || !state.spec || state.editing) return;
    const plot = scene.plot;
    const root = svg(h, 'svg', { width: scene.width, height: scene.height, class: 'interaction-overlay' });
    root.style.position = 'absolute';
    root.style.left = '0';
    root.style.top = '0';
    root.style.pointerEvents = 'none';
    const g = svg(root, 'g');
    const brushes = [];
    if (state.drag?.moved && state.drag.event) brushes.push({ event: state.drag.event, config: state.drag.brush, committed: false });
    for (const [id, event] of interactions.committed) {
      const config = configuration(id);
      if (config) brushes.push({ event, config, committed: true });
    }
    for (const { event, config, committed } of brushes) drawBrush(g, plot, event, config, committed);
    const dragging = state.drag?.moved ? state.drag.brush : null;
    const hover = interactionOf('pointHover');
    if (hover && hover.showIndicator !== false && state.hoverAt && !(dragging && dragging.suppressPeerChrome)) drawHover(g, plot, hover, state.hoverAt);
    dimOutside(h, brushes.filter((b) => b.committed));
    if (!g.firstChild) root.remove();
  }

  function drawBrush(g, plot, event, config, committed) {
    const x = event.pixelMinX; const y = event.pixelMinY;
    const width = Math.max(0, event.pixelMaxX - event.pixelMinX); const height = Math.max(0, event.pixelMaxY - event.pixelMinY);
    if (![x, y, width, height].every(Number.isFinite)) return;
    const edge = config.edgeStroke ? css(config.edgeStroke) : accent;
    const edgeWidth = config.edgeStrokeWidth ?? 1;
    const fill = config.selectionFill ? css(config.selectionFill) : withAlpha(config.edgeStroke, 0.12);
    const phase = committed ? 'committed' : 'dragging';
    svg(g, 'rect', { class: `interaction-brush ${phase}`, x, y, width, height, fill, stroke: 'none' });
    if (config.type === 'range') {
      // The band's two edges, across the plot.
      const lines = config.orientation === 'y'
        ? [[plot.x, y, plot.x + plot.width, y], [plot.x, y + height, plot.x + plot.width, y + height]]
        : [[x, plot.y, x, plot.y + plot.height], [x + width, plot.y, x + width, plot.y + plot.height]];
      for (const [x1, y1, x2, y2] of lines) svg(g, 'line', { class: `interaction-brush-edge ${phase}`, x1, y1, x2, y2, stroke: edge, 'stroke-width': edgeWidth });
    } else {
      svg(g, 'rect', { class: `interaction-brush-edge ${phase}`, x, y, width, height, fill: 'none', stroke: edge, 'stroke-width': edgeWidth });
    }
  }

  function drawHover(g, plot, hover, at) {
    if (at.x < plot.x || at.x > plot.x + plot.width || at.y < plot.y || at.y > plot.y + plot.height) return;
    const stroke = hover.indicatorColor ? css(hover.indicatorColor) : accent;
    const width = hover.indicatorWidth ?? 1;
    if (hover.indicatorStyle === 'rule') {
      const line = hover.mode === 'y'
        ? { x1: plot.x, x2: plot.x + plot.width, y1: at.y, y2: at.y }
        : { x1: at.x, x2: at.x, y1: plot.y, y2: plot.y + plot.height };
      svg(g, 'line', { ...line, stroke, 'stroke-width': width, class: 'interaction-hover' });
      return;
    }
    const hit = nearestPoint(state.scene, at.x, at.y, hover.radiusPx ?? 24);
    if (hit) svg(g, 'circle', { cx: hit.x, cy: hit.y, r: 4, fill: 'none', stroke, 'stroke-width': width, class: 'interaction-hover' });
  }

  // Marks drawn as one element per row dim when their point lies outside
  // every committed selection that asks for dimming.
  function dimOutside(h, committed) {
    const selections = [];
    for (const { event, config } of committed) {
      const opacity = Number(config.dimOpacity ?? 0.3);
      if (opacity < 1) selections.push({ event, opacity: Math.max(0, opacity) });
    }
    const point = state.pointSelected ? configuration(state.pointSelected.interactionId) : null;
    if (!selections.length && !(point && Number(point.dimOpacity ?? 0.3) < 1)) return;
    const kept = new Set();
    for (const p of state.scene.points) {
      const inside = selections.some(({ event }) => p.x >= event.pixelMinX && p.x <= event.pixelMaxX && p.y >= event.pixelMinY && p.y <= event.pixelMaxY);
      const chosen = point && p.markId === state.pointSelected.markId && p.row === state.pointSelected.row;
      if (inside || chosen) kept.add(`${p.markId}\u0000${p.row}`);
    }
    const opacity = Math.min(...selections.map((s) => s.opacity), point ? Number(point.dimOpacity ?? 0.3) : 1);
    for (const element of h.querySelectorAll('svg.layer [data-row]')) {
      const markId = element.closest('g[data-item]')?.getAttribute('data-item');
      if (kept.has(`${markId}\u0000${element.getAttribute('data-row')}`)) continue;
      const base = Number(element.getAttribute('opacity') ?? 1);
      element.style.opacity = String((Number.isFinite(base) ? base : 1) * opacity);
      element.setAttribute('data-dimmed', '');
    }
  }

  function restoreDimmed(h) {
    for (const element of h.querySelectorAll('[data-dimmed]')) {
      element.style.removeProperty('opacity');
      element.removeAttribute('data-dimmed');
    }
  }

  // ---- annotation placement: a drag (a click for a line) on the plot
  // reports the annotation it draws in the axes' values, then the placement
  // ends. Lines and ranges lie on the value axis (y unless it is a band);
  // a box spans both axes as x, y of one corner then x, y of the other.
  function placementAxis() {
    return state.scene.y && state.scene.y.kind !== 'band' ? 'y' : 'x';
  }

  function placementValues(kind, from, to) {
    const { x: xs, y: ys } = state.scene;
    const along = (axis, p) => (axis === 'y' ? invert(ys, p.y) : invert(xs, p.x));
    const axis = placementAxis();
    const values = kind === 'line' ? [along(axis, to)]
      : kind === 'range' ? [along(axis, from), along(axis, to)]
        : [invert(xs, from.x), invert(ys, from.y), invert(xs, to.x), invert(ys, to.y)];
    return values.every((v) => typeof v === 'number' && Number.isFinite(v)) ? { axis, values } : null;
  }

  function drawPlacement(from, to) {
    const h = host();
    if (!h) return;
    for (const child of [...h.children]) if (child.classList?.contains('placement-overlay')) child.remove();
    if (!from || !to || !state.scene) return;
    const root = svg(h, 'svg', { width: state.scene.width, height: state.scene.height, class: 'placement-overlay' });
    root.style.position = 'absolute';
    root.style.left = '0';
    root.style.top = '0';
    root.style.pointerEvents = 'none';
    const plot = state.scene.plot;
    const vertical = placementAxis() === 'y';
    const r = state.placing === 'box'
      ? { x: Math.min(from.x, to.x), y: Math.min(from.y, to.y), width: Math.abs(to.x - from.x), height: Math.abs(to.y - from.y) }
      : vertical ? { x: plot.x, y: Math.min(from.y, to.y), width: plot.width, height: Math.abs(to.y - from.y) }
        : { x: Math.min(from.x, to.x), y: plot.y, width: Math.abs(to.x - from.x), height: plot.height };
    svg(root, 'rect', { ...r, class: 'placement-feedback', fill: 'rgba(77, 77, 77, 0.12)', stroke: 'rgba(77, 77, 77, 1)', 'stroke-dasharray': '4 3' });
  }

  // ---- where a dragged element would land (the application resolves it):
  // the snap targets' dots, a ring on a snapped point, else a crosshair.
  function drawElementDropIndicator(text) {
    const h = host();
    if (!h) return;
    for (const child of [...h.children]) if (child.classList?.contains('element-drop-indicator')) child.remove();
    let indicator = null;
    try { indicator = text === null ? null : JSON.parse(String(text)); } catch { indicator = null; }
    const finite = (p) => Array.isArray(p) && p.length === 2 && p.every((v) => typeof v === 'number' && Number.isFinite(v));
    if (!indicator || !finite(indicator.point)) return;
    const root = svg(h, 'svg', { width: h.clientWidth || state.scene?.width || 0, height: h.clientHeight || state.scene?.height || 0, class: 'element-drop-indicator' });
    root.style.position = 'absolute';
    root.style.left = '0';
    root.style.top = '0';
    root.style.pointerEvents = 'none';
    root.style.overflow = 'visible';
    for (const p of (Array.isArray(indicator.targets) ? indicator.targets : []).filter(finite).slice(0, 32)) {
      svg(root, 'circle', { cx: p[0], cy: p[1], r: 3, fill: 'rgba(0, 122, 255, 0.3)', class: 'drop-target' });
    }
    const [x, y] = indicator.point;
    if (indicator.snapped === true) {
      svg(root, 'circle', { cx: x, cy: y, r: 6, fill: 'rgba(0, 122, 255, 1)', class: 'drop-point snapped' });
      svg(root, 'circle', { cx: x, cy: y, r: 11, fill: 'rgba(0, 122, 255, 0.25)', class: 'drop-halo' });
    } else {
      svg(root, 'line', { x1: x - 8, y1: y, x2: x + 8, y2: y, stroke: 'rgba(0, 122, 255, 0.85)', 'stroke-width': 1, class: 'drop-point' });
      svg(root, 'line', { x1: x, y1: y - 8, x2: x, y2: y + 8, stroke: 'rgba(0, 122, 255, 0.85)', 'stroke-width': 1, class: 'drop-point' });
    }
  }

  function placementPointer(kind, x, y) {
    const plot = state.scene.plot;
    const clamp = (p) => ({ x: Math.min(plot.x + plot.width, Math.max(plot.x, p.x)), y: Math.min(plot.y + plot.height, Math.max(plot.y, p.y)) });
    if (kind === 'down') {
      if (x < plot.x || x > plot.x + plot.width || y < plot.y || y > plot.y + plot.height) return;
      state.placementFrom = { x, y };
    } else if (kind === 'move' && state.placementFrom) {
      drawPlacement(state.placementFrom, clamp({ x, y }));
    } else if (kind === 'up' && state.placementFrom) {
      const from = state.placementFrom;
      const to = clamp({ x, y });
      state.placementFrom = null;
      drawPlacement(null, null);
      const kindName = state.placing;
      // A range or a box needs a drag; a bare click leaves the placement on.
      if (kindName !== 'line' && Math.hypot(to.x - from.x, to.y - from.y) < 3) return;
      const placed = placementValues(kindName, from, to);
      state.placing = null;
      if (placed) post('editingEvent', { type: 'annotationPlaced', kind: kindName, axis: placed.axis, values: placed.values });
    }
  }

  function editingPointer(kind, x, y) {
    if (kind === 'down') {
      const entry = itemAt(x, y);
      if (!entry) { deselect(); return; }
      if (entry.item.id !== state.selectedId) selectItem(entry.item.id);
      state.drag = { x, y, entry, moved: false };
    } else if (kind === 'move' && state.drag?.entry) {
      const d = state.drag;
      if (!d.moved && Math.hypot(x - d.x, y - d.y) < 3) return;
      d.moved = true;
      const { box } = d.entry;
      post('editingEvent', { type: 'selectionBoundsChanged', itemId: d.entry.item.id, bounds: { x: box.x + x - d.x, y: box.y + y - d.y, width: box.width, height: box.height }, dragging: true });
    } else if (kind === 'up' && state.drag?.entry) {
      const d = state.drag;
      state.drag = null;
      if (!d.moved) return;
      const { item } = d.entry;
      const pos = item.position;
      if (pos?.type === 'relative') {
        post('editingEvent', { type: 'itemMoved', itemId: item.id, anchor: pos.anchor, offsetX: (pos.offsetX || 0) + x - d.x, offsetY: (pos.offsetY || 0) + y - d.y, committed: true });
      }
    } else if (kind === 'dblclick') {
      const entry = itemAt(x, y);
      if (entry && entry.item.type === 'text') requestTextEdit(entry);
    }
  }

  return { api, state, onPointer, redraw: draw };
}

export { placeItem, column, log };
