# Geodata: build/geodata/raw.json from the source data in $(ZELVO_GEODATA_DIR).
# make's own dependencies keep an unchanged build instant; build.js checks a
# stamp of its own as well, for runs outside make.
## geodata                build/geodata/raw.json from the source data
## test-geodata           checks the built geodata file
## bench-geodata          time of the Austrian construction
.PHONY: geodata test-geodata bench-geodata

GEODATA_TOOL := $(filter-out %.test.js %.bench.js,$(wildcard tools/geodata/*.js tools/geodata/countries/*.js \
  tools/geodata/countries/*/*.js tools/geodata/validate/*.js)) src/geo/codec.js package-lock.json
GEODATA_INPUTS := $(wildcard $(ZELVO_GEODATA_DIR)/de/* $(ZELVO_GEODATA_DIR)/at/* $(ZELVO_GEODATA_DIR)/ch/* \
  $(ZELVO_GEODATA_DIR)/layers/* $(ZELVO_GEODATA_DIR)/cities/*)

build/geodata/raw.json: $(GEODATA_TOOL) $(GEODATA_INPUTS)
	node tools/geodata/build.js

geodata: setup build/geodata/raw.json

BUILD_TARGETS += geodata

# The validator over the built file.
test-geodata: geodata
	node tools/geodata/verify.js build/geodata/raw.json

TEST_TARGETS += test-geodata

# Time of the Austrian construction, the slowest country step.
bench-geodata: geodata
	node tools/geodata/countries/at/load.bench.js

BENCH_TARGETS += bench-geodata
