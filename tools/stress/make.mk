# The suites under load: run after run while every core is kept busy.
#   test-stress          both below
#   test-stress-browser  the browser suite, STRESS_FILES files at once, STRESS_BROWSER_RUNS times
#   test-stress-desktop  the desktop suite the same way, STRESS_DESKTOP_FILES files at once, STRESS_DESKTOP_RUNS times
## test-stress            the browser and the desktop suite run after run with every core kept busy
## test-stress-browser    the browser suite under load: STRESS_BROWSER_RUNS runs, STRESS_FILES files at once
## test-stress-desktop    the desktop suite under load: STRESS_DESKTOP_RUNS runs, STRESS_DESKTOP_FILES files at once
.PHONY: test-stress test-stress-browser test-stress-desktop
STRESS_FILES ?= 12
# Each desktop file starts real programs (a window, a web process each), so
# fewer of them run at once.
STRESS_DESKTOP_FILES ?= 6
STRESS_BROWSER_RUNS ?= 10
STRESS_DESKTOP_RUNS ?= 3

test-stress-browser: page
	tools/stress/stress.sh browser $(STRESS_BROWSER_RUNS) $(STRESS_FILES)

test-stress-desktop: native native-test
	tools/stress/stress.sh desktop $(STRESS_DESKTOP_RUNS) $(STRESS_DESKTOP_FILES)

test-stress: test-stress-browser test-stress-desktop
