# The two commands a new user needs: `make run` and `make test`.
# Both install what is missing first (scripts/install-deps is idempotent).

BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc)
APP := $(BUILD_DIR)/Vorn_Trevani/vorn-trevani

export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_DIR ?= $(CURDIR)/.cache/ccache
export CCACHE_NOHASHDIR := true

.PHONY: all deps configure build test run bench clean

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
	@cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS) --timeout 600 --repeat until-pass:2

run: build
	@if [ -x "$(APP)" ]; then exec "$(APP)"; \
	else echo "The application is not built yet: this checkout has the core libraries and their tests only (make test)."; exit 1; fi

clean:
	@rm -rf $(BUILD_DIR)
