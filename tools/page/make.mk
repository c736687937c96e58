# The builder page: build/page/ from src/ and the geodata set.
PAGE_RAW := $(or $(ZELVO_RAW),build/geodata/raw.json)
PAGE_SOURCES := $(shell find src tools/page -type f -not -name '*.test.js' 2>/dev/null)

## page                   the builder page build/page/ and the deliverable's template build/viewer.html
## test-browser           the browser tests of the built page (headless chromium)
## bench-page             the page's benchmarks
.PHONY: page test-browser bench-page
BUILD_TARGETS += page
TEST_TARGETS += test-browser
BENCH_TARGETS += bench-page

page: setup geodata build/page/index.html

build/page/index.html: $(PAGE_SOURCES) $(PAGE_RAW)
	node tools/page/build.js

# One browser per test file, a fresh page per test. Each test has a time
# limit of its own (the harness's `test`); the runner's limit is one for a
# whole file, a last resort against a file that hangs.
BROWSER_FILE_TIMEOUT_MS := 2400000
test-browser: page
	node --test --test-concurrency=4 --test-timeout=$(BROWSER_FILE_TIMEOUT_MS) tests/browser/*.test.js

bench-page: page
	@for f in bench/page/*.bench.js; do node "$$f" || exit 1; done

# The deliverable's template, from the same sources and the viewer-mode block.
VIEWER_SOURCES := $(shell find templates -type f 2>/dev/null)
page: build/viewer.html
build/viewer.html: $(PAGE_SOURCES) $(VIEWER_SOURCES) $(PAGE_RAW) | build/page/index.html
	node tools/page/build-viewer.js
