# The `pipeline` import program: built into pipeline/dist/ by its own script,
# tested through CTest, measured by its benchmark under bench/pipeline/.
## pipeline               the import program pipeline/dist/pipeline
## test-pipeline          the import program's tests (CTest)
## test-pipeline-sanitize the import program's tests built with AddressSanitizer and UndefinedBehaviorSanitizer
## bench-pipeline         the import program's benchmark
.PHONY: pipeline test-pipeline test-pipeline-sanitize bench-pipeline

PIPELINE_CMAKE_DIR := pipeline/build/cmake
PIPELINE_SANITIZE_DIR := pipeline/build/cmake-sanitize
# The DuckDB folder the program's build unpacked.
PIPELINE_DUCKDB_DIR = $(shell sed -n 's/^DUCKDB_DIR:PATH=//p' $(PIPELINE_CMAKE_DIR)/CMakeCache.txt)

pipeline:
	pipeline/build_pipeline

# Configured again so that a test library installed after the first build
# is found.
test-pipeline: pipeline
	cmake -S pipeline -B $(PIPELINE_CMAKE_DIR) -DZELVO_WERROR=ON >/dev/null
	cmake --build $(PIPELINE_CMAKE_DIR) --target pipeline_tests -j $(JOBS)
	ctest --test-dir $(PIPELINE_CMAKE_DIR) --output-on-failure -j $(JOBS)

# The tests and the program they start, built with AddressSanitizer and
# UndefinedBehaviorSanitizer.
test-pipeline-sanitize: pipeline
	cmake -S pipeline -B $(PIPELINE_SANITIZE_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDUCKDB_DIR=$(PIPELINE_DUCKDB_DIR) \
	  -DZELVO_WERROR=ON -DZELVO_SANITIZE=ON >/dev/null
	cmake --build $(PIPELINE_SANITIZE_DIR) --target pipeline pipeline_tests -j $(JOBS)
	$(SANITIZER_ENV) ctest --test-dir $(PIPELINE_SANITIZE_DIR) --output-on-failure -j $(JOBS)

bench-pipeline: pipeline
	cmake --build $(PIPELINE_CMAKE_DIR) --target pipeline_bench -j $(JOBS)
	$(PIPELINE_CMAKE_DIR)/pipeline_bench build/bench/pipeline

BUILD_TARGETS += pipeline
TEST_TARGETS += test-pipeline test-pipeline-sanitize
BENCH_TARGETS += bench-pipeline
