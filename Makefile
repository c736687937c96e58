# The one entry point. `make run` and `make test` set up a fresh Debian 12
# machine, build everything and then start the program or run every test.
SHELL := /bin/bash
.DEFAULT_GOAL := run

export ZELVO_GEODATA_DIR ?= $(abspath ../shared/geodata)
JOBS ?= $(shell nproc)
# Where Debian's Node.js is too old, the set-up unpacks a newer one here.
export PATH := $(CURDIR)/build/node/bin:$(PATH)
# The sanitizer builds' tests: any finding fails, with its stack.
SANITIZER_ENV := ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# Each subsystem's fragment adds its build targets and appends to these.
BUILD_TARGETS :=
TEST_TARGETS := lint test-js
BENCH_TARGETS :=
LINT_TARGETS := lint-js

# `make help` prints the lines that start with two hashes, one per target.
## run                    builds everything and starts the program (the default)
## build                  builds the page, the program and the import program
## test                   builds everything and runs every test and check below
## bench                  runs every benchmark
## setup                  installs the Debian packages, Node.js and the npm packages the build needs
## test-js                the JavaScript unit tests
## lint                   ESLint and the C++ format check
## lint-js                ESLint alone
## clean                  removes build/ and pipeline/dist/
## help                   this list
.PHONY: setup build run test bench test-js lint lint-js clean help
setup:
	@tools/setup.sh

include tools/geodata/make.mk
include tools/page/make.mk
include native/make.mk
include pipeline/make.mk
include tools/stress/make.mk

# The engine's working-state core has no build step of its own.
.PHONY: bench-engine-state
## bench-engine-state     figures of the engine's working-state core
bench-engine-state: setup
	node bench/engine-state/state.bench.js
BENCH_TARGETS += bench-engine-state

build: $(BUILD_TARGETS)

run: build
	$(MAKE) --no-print-directory run-host

# JavaScript unit tests live beside the code they test; browser tests have a
# target of their own.
test-js: setup
	node --test $$(find src tools tests -name '*.test.js' -not -path 'tests/browser/*' -not -path '*/node_modules/*' 2>/dev/null | sort)

# Lint findings fail the test run like a failing test.
lint: $(LINT_TARGETS)

lint-js: setup
	npx eslint src tools tests bench templates native/tests eslint.config.js

test: build
	@failed=0; for t in $(TEST_TARGETS); do \
	  echo "== $$t"; $(MAKE) --no-print-directory $$t || { echo "== $$t FAILED"; failed=1; }; \
	done; exit $$failed

bench: build $(BENCH_TARGETS)

clean:
	rm -rf build pipeline/dist

help:
	@grep -h '^## ' $(MAKEFILE_LIST) | cut -c4-
