# The `pipeline` import program: built into pipeline/dist/ by its own script,
# tested through CTest, measured by its benchmark under bench/pipeline/.
.PHONY: pipeline test-pipeline bench-pipeline

PIPELINE_CMAKE_DIR := pipeline/build/cmake

pipeline:
	pipeline/build_pipeline

# Configured again so that a test library installed after the first build
# is found.
test-pipeline: pipeline
	cmake -S pipeline -B $(PIPELINE_CMAKE_DIR) >/dev/null
	cmake --build $(PIPELINE_CMAKE_DIR) --target pipeline_tests -j $(JOBS)
	ctest --test-dir $(PIPELINE_CMAKE_DIR) --output-on-failure -j $(JOBS)

bench-pipeline: pipeline
	cmake --build $(PIPELINE_CMAKE_DIR) --target pipeline_bench -j $(JOBS)
	$(PIPELINE_CMAKE_DIR)/pipeline_bench build/bench/pipeline

BUILD_TARGETS += pipeline
TEST_TARGETS += test-pipeline
BENCH_TARGETS += bench-pipeline
