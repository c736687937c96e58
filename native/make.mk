# The desktop host program zelvo-builder.
#
#   native        release program  -> build/native/zelvo-builder
#   native-test   test build with the desktop tests' seams and the unit
#                 tests            -> build/native-test/
#   test-native   unit tests (CTest)
#   test-desktop  the real program under Xvfb
#   bench-host    start-up, serving and bridge figures, a large pipeline
#                 answer's main-loop and memory figures
#   run-host      starts the release program
#   lint-native   checks that the C++ of native/ and pipeline/ is formatted
#                 as .clang-format says (clang-format 14)
.PHONY: native native-test test-native test-desktop bench-host run-host lint-native

NATIVE_DIR := build/native
NATIVE_TEST_DIR := build/native-test
# The page the program embeds; the page build fills it.
ZELVO_PAGE_DIR ?= $(CURDIR)/build/page
NATIVE_PAGE_DEP := $(if $(filter page,$(BUILD_TARGETS)),page,$(ZELVO_PAGE_DIR)/index.html)
# The deliverable's template, built into the program; the page build makes it.
ZELVO_VIEWER_TEMPLATE ?= $(CURDIR)/build/viewer.html
NATIVE_VIEWER_DEP := $(if $(filter page,$(BUILD_TARGETS)),page,$(ZELVO_VIEWER_TEMPLATE))
NATIVE_CMAKE_FLAGS := -DZELVO_PAGE_DIR=$(ZELVO_PAGE_DIR) -DZELVO_VIEWER_TEMPLATE=$(ZELVO_VIEWER_TEMPLATE)

$(ZELVO_PAGE_DIR)/index.html $(ZELVO_VIEWER_TEMPLATE):
	@echo "native: $@ is missing; build the page first (make page)" >&2; exit 1

native: $(NATIVE_PAGE_DEP) $(NATIVE_VIEWER_DEP)
	cmake -S native -B $(NATIVE_DIR) -DCMAKE_BUILD_TYPE=Release $(NATIVE_CMAKE_FLAGS)
	cmake --build $(NATIVE_DIR) -j $(JOBS)

native-test: $(NATIVE_PAGE_DEP) $(NATIVE_VIEWER_DEP)
	cmake -S native -B $(NATIVE_TEST_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DZELVO_TEST_SEAMS=ON -DZELVO_BUILD_TESTS=ON $(NATIVE_CMAKE_FLAGS)
	cmake --build $(NATIVE_TEST_DIR) -j $(JOBS)

test-native: native-test
	ctest --test-dir $(NATIVE_TEST_DIR) --output-on-failure -j $(JOBS)

test-desktop: native native-test
	ZELVO_RELEASE_PROGRAM=$(CURDIR)/$(NATIVE_DIR)/zelvo-builder \
	ZELVO_TEST_PROGRAM=$(CURDIR)/$(NATIVE_TEST_DIR)/zelvo-builder \
	  xvfb-run -a -s "-screen 0 1920x1200x24" node --test --test-concurrency=1 --test-timeout=240000 native/tests/desktop/*.test.js

bench-host: native-test
	ZELVO_TEST_PROGRAM=$(CURDIR)/$(NATIVE_TEST_DIR)/zelvo-builder \
	  xvfb-run -a -s "-screen 0 1920x1200x24" node bench/host/host.bench.js
	ZELVO_TEST_PROGRAM=$(CURDIR)/$(NATIVE_TEST_DIR)/zelvo-builder \
	  xvfb-run -a -s "-screen 0 1920x1200x24" node bench/host/pipeline-answer.bench.js

run-host: native
	$(NATIVE_DIR)/zelvo-builder

CLANG_FORMAT ?= clang-format
# The build folders hold DuckDB's sources and generated tables, none of ours.
NATIVE_FORMATTED = $(shell find native pipeline \( -path pipeline/build -o -path pipeline/dist \) -prune -o \
  -type f \( -name '*.cpp' -o -name '*.hpp' \) -print | sort)

lint-native:
	@$(CLANG_FORMAT) --dry-run --Werror $(NATIVE_FORMATTED)

BUILD_TARGETS += native
TEST_TARGETS += test-native test-desktop
BENCH_TARGETS += bench-host
LINT_TARGETS += lint-native
