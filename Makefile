# The two commands a new user needs: `make run` and `make test`.
# Both install what is missing first (scripts/install-deps is idempotent).

BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc)
APP := $(BUILD_DIR)/Vorn_Trevani/vorn-trevani
# Benchmarks build in Release in a folder of their own; their generated data
# (about 1.5 GB) is kept in it between runs. BENCH_ARGS go to the benchmark
# (e.g. BENCH_ARGS=--explain, or --benchmark_filter=Pipeline).
BENCH_DIR ?= build-bench
BENCH_ARGS ?=

export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_DIR ?= $(CURDIR)/.cache/ccache
export CCACHE_NOHASHDIR := true
# Sources reuse precompiled headers (cmake/VornPrecompiledHeaders.cmake): the
# cache keys them by the header's content, not by its definitions or times.
export CCACHE_SLOPPINESS := pch_defines,time_macros,include_file_mtime,include_file_ctime

.PHONY: all deps configure build test run desktop translations bench-configure bench bench-grid bench-remote bench-pipelines bench-change-history bench-frame-computation bench-distributions bench-profile bench-language bench-accounts bench-charts bench-exploration bench-exploration-query bench-exploration-hover bench-editor bench-s3-folder bench-inspector bench-import bench-sidebar bench-canvas bench-assistant-panel bench-filters bench-assistant-tools bench-first-screen bench-model bench-open-quickly bench-feedback bench-chart-export bench-mark-panels bench-element-panels clean

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD_DIR) -G Ninja \
		-DCMAKE_BUILD_TYPE=$(BUILD_TYPE) \
		-DCMAKE_C_COMPILER_LAUNCHER=ccache \
		-DCMAKE_CXX_COMPILER_LAUNCHER=ccache $(CMAKE_ARGS)

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

test: build
	@cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

# Starts the application from the build tree. With one already running, this
# launch hands it over (and the running one comes forward).
run: build
	@exec "$(APP)"

# Lets the desktop open project files and the application's links with the
# application of this tree (for the current user).
desktop: build
	@scripts/install-desktop-entry "$(APP)"

# Brings the English singular and plural of every counted text up to date in
# translations/vorn-trevani_en.ts (a new one is added for you to write, one
# gone is dropped), and with LOCALE=de gathers the texts users read into
# translations/vorn-trevani_de.ts for a translator (made when missing,
# brought up to date otherwise); the build turns each such file into the
# translation the application loads.
translations: deps
	@mkdir -p translations
	@scripts/check-texts --lupdate "$$(command -v lupdate || echo /usr/lib/qt6/bin/lupdate)" --update-english \
		$(if $(filter-out en,$(LOCALE)),--ts translations/vorn-trevani_$(LOCALE).ts)

# The benchmarks build in Release in BENCH_DIR; each target runs one program.
bench-configure: deps
	@cmake -S . -B $(BENCH_DIR) -G Ninja \
		-DCMAKE_BUILD_TYPE=Release -DVORN_BUILD_BENCHMARKS=ON -DVORN_BUILD_TESTS=OFF \
		-DCMAKE_C_COMPILER_LAUNCHER=ccache \
		-DCMAKE_CXX_COMPILER_LAUNCHER=ccache $(CMAKE_ARGS)

bench: bench-configure
	@cmake --build $(BENCH_DIR) -j $(JOBS) --target vorn-bench
	@$(BENCH_DIR)/bench/vorn-bench $(BENCH_ARGS)

# The assistant's local model against llama.cpp's examples/simple, and the
# model download against curl (see bench/README.md).
bench-model: bench-configure
	@cmake --build $(BENCH_DIR) -j $(JOBS) --target vorn-model-bench
	@$(BENCH_DIR)/bench/vorn-model-bench $(BENCH_ARGS)

# The feedback form's upload of a 50 MB attachment against curl -T to the
# same loopback server, with the memory's rise and the longest stall.
bench-feedback: bench-configure
	@cmake --build $(BENCH_DIR) -j $(JOBS) --target vorn-feedback-bench
	@$(BENCH_DIR)/bench/vorn-feedback-bench $(BENCH_ARGS)

# The real application's first screen on a new CSV file against VisiData's
# (when installed) and DuckDB's first rows, and its memory while it analyses
# the file against the engine alone (on a virtual display).
bench-first-screen: bench-configure
	@cmake --build $(BENCH_DIR) -j $(JOBS) --target vorn-first-screen-bench
	@xvfb-run -a -s "-screen 0 1600x1000x24" $(BENCH_DIR)/bench/vorn-first-screen-bench $(BENCH_ARGS)

# The table grid scrolling a million rows, painted offscreen.
bench-grid: bench-configure
	@cmake --build $(BENCH_DIR) -j $(JOBS) --target vorn-grid-bench
	@$(BENCH_DIR)/bench/vorn-grid-bench $(BENCH_ARGS)

# The frame computation: first preview rows, main-thread stalls, cancel latency.
bench-frame-computation: bench-configure
	@cmake --build $(BENCH_DIR) -j $(JOBS) --target vorn-frame-computation-bench
	@$(BENCH_DIR)/bench/vorn-frame-computation-bench $(BENCH_ARGS)

bench-profile: bench-configure
	@cmake --build $(BENCH_DIR) -j $(JOBS) --target vorn-profile-bench
	@$(BENCH_DIR)/bench/vorn-profile-bench $(BENCH_ARGS)

bench-distributions: bench-configure
	@cmake --build $(BENCH_DIR) -j $(JOBS) --target vorn-distributions-bench
	@$(BENCH_DIR)/bench/vorn-distributions-bench $(BENCH_ARGS)

# Remote tables: starts its own PostgreSQL and ClickHouse servers (see bench/README.md).
bench-remote: bench-configure
	@cmake --build $(BENCH_DIR) -j $(JOBS) --target vorn-remote-bench
	@$(BENCH_DIR)/bench/vorn-remote-bench $(BENCH_ARGS)

# The accounts' table cache: 50,000 PostgreSQL tables listed, cached and read
# back against psql, and the main thread while five accounts refresh.
bench-accounts: bench-configure
	@cmake --build $(BENCH_DIR) -j $(JOBS) --target vorn-accounts-bench
	@$(BENCH_DIR)/bench/vorn-accounts-bench $(BENCH_ARGS)

# The import's sheets: a 40-sheet workbook's first preview and a 1 GB CSV's
# discovery against the engine alone, and the main thread's longest stall.
bench-import: bench-configure
	@cmake --build $(BENCH_DIR) -j $(JOBS) --target vorn-import-bench
	@$(BENCH_DIR)/bench/vorn-import-bench $(BENCH_ARGS)

# The chart view in offscreen WebEngine against its page's own parse and
# draw (a million Arrow points, 10,000 JSON rows, remounts keeping the data),
# and the memory of each pooled chart view.
bench-charts: bench-configure
	@cmake --build $(BENCH_DIR) -j $(JOBS) --target vorn-chart-bench
	@$(BENCH_DIR)/bench/vorn-chart-bench $(BENCH_ARGS)

# The exploration's chart tab against DuckDB plus its page's draw, with the
# main thread's longest stall (see bench/README.md).
bench-exploration: bench-configure
	@cmake --build $(BENCH_DIR) -j $(JOBS) --target vorn-exploration-bench
	@$(BENCH_DIR)/bench/vorn-exploration-bench $(BENCH_ARGS)

# The chart tab's bottom pane (Run, Apply) and its structure outline.
bench-exploration-query: bench-configure
	@cmake --build $(BENCH_DIR) -j $(JOBS) --target vorn-exploration-query-bench
	@$(BENCH_DIR)/bench/vorn-exploration-query-bench $(BENCH_ARGS)

# The chart tab's hover readout over a million points (p95 on the main thread)
# and Apply in the filter popover against DuckDB plus the page's draw.
bench-exploration-hover: bench-configure
	@cmake --build $(BENCH_DIR) -j $(JOBS) --target vorn-exploration-hover-bench
	@$(BENCH_DIR)/bench/vorn-exploration-hover-bench $(BENCH_ARGS)

# A chart's export against its view's snapshot, and 20 canvas charts redrawn
# after a recompute against DuckDB plus the page (see bench/README.md).
bench-chart-export: bench-configure
	@cmake --build $(BENCH_DIR) -j $(JOBS) --target vorn-chart-export-bench
	@$(BENCH_DIR)/bench/vorn-chart-export-bench $(BENCH_ARGS)

# The chart inspector's mark panels against the chart page's own redraw,
# patch and remount of 100,000 points (see bench/README.md).
bench-mark-panels: bench-configure
	@cmake --build $(BENCH_DIR) -j $(JOBS) --target vorn-mark-panels-bench
	@$(BENCH_DIR)/bench/vorn-mark-panels-bench $(BENCH_ARGS)

# The chart inspector's element panels (axis and legend parts, the axis
# title, margins, Replace Image) against the chart page's own redraw and
# remount of 100,000 points (see bench/README.md).
bench-element-panels: bench-configure
	@cmake --build $(BENCH_DIR) -j $(JOBS) --target vorn-element-panels-bench
	@$(BENCH_DIR)/bench/vorn-element-panels-bench $(BENCH_ARGS)

# Open Quickly's keystroke over 250,000 generated names against a linear scan
# (no data set to generate).
bench-open-quickly: bench-configure
	@cmake --build $(BENCH_DIR) -j $(JOBS) --target vorn-open-quickly-bench
	@$(BENCH_DIR)/bench/vorn-open-quickly-bench $(BENCH_ARGS)

# The inspector's column list: 10,000 columns shown and a token added,
# against a plain QListView (offscreen; no data set to generate).
bench-inspector: bench-configure
	@cmake --build $(BENCH_DIR) -j $(JOBS) --target vorn-inspector-bench
	@$(BENCH_DIR)/bench/vorn-inspector-bench $(BENCH_ARGS)

# The change history's graph of 10 to 10,000 steps built and laid out (no
# data set to generate).
bench-change-history: bench-configure
	@cmake --build $(BENCH_DIR) -j $(JOBS) --target vorn-change-history-bench
	@$(BENCH_DIR)/bench/vorn-change-history-bench $(BENCH_ARGS)

# Frames of 10 to 10,000 steps over one small file (no data set to generate).
bench-pipelines: bench-configure
	@cmake --build $(BENCH_DIR) -j $(JOBS) --target vorn-bench-pipelines
	@$(BENCH_DIR)/bench/vorn-bench-pipelines $(BENCH_ARGS)

# The query editor's check of a growing text (no data set to generate).
bench-language: bench-configure
	@cmake --build $(BENCH_DIR) -j $(JOBS) --target vorn-bench-language
	@$(BENCH_DIR)/bench/vorn-bench-language $(BENCH_ARGS)

# The code editor under a long query: a keystroke against a bare text view,
# and refiltering 50,000 value completions, painted offscreen.
bench-editor: bench-configure
	@cmake --build $(BENCH_DIR) -j $(JOBS) --target vorn-editor-bench
	@$(BENCH_DIR)/bench/vorn-editor-bench $(BENCH_ARGS)

# The S3 folder mounted over the fake S3: 1 GB read and written through it
# against the S3 client alone, and a folder of 10,000 objects listed.
bench-s3-folder: bench-configure
	@cmake --build $(BENCH_DIR) -j $(JOBS) --target vorn-s3-folder-bench
	@$(BENCH_DIR)/bench/vorn-s3-folder-bench $(BENCH_ARGS)

clean:
	@rm -rf $(BUILD_DIR)

# The sidebar's outline and advisory centre over a large project, offscreen.
bench-sidebar: bench-configure
	@cmake --build $(BENCH_DIR) -j $(JOBS) --target vorn-sidebar-bench
	@$(BENCH_DIR)/bench/vorn-sidebar-bench $(BENCH_ARGS)

# The canvas of a large project panned and zoomed, and its opening stall
# (see bench/README.md). Offscreen.
bench-canvas: bench-configure
	@cmake --build $(BENCH_DIR) -j $(JOBS) --target vorn-canvas-bench
	@$(BENCH_DIR)/bench/vorn-canvas-bench $(BENCH_ARGS)

# The assistant panel: 300 cards pushed with glows running, and its showing
# against a plain window (offscreen).
bench-assistant-panel: bench-configure
	@cmake --build $(BENCH_DIR) -j $(JOBS) --target vorn-assistant-panel-bench
	@$(BENCH_DIR)/bench/vorn-assistant-panel-bench $(BENCH_ARGS)

# A column's filter over 10 million rows: search, Apply, the quick filter's
# listing (see bench/README.md). Offscreen.
bench-filters: bench-configure
	@cmake --build $(BENCH_DIR) -j $(JOBS) --target vorn-filter-bench
	@$(BENCH_DIR)/bench/vorn-filter-bench $(BENCH_ARGS)

bench-assistant-tools: bench-configure
	@cmake --build $(BENCH_DIR) -j $(JOBS) --target vorn-assistant-tools-bench
	@$(BENCH_DIR)/bench/vorn-assistant-tools-bench $(BENCH_ARGS)
