# The desktop host program zelvo-builder.
#
#   native        release program  -> build/native/zelvo-builder
#   native-test   test build with the desktop tests' seams and the unit
#                 tests            -> build/native-test/
#   test-native   unit tests (CTest)
#   test-native-sanitize  the unit tests built with AddressSanitizer and
#                 UndefinedBehaviorSanitizer -> build/native-sanitize/
#   test-desktop  the real program under Xvfb
#   bench-host    start-up, serving and bridge figures, a large pipeline
#                 answer's main-loop and memory figures, frame gaps after
#                 edits at plz5
#   run-host      starts the release program
#   lint-native   checks that the C++ of native/ and pipeline/ is formatted
#                 as .clang-format says (clang-format 14)
## native                 the release program build/native/zelvo-builder
## native-test            the test build with the desktop tests' seams and the unit tests
## test-native            the host's unit tests (CTest)
## test-native-sanitize   the host's unit tests built with AddressSanitizer and UndefinedBehaviorSanitizer
## test-desktop           the desktop tests of the real program under Xvfb
## bench-host             start-up, serving and bridge figures of the program
## run-host               starts the release program
## lint-native            checks the C++ format (clang-format 14)
.PHONY: native native-test test-native test-native-sanitize test-desktop bench-host run-host lint-native

NATIVE_DIR := build/native
NATIVE_TEST_DIR := build/native-test
NATIVE_SANITIZE_DIR := build/native-sanitize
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

# The test builds treat warnings as errors.
native-test: $(NATIVE_PAGE_DEP) $(NATIVE_VIEWER_DEP)
	cmake -S native -B $(NATIVE_TEST_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DZELVO_TEST_SEAMS=ON -DZELVO_BUILD_TESTS=ON -DZELVO_WERROR=ON $(NATIVE_CMAKE_FLAGS)
	cmake --build $(NATIVE_TEST_DIR) -j $(JOBS)

test-native: native-test
	ctest --test-dir $(NATIVE_TEST_DIR) --output-on-failure -j $(JOBS)

test-native-sanitize: $(NATIVE_PAGE_DEP) $(NATIVE_VIEWER_DEP)
	cmake -S native -B $(NATIVE_SANITIZE_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DZELVO_TEST_SEAMS=ON -DZELVO_BUILD_TESTS=ON -DZELVO_WERROR=ON -DZELVO_SANITIZE=ON $(NATIVE_CMAKE_FLAGS)
	cmake --build $(NATIVE_SANITIZE_DIR) -j $(JOBS)
	$(SANITIZER_ENV) ctest --test-dir $(NATIVE_SANITIZE_DIR) --output-on-failure -j $(JOBS)

# -noreset: an X server resets when its last client ends (a program's web
# process ends a moment after the program), and the next program, connecting
# during that reset, cannot open the display.
XVFB_SCREEN := -screen 0 1920x1200x24 -noreset

# Every call of the harness has a time limit; the runner's is one for a
# whole file, a last resort.
test-desktop: native native-test
	ZELVO_RELEASE_PROGRAM=$(CURDIR)/$(NATIVE_DIR)/zelvo-builder \
	ZELVO_TEST_PROGRAM=$(CURDIR)/$(NATIVE_TEST_DIR)/zelvo-builder \
	  xvfb-run -a -s "$(XVFB_SCREEN)" node --test --test-concurrency=1 --test-timeout=1200000 native/tests/desktop/*.test.js

bench-host: native-test
	ZELVO_TEST_PROGRAM=$(CURDIR)/$(NATIVE_TEST_DIR)/zelvo-builder \
	  xvfb-run -a -s "$(XVFB_SCREEN)" node bench/host/host.bench.js
	ZELVO_TEST_PROGRAM=$(CURDIR)/$(NATIVE_TEST_DIR)/zelvo-builder \
	  xvfb-run -a -s "$(XVFB_SCREEN)" node bench/host/pipeline-answer.bench.js
	ZELVO_TEST_PROGRAM=$(CURDIR)/$(NATIVE_TEST_DIR)/zelvo-builder \
	  xvfb-run -a -s "$(XVFB_SCREEN)" node bench/host/edits.bench.js

run-host: native
	$(NATIVE_DIR)/zelvo-builder

CLANG_FORMAT ?= clang-format
# The build folders hold DuckDB's sources and generated tables, none of ours.
NATIVE_FORMATTED = $(shell find native pipeline \( -path pipeline/build -o -path pipeline/dist \) -prune -o \
  -type f \( -name '*.cpp' -o -name '*.hpp' \) -print | sort)

lint-native:
	@$(CLANG_FORMAT) --dry-run --Werror $(NATIVE_FORMATTED)

BUILD_TARGETS += native
TEST_TARGETS += test-native test-native-sanitize test-desktop
BENCH_TARGETS += bench-host
LINT_TARGETS += lint-native
