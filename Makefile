# make run: build and start Veltoran.   make test: build and run every test.
# make bench: build and run every benchmark program (no display needed); non-zero when one fails.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: deps configure build run test bench clean

deps:
	@./tools/install-deps.sh

configure: deps
	@[ -f $(BUILD)/build.ninja ] || cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@./tools/run-veltoran.sh $(BUILD)/bin/veltoran

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	@./tools/run-benchmarks.sh $(BUILD)

clean:
	rm -rf $(BUILD)
