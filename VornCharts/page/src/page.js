// window.__vornCharts: what the chart view calls. One chart at a time is
// mounted into the host; the page reports back through the bridge's eight
// messages. Every text a chart carries reaches the DOM as text nodes or
// whitelisted attributes (text.js); formulas go through formula.js.

import { post, log } from './bridge.js';
import { render, nearestPoint, placeItem, categoryAt } from './render.js';
import { tableFromSpec, tableFromArrow, rowCount, summarize, column } from './data.js';
import * as queries from './queries.js';
import * as assistant from './assistant.js';
import { applyPatches } from './patches.js';
import { css } from './colors.js';
import { svg } from './text.js';

export function createChartPage(doc, { themes = {}, requestBytes } = {}) {
  const state = { spec: null, table: { columns: [] }, scene: null, host: null, editing: false, nativeChrome: false, legendLayout: 'auto',
    selectedId: null, selectedPart: null, editingTextId: null, chromeSuppressed: false, heldTable: null, drag: null, hoverChrome: null,
    timings: { parseMs: 0, fetchMs: 0, arrowParseMs: 0, drawMs: 0, mountedAt: 0, drawnAt: 0 } };
  const clock = () => (doc.defaultView?.performance ? doc.defaultView.performance.now() : Date.now());
  // Milliseconds since 1970, for lining the page's moments up with the view's.
  const wallClock = () => (doc.defaultView?.performance?.timeOrigin ? doc.defaultView.performance.timeOrigin + clock() : Date.now());

  function host() {
    if (!state.host || !state.host.isConnected) state.host = doc.getElementById('chart-host');
    return state.host;
  }

  // A layer above the chart that takes no pointer: one per class, the one
  // drawn before it removed.
  function overlayLayer(h, className) {
    for (const child of [...h.children]) if (child.classList?.contains(className)) child.remove();
    const root = svg(h, 'svg', { width: h.clientWidth || state.scene?.width || 0, height: h.clientHeight || state.scene?.height || 0, class: className });
    root.style.position = 'absolute';
    root.style.left = '0';
    root.style.top = '0';
    root.style.pointerEvents = 'none';
    root.style.overflow = 'visible';
    return root;
  }

  function postWarnings(warnings) {
    if (warnings?.length) post('log', { level: 'warning', warnings });
  }

  function draw() {
    const h = host();
    if (!h || !state.spec) return;
    const hidden = new Set(state.editingTextId ? [state.editingTextId] : []);
    const started = clock();
    state.scene = render(h, state.spec, state.table, { width: h.clientWidth || doc.defaultView?.innerWidth, height: h.clientHeight || doc.defaultView?.innerHeight, hidden,
      legendsInRows: state.legendLayout === 'rows' });
    drawInteractions();
    drawHandles();
    followSelection();
    drawChrome();
    showGesture(state.drag?.entry ? state.drag : null);
    // The draw ends when the frame that shows it has been produced; its
    // warnings go right before its end, since the application pairs each
    // end with the warnings reported before it, and a second draw can start
    // while the first one's frame is still being made.
    const { warnings } = state.scene;
    const done = () => {
      state.timings.drawMs = clock() - started;
      state.timings.drawnAt = wallClock();
      postWarnings(warnings);
      post('renderCompleted', null);
    };
    if (doc.defaultView?.requestAnimationFrame) doc.defaultView.requestAnimationFrame(() => doc.defaultView.requestAnimationFrame(done));
    else done();
  }

  // A chart mounted with an animation (a zoom, Zoom to Fit) moves its value
  // and time axes from where they stood to where it puts them: the chart is
  // drawn once as it ends (the page reports that draw), then again at once
  // with those axes fixed where they stood, and on each frame of the
  // animation's duration nearer their end, eased; its last frame is the
  // chart itself. A newer chart stops the animation.
  const EASINGS = {
    linear: (t) => t,
    easeIn: (t) => t * t * t,
    easeOut: (t) => 1 - (1 - t) ** 3,
    easeInOut: (t) => (t < 0.5 ? 4 * t * t * t : 1 - (-2 * t + 2) ** 3 / 2),
  };

  function axisDomains(scene) {
    const out = {};
    for (const o of ['x', 'y']) {
      const info = scene?.[o];
      if (info && info.kind !== 'band') out[o] = info.scale.domain().map(Number);
    }
    return out;
  }

  function withAxesFixed(spec, domains) {
    const horizontal = (edge) => ['bottom', 'top', 'horizontalCenter'].includes(edge);
    const items = (spec.items || []).map((item) => {
      const domain = item?.type === 'axis' ? domains[horizontal(item.axisEdge) ? 'x' : 'y'] : null;
      return domain ? { ...item, domain: { type: 'fixed', min: domain[0], max: domain[1] } } : item;
    });
    return { ...spec, items };
  }

  function drawMoving(previous) {
    draw();
    const duration = Number(state.spec?.animation?.durationMs);
    const view = doc.defaultView;
    if (!previous || !(duration > 0) || !view?.requestAnimationFrame) return;
    const ends = axisDomains(state.scene);
    const moving = ['x', 'y'].filter((o) => previous[o] && ends[o] && (previous[o][0] !== ends[o][0] || previous[o][1] !== ends[o][1]));
    if (!moving.length) return;
    const chart = state.spec;
    const ease = EASINGS[chart.animation.easing] || EASINGS.linear;
    const started = clock();
    const frame = (k) => {
      const domains = {};
      for (const o of moving) domains[o] = previous[o].map((from, i) => from + (ends[o][i] - from) * k);
      const h = host();
      const hidden = new Set(state.editingTextId ? [state.editingTextId] : []);
      if (h) state.scene = render(h, withAxesFixed(chart, domains), state.table, { width: h.clientWidth || view.innerWidth, height: h.clientHeight || view.innerHeight, hidden,
        legendsInRows: state.legendLayout === 'rows' });
    };
    frame(0);
    const step = () => {
      if (state.spec !== chart) return;
      const t = Math.min(1, (clock() - started) / duration);
      if (t >= 1) { draw(); return; }
      frame(ease(t));
      view.requestAnimationFrame(step);
    };
    view.requestAnimationFrame(step);
  }

  function parseSpec(text) {
    const spec = JSON.parse(text);
    if (!spec || typeof spec !== 'object' || Array.isArray(spec)) throw new Error('the chart is not an object');
    return spec;
  }

  // New rows: a selection made over the old ones (pixels, a row index) no
  // longer says what it said. It goes, and the host is told, so that no
  // readout of the old rows stays beside the new marks.
  function takeRows(table) {
    if (table === state.table) return;
    for (const id of [...interactions.committed.keys()]) interactions.clear(id);
    if (state.pointSelected) interactions.clear(state.pointSelected.interactionId);
    state.table = table;
  }

  function mountWith(spec, table) {
    const previous = axisDomains(state.scene);
    takeRows(table);
    state.spec = spec;
    drawMoving(previous);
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
    // Where the legends anchored on the plot's right stand: 'rows' under the
    // plot (the view keeps its right edge for something else), else 'auto'
    // (beside it while they are narrow). Taken by the next draw.
    setLegendLayout(text) { state.legendLayout = text === 'rows' ? 'rows' : 'auto'; return 'ok'; },
    // The page as a view that takes it from the pool expects it: nothing
    // drawn, no rows, no selection or tool of the view that had it. Nobody
    // listens while it waits in the pool, so nothing is posted.
    clear() {
      state.spec = null;
      state.table = { columns: [] };
      state.heldTable = null;
      state.scene = null;
      Object.assign(state, { editing: false, nativeChrome: false, selectedId: null, selectedPart: null, editingTextId: null,
        chromeSuppressed: false, drag: null, hoverChrome: null, hoverAt: null, pointSelected: null, dropTarget: null, legendLayout: 'auto',
        placing: null, placementFrom: null, chromeShape: null });
      interactions.committed.clear();
      const h = host();
      if (h) {
        while (h.firstChild) h.removeChild(h.firstChild);
        delete h.dataset.highlight;
        h.style.cursor = '';
        h.style.background = 'transparent';
      }
      return 'ok';
    },
    mountKeepingData(text) {
      if (!state.spec && !state.heldTable) return 'error: no data to reuse';
      state.timings.mountedAt = wallClock();
      try {
        const started = clock();
        const spec = parseSpec(text);
        state.timings.parseMs = clock() - started;
        const previous = axisDomains(state.scene);
        state.spec = spec;
        drawMoving(previous);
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
          takeRows(state.heldTable);
          post('arrowData', { token, ok: true });
        } catch (error) {
          post('arrowData', { token, ok: false, error: `unreadable Arrow stream: ${error.message || error}` });
        }
      });
      return 'ok';
    },
    update(patchesText) {
      let patches = null;
      try { patches = JSON.parse(patchesText); } catch { /* answered below, as one that changes nothing */ }
      if (state.spec && patches !== null && applyPatches(state.spec, patches)) draw();
      // The application waits for each update's draw before it sends the
      // next: one that changes nothing is done at once, as drawn, and the
      // chart on screen keeps its warnings.
      else {
        postWarnings(state.scene?.warnings);
        post('renderCompleted', null);
      }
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
    setChromeShape(text) { state.chromeShape = readChromeShape(text); drawChrome(); },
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

  // Only free-standing items have a place of their own to move to; a mark,
  // an axis or an annotation's body is selected by a press, never dragged.
  function movable(item) {
    return item.type === 'text' || item.type === 'image' || item.type === 'rect' || item.type === 'legend';
  }

  // The parts the page draws as boxes of their own, by part name: a
  // legend's gradient bar. Selected, a part is reported under its id
  // ("<item>::<part>") with its box, which the native chrome resizes.
  const PARTS = { gradient: (entry) => entry.gradientBox || null };

  function partOf(id) {
    const at = id.indexOf('::');
    if (at <= 0) return null;
    const entry = state.scene?.items.get(id.slice(0, at));
    const name = id.slice(at + 2);
    const box = entry && Object.hasOwn(PARTS, name) ? PARTS[name](entry) : null;
    return box ? { entry, name, box } : null;
  }

  const selectionKey = (box, rotation) => `${box.x},${box.y},${box.width},${box.height},${rotation}`;

  // After a draw, the selected item's frame as it now stands reaches the
  // application (an undo, a preview or an inspector edit moved or turned
  // it), so its chrome never stays where the item was. A selected item that
  // is not drawn (hidden, or gone) is left to the application's selection.
  // The page's own drag reports its frames itself.
  function followSelection() {
    if (!state.editing || state.selectedId === null || state.drag?.moved) return;
    const entry = state.scene?.items.get(state.selectedId);
    const part = state.selectedPart ? partOf(`${state.selectedId}::${state.selectedPart}`) : null;
    const box = state.selectedPart ? part?.box : entry?.box;
    if (!box) return;
    const rotation = state.selectedPart ? 0 : Number(entry.item.rotation) || 0;
    const key = selectionKey(box, rotation);
    if (key === state.reportedSelection) return;
    state.reportedSelection = key;
    post('editingEvent', { type: 'selectionBoundsChanged', itemId: state.selectedPart ? `${state.selectedId}::${state.selectedPart}` : state.selectedId,
      bounds: { x: box.x, y: box.y, width: box.width, height: box.height }, rotation });
  }

  function selectPart({ entry, name, box }) {
    const { item } = entry;
    state.selectedId = item.id;
    state.selectedPart = name;
    state.reportedSelection = selectionKey(box, 0);
    post('editingEvent', { type: 'selectionChanged', itemId: `${item.id}::${name}`, itemType: `${item.type}-part`, zIndex: item.zIndex || 0,
      bounds: { x: box.x, y: box.y, width: box.width, height: box.height },
      capabilities: { movable: false, resizable: true, rotatable: false } });
    drawHandles();
  }

  function selectItem(id) {
    const entry = state.scene?.items.get(id);
    if (!entry) {
      const part = partOf(id);
      if (part) selectPart(part);
      return;
    }
    state.selectedId = id;
    state.selectedPart = null;
    const { item, box } = entry;
    state.reportedSelection = selectionKey(box, Number(item.rotation) || 0);
    const event = { type: 'selectionChanged', itemId: id, itemType: item.type, zIndex: item.zIndex || 0,
      bounds: { x: box.x, y: box.y, width: box.width, height: box.height },
      capabilities: { movable: movable(item), resizable: item.type === 'rect' || item.type === 'image', rotatable: item.type === 'text' || item.type === 'image' } };
    if (item.rotation) event.rotation = item.rotation;
    if (entry.domain) { event.domainMin = entry.domain[0]; event.domainMax = entry.domain[1]; }
    post('editingEvent', event);
    drawHandles();
  }

  function deselect(silent) {
    if (state.selectedId === null) return;
    state.selectedId = null;
    state.selectedPart = null;
    drawHandles();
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
    // A selection the page lets go of: the host hears it, so that no
    // readout of it stays beside the marks.
    clear(id) {
      const event = this.committed.get(id);
      if (event) {
        this.committed.delete(id);
        post('interactionEvent', { ...event, phase: 'cleared' });
      }
      if (state.pointSelected?.interactionId === id) {
        state.pointSelected = null;
        post('interactionEvent', { type: 'pointSelect', interactionId: id, phase: 'cleared' });
      }
    },
    rangeAt(x, y) {
      for (const event of this.committed.values()) {
        if (x >= event.pixelMinX && x <= event.pixelMaxX && y >= event.pixelMinY && y <= event.pixelMaxY) return event;
      }
      return null;
    },
  };

  function interactionOf(type) { return (state.spec?.interactions || []).find((i) => i.type === type) || null; }

  // The value under a pixel; on a category axis the category's place in
  // category units (0 for the first category in the axis's order), the
  // units a number on a category axis has everywhere on the page.
  function invert(info, pixel) {
    if (!info) return null;
    if (info.kind === 'band') return categoryAt(info, pixel);
    const v = info.scale.invert(pixel);
    return v instanceof Date ? v.getTime() : v;
  }

  // Whether a drawn mark lies in a selection: a bar or cell when its shape
  // meets it, a point or line vertex when it stands in it.
  function touches(p, x0, x1, y0, y1) {
    const r = p.rect;
    if (r) return r.x <= x1 && r.x + r.width >= x0 && r.y <= y1 && r.y + r.height >= y0;
    return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1;
  }

  function countInside(x0, x1, y0, y1) {
    let n = 0;
    for (const p of state.scene?.points || []) if (touches(p, x0, x1, y0, y1)) n += 1;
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
      const inside = selections.some(({ event }) => touches(p, event.pixelMinX, event.pixelMaxX, event.pixelMinY, event.pixelMaxY));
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

  // On a category axis the value is the category under the pointer, as its
  // place in category units (the number the drawing reads back there).
  function placementValue(info, pixel) {
    return info?.kind === 'band' ? categoryAt(info, pixel) : invert(info, pixel);
  }

  function placementValues(kind, from, to) {
    const { x: xs, y: ys } = state.scene;
    const along = (axis, p) => (axis === 'y' ? placementValue(ys, p.y) : placementValue(xs, p.x));
    const axis = placementAxis();
    const values = kind === 'line' ? [along(axis, to)]
      : kind === 'range' ? [along(axis, from), along(axis, to)]
        : [placementValue(xs, from.x), placementValue(ys, from.y), placementValue(xs, to.x), placementValue(ys, to.y)];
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
    const root = overlayLayer(h, 'element-drop-indicator');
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

  // ---- editing drags. A press on the selected item's handle or line, on a
  // label of the selected item, on the selected axis or on any item starts
  // one gesture; every pointer step posts its event with committed false and
  // the release posts it with committed true (a press let go where it was
  // posts nothing). The page shows the gesture itself meanwhile: a moved
  // item or label is translated where it was drawn; other edits come back
  // as the application's previews.
  const finite = (...values) => values.every((v) => typeof v === 'number' && Number.isFinite(v));
  const inside = (box, x, y, pad = 0) => box && x >= box.x - pad && x <= box.x + box.width + pad && y >= box.y - pad && y <= box.y + box.height + pad;
  const HANDLE_RADIUS = 5;

  // The corner of a rectangle inset by its radius (a drag towards the middle
  // rounds it more); the bottom-right corner of a legend's first swatch.
  // A bar or cell mark has its handle on its largest bar or cell, nearer
  // the corner (its shapes are often small), while that shape has room.
  function handlesOf(entry) {
    const { item, box } = entry;
    const handles = [];
    const corner = (rect, radius, inset) => {
      const r = Math.max(0, Number(radius?.topLeft) || 0);
      const d = Math.min(r, rect.width / 2, rect.height / 2) + inset;
      handles.push({ kind: 'cornerRadius', x: rect.x + d, y: rect.y + d, rect: { ...rect }, inset });
    };
    if (item.type === 'rect' && box && Math.min(box.width, box.height) >= 32) corner(box, item.style?.cornerRadius, 14);
    const shape = entry.cornerBox;
    if ((item.type === 'bar' || item.type === 'cell') && shape && Math.min(shape.width, shape.height) >= 20) corner(shape, item.cornerRadius, 6);
    if (item.type === 'legend' && entry.symbolBox) {
      const s = entry.symbolBox;
      handles.push({ kind: 'legendSymbol', x: s.x + s.width, y: s.y + s.height });
    }
    // A gradient bar grows from its top-left corner: its length at the far
    // end, its thickness at the middle of the side away from that corner.
    if (item.type === 'legend' && entry.gradientBox) {
      const b = entry.gradientBox;
      if (entry.gradientHorizontal) {
        handles.push({ kind: 'legendGradientLength', x: b.x + b.width, y: b.y + b.height / 2 });
        handles.push({ kind: 'legendGradientThickness', x: b.x + b.width / 2, y: b.y + b.height });
      } else {
        handles.push({ kind: 'legendGradientLength', x: b.x + b.width / 2, y: b.y + b.height });
        handles.push({ kind: 'legendGradientThickness', x: b.x + b.width, y: b.y + b.height / 2 });
      }
    }
    return handles;
  }

  function annotationLineAt(entry, x, y) {
    if (entry.item.type !== 'annotation' || !entry.lines) return null;
    const along = entry.lineAxis === 'y' ? y : x;
    const plot = state.scene.plot;
    if (!inside(plot, x, y, 4)) return null;
    const near = entry.lines.filter((l) => Math.abs(l.pixel - along) <= 5).sort((a, b) => Math.abs(a.pixel - along) - Math.abs(b.pixel - along));
    return near[0] || null;
  }

  function labelAt(entry, x, y) {
    if (entry.labelBox && inside(entry.labelBox, x, y, 3)) {
      if (entry.item.type === 'annotation') return { kind: 'annotationLabel', node: entry.labelNode };
      if (entry.item.type === 'axis') return { kind: 'axisLabel', node: entry.labelNode };
    }
    if (['bar', 'line', 'area', 'point', 'cell'].includes(entry.item.type)) {
      const nodes = state.scene.markLabels.filter((l) => l.markId === entry.item.id).map((l) => l.node);
      const hit = nodes.some((n) => Math.abs(Number(n.getAttribute('x')) - x) <= 14 && Math.abs(Number(n.getAttribute('y')) - 4 - y) <= 8);
      if (hit) return { kind: 'markLabels', nodes };
    }
    return null;
  }

  function grab(x, y) {
    const selected = state.selectedId ? state.scene.items.get(state.selectedId) : null;
    if (selected) {
      const handle = handlesOf(selected).find((h) => Math.hypot(h.x - x, h.y - y) <= HANDLE_RADIUS + 2);
      if (handle) return { kind: handle.kind, entry: selected, handle };
      const line = annotationLineAt(selected, x, y);
      if (line) return { kind: 'annotationLine', entry: selected, line };
      const label = labelAt(selected, x, y);
      if (label) return { ...label, entry: selected };
      if (selected.item.type === 'axis' && selected.domain && inside(selected.box, x, y)) return { kind: 'axisDomain', entry: selected };
      // A press on the selected legend's bar selects the bar itself, which
      // stays where its legend puts it: the press moves nothing.
      if (inside(selected.gradientBox, x, y)) return { kind: 'part', part: 'gradient', entry: selected };
    }
    // An annotation's line is taken as it stands, selected or not (the
    // selection's outline lies on a range's or a box's edges).
    const annotations = [...state.scene.items.values()].filter((e) => e.item.type === 'annotation')
      .sort((a, b) => (b.item.zIndex || 0) - (a.item.zIndex || 0));
    for (const candidate of annotations) {
      const line = annotationLineAt(candidate, x, y);
      if (line) return { kind: 'annotationLine', entry: candidate, line };
    }
    const entry = itemAt(x, y);
    if (!entry) return null;
    return { kind: movable(entry.item) ? 'move' : 'select', entry };
  }

  // The event a gesture posts for the pointer at (x, y), or null when the
  // pointer stands where no finite value follows from it.
  function gestureEvent(d, x, y, committed) {
    const { item, box } = d.entry;
    const dx = x - d.x;
    const dy = y - d.y;
    switch (d.kind) {
      case 'move': {
        const pos = d.position;
        // An item placed in the chart's own coordinates is given its place
        // against the plot's top-left corner, where the page draws it.
        const event = pos?.type === 'relative'
          ? { anchor: pos.anchor, offsetX: (pos.offsetX || 0) + dx, offsetY: (pos.offsetY || 0) + dy }
          : { anchor: 'topLeft', offsetX: box.x + dx - state.scene.plot.x, offsetY: box.y + dy - state.scene.plot.y };
        return finite(event.offsetX, event.offsetY) ? { type: 'itemMoved', itemId: item.id, ...event, committed } : null;
      }
      case 'cornerRadius': {
        // Measured from the shape the handle stood on when pressed.
        const { rect, inset } = d.handle;
        const r = Math.max(0, Math.min(rect.width / 2, rect.height / 2, Math.min(x - rect.x, y - rect.y) - inset));
        return finite(r) ? { type: 'cornerRadiusChanged', itemId: item.id, topLeft: r, topRight: r, bottomRight: r, bottomLeft: r, committed } : null;
      }
      case 'legendSymbol': {
        const size = Math.max(1, d.symbolSize + Math.max(dx, dy));
        return finite(size) ? { type: 'legendMetricChanged', itemId: item.id, symbolSize: size, committed } : null;
      }
      // At least as long and as thick as the application keeps a bar; a
      // pointer off at infinity would otherwise make the least.
      case 'legendGradientLength': {
        const length = Math.max(20, d.gradient.length + (d.gradient.horizontal ? dx : dy));
        return finite(dx, dy, length) ? { type: 'legendMetricChanged', itemId: item.id, gradientLength: length, committed } : null;
      }
      case 'legendGradientThickness': {
        const thickness = Math.max(4, d.gradient.thickness + (d.gradient.horizontal ? dy : dx));
        return finite(dx, dy, thickness) ? { type: 'legendMetricChanged', itemId: item.id, gradientThickness: thickness, committed } : null;
      }
      case 'axisDomain': {
        // The range slides with the pointer: the value under the press stays under it.
        const horizontal = ['bottom', 'top', 'horizontalCenter'].includes(item.axisEdge);
        const shift = Number(d.scale.invert(horizontal ? d.x : d.y)) - Number(d.scale.invert(horizontal ? x : y));
        const [min, max] = d.domain;
        return finite(shift, min + shift, max + shift) && min + shift < max + shift
          ? { type: 'axisDomainChanged', itemId: item.id, min: min + shift, max: max + shift, committed } : null;
      }
      case 'annotationLine': {
        const info = d.entry.lineAxis === 'y' ? state.scene.y : state.scene.x;
        const value = info.kind === 'band' ? null : Number(info.scale.invert(d.entry.lineAxis === 'y' ? y : x));
        return finite(value) ? { type: 'annotationLineChanged', annotationId: item.id, lineKey: d.line.key, value, committed } : null;
      }
      case 'annotationLabel':
        return finite(dx, dy) ? { type: 'annotationLabelMoved', labelId: `${item.id}::label`, offsetX: (item.labelOffsetX || 0) + dx, offsetY: (item.labelOffsetY || 0) + dy, committed } : null;
      case 'axisLabel':
        return finite(dx, dy) ? { type: 'axisLabelMoved', axisId: item.id, offsetX: (item.style?.titleOffsetX || 0) + dx, offsetY: (item.style?.titleOffsetY || 0) + dy, committed } : null;
      case 'markLabels': {
        const placement = item.label?.placement || {};
        return finite(dx, dy) ? { type: 'markLabelPlacementChanged', itemId: item.id, anchor: placement.anchor || 'top', inside: placement.inside === true,
          offsetX: (placement.offsetX || 0) + dx, offsetY: (placement.offsetY || 0) + dy, committed } : null;
      }
      default: return null;
    }
  }

  // What the page shows of a gesture itself: a moved item translated from
  // where it is drawn now (a preview drawn meanwhile already stands nearer),
  // a dragged label by the pointer's way.
  function showGesture(d) {
    if (!d?.moved || !state.scene) return;
    const dx = d.at.x - d.x;
    const dy = d.at.y - d.y;
    if (d.kind === 'move') {
      const drawn = state.scene.items.get(d.entry.item.id);
      // Found by comparing ids, not by a selector: an id is a project's text.
      const layerGroup = [...(host()?.querySelectorAll('svg.layer > g[data-item]') || [])]
        .find((node) => node.getAttribute('data-item') === d.entry.item.id);
      if (!drawn?.box || !layerGroup) return;
      const tx = d.entry.box.x + dx - drawn.box.x;
      const ty = d.entry.box.y + dy - drawn.box.y;
      layerGroup.setAttribute('transform', `translate(${tx},${ty})`);
    } else if (d.kind === 'annotationLabel' || d.kind === 'axisLabel' || d.kind === 'markLabels') {
      for (const node of d.nodes || [d.node]) {
        if (!node) continue;
        if (d.baseTransform === undefined) d.baseTransform = new Map();
        if (!d.baseTransform.has(node)) d.baseTransform.set(node, node.getAttribute('transform') || '');
        node.setAttribute('transform', `translate(${dx},${dy}) ${d.baseTransform.get(node)}`.trim());
      }
    }
  }

  function editingPointer(kind, x, y) {
    if (kind === 'down') {
      const grabbed = grab(x, y);
      if (!grabbed) { deselect(); return; }
      if (grabbed.kind === 'part') {
        if (state.selectedPart !== grabbed.part) selectPart({ entry: grabbed.entry, name: grabbed.part, box: grabbed.entry.gradientBox });
      } else if (grabbed.entry.item.id !== state.selectedId || (state.selectedPart && grabbed.kind === 'move')) {
        selectItem(grabbed.entry.item.id);
      }
      const { item } = grabbed.entry;
      const bar = grabbed.entry.gradientBox;
      state.drag = { ...grabbed, x, y, at: { x, y }, moved: false,
        // What the gesture starts from, kept apart from the chart a preview may replace.
        position: item.position ? { ...item.position } : null,
        symbolSize: Number(item.style?.symbolSize) || 12,
        // The bar as drawn, its style's defaults applied.
        gradient: bar ? { horizontal: grabbed.entry.gradientHorizontal, length: grabbed.entry.gradientHorizontal ? bar.width : bar.height,
          thickness: grabbed.entry.gradientHorizontal ? bar.height : bar.width } : null,
        domain: grabbed.entry.domain ? [...grabbed.entry.domain] : null,
        scale: grabbed.kind === 'axisDomain' ? (['bottom', 'top', 'horizontalCenter'].includes(item.axisEdge) ? state.scene.x.scale : state.scene.y.scale).copy() : null };
    } else if (kind === 'move' && state.drag?.entry) {
      const d = state.drag;
      if (!d.moved && Math.hypot(x - d.x, y - d.y) < 3) return;
      d.moved = true;
      d.at = { x, y };
      if (d.kind === 'move') {
        const { box } = d.entry;
        post('editingEvent', { type: 'selectionBoundsChanged', itemId: d.entry.item.id, bounds: { x: box.x + x - d.x, y: box.y + y - d.y, width: box.width, height: box.height }, dragging: true });
      }
      const event = gestureEvent(d, x, y, false);
      if (event) post('editingEvent', event);
      showGesture(d);
    } else if (kind === 'up' && state.drag?.entry) {
      const d = state.drag;
      state.drag = null;
      if (!d.moved) return;
      const event = gestureEvent(d, x, y, true);
      if (event) post('editingEvent', event);
    } else if (kind === 'dblclick') {
      const entry = itemAt(x, y);
      if (entry && entry.item.type === 'text') requestTextEdit(entry);
    }
  }

  // The selected item's handles, above the chart while editing.
  function drawHandles() {
    const h = host();
    if (!h) return;
    for (const child of [...h.children]) if (child.classList?.contains('editing-handles')) child.remove();
    const entry = state.editing && state.selectedId ? state.scene?.items.get(state.selectedId) : null;
    const handles = entry ? handlesOf(entry) : [];
    if (!handles.length) return;
    const root = overlayLayer(h, 'editing-handles');
    for (const handle of handles) {
      svg(root, 'circle', { cx: handle.x, cy: handle.y, r: HANDLE_RADIUS, fill: 'white', stroke: accent, 'stroke-width': 1.5, class: `editing-handle ${handle.kind}` });
    }
  }

  // ---- the selection's outline and handles as the application's overlay
  // shows them, where that overlay is not seen above the page: an outline
  // turned by its rotation and 7-point squares at the handles, grey without
  // handles while muted. Only finite numbers are drawn.
  function readChromeShape(text) {
    let shape = null;
    try { shape = JSON.parse(text); } catch { return null; }
    if (!shape || typeof shape !== 'object' || !finite(shape.x, shape.y, shape.width, shape.height, shape.rotation ?? 0)) return null;
    const handles = Array.isArray(shape.handles) ? shape.handles.filter((h) => Array.isArray(h) && finite(h[0], h[1])) : [];
    return { x: shape.x, y: shape.y, width: shape.width, height: shape.height, rotation: shape.rotation || 0, muted: shape.muted === true, handles };
  }

  function drawChrome() {
    const h = host();
    if (!h) return;
    for (const child of [...h.children]) if (child.classList?.contains('selection-chrome')) child.remove();
    const shape = state.chromeShape;
    if (!shape) return;
    const root = overlayLayer(h, 'selection-chrome');
    const cx = shape.x + shape.width / 2; const cy = shape.y + shape.height / 2;
    const g = svg(root, 'g', { transform: shape.rotation ? `rotate(${shape.rotation} ${cx} ${cy})` : null });
    svg(g, 'rect', { x: shape.x + 0.5, y: shape.y + 0.5, width: Math.max(0, shape.width - 1), height: Math.max(0, shape.height - 1), fill: 'none',
      stroke: shape.muted ? 'rgb(199, 199, 199)' : 'rgb(102, 144, 207)', 'stroke-width': 1, class: 'selection-outline' });
    if (shape.muted) return;
    // A handle is a 7-pixel square centred on the outline's line (half a
    // pixel inside the chrome's edge); upright, it stands on whole pixels,
    // as the outline does, so neither is smeared over two.
    const clamp = (v, lo, hi) => Math.min(Math.max(v, lo), Math.max(lo, hi));
    const place = (v) => (shape.rotation ? v - 3.5 : Math.round(v - 3.5));
    for (const [hx, hy] of shape.handles) {
      const left = place(clamp(hx, shape.x + 0.5, shape.x + shape.width - 0.5));
      const top = place(clamp(hy, shape.y + 0.5, shape.y + shape.height - 0.5));
      svg(g, 'rect', { x: left + 0.25, y: top + 0.25, width: 6.5, height: 6.5, fill: 'white', stroke: 'black', 'stroke-width': 0.5, class: 'selection-handle' });
    }
  }

  return { api, state, onPointer, redraw: draw };
}

export { placeItem, column, log };
