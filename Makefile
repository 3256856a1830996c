# Valdremark: the two everyday commands are `make play` and `make test`.
BUILD      ?= build
ASAN_BUILD ?= build-asan
JOBS       ?= $(shell nproc)
# Tests run at once: more than the cores, as most whole-program runs wait on
# their clicks and their peers more than they compute.
TEST_JOBS  ?= $(shell echo $$(( $(JOBS) + 4 )))
CMAKE_ARGS ?=

FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_SMOKE_SECONDS ?= 5
FUZZ_OPT ?= -O1
FUZZ_JOBS ?= $(JOBS)

.PHONY: deps configure build game play test build-sanitize test-sanitize bench bench-smoke fuzz-build fuzz fuzz-smoke data clean

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_ARGS) >/dev/null

# Everything: the game, its tools, the tests and the benchmarks.
build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Only what `make play` needs: the game and the data kit, built side by side.
game: configure
	@cmake --build $(BUILD) -j $(JOBS) --target valdremark vk-datakit

data: game
	@$(BUILD)/bin/vk-datakit $(BUILD)/bin

play: data
	@$(BUILD)/bin/valdremark

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(TEST_JOBS)

build-sanitize: deps
	@cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DVK_SANITIZE=ON -DVK_BENCH=OFF $(CMAKE_ARGS) >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)

test-sanitize: build-sanitize
	@cd $(ASAN_BUILD) && ctest --output-on-failure -j $(TEST_JOBS) -LE machine_paced

# Every benchmark, timed; the start-up figure is BM_start_up_to_first_screen.
# Fails when a benchmark reports an error.
bench: configure
	@cmake --build $(BUILD) -j $(JOBS) --target vk-bench
	@$(BUILD)/bin/vk-bench

# Every benchmark run once, briefly, timing nothing: a benchmark that errors
# fails it (the CI runs it).
bench-smoke: configure
	@cmake --build $(BUILD) -j $(JOBS) --target vk-bench
	@VK_NETPLAY_TICKS=300 VK_NETPLAY_PACED_TICKS=80 $(BUILD)/bin/vk-bench --benchmark_min_time=0.001 >/dev/null

# The harnesses of fuzz/ (clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer): `make fuzz` builds them, writes their seed
# corpora from the data kit (vk-fuzz-seeds) and runs each for FUZZ_SECONDS,
# FUZZ_JOBS at a time; `make fuzz-smoke` runs each for FUZZ_SMOKE_SECONDS
# (CI builds it with FUZZ_OPT=-O0, which compiles a third faster).
# Every run's log is kept in $(FUZZ_BUILD)/logs; what a harness finds is
# written to $(FUZZ_BUILD)/found/<harness>/.
fuzz-build: deps
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE= -DVK_FUZZ=ON -DVK_HOST=ON -DVK_TESTS=OFF \
		-DVK_BENCH=OFF -DVK_TOOLS=OFF -DVK_FUZZ_OPT=$(FUZZ_OPT) $(CMAKE_ARGS) >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz-harnesses
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_ARGS) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target vk-datakit
	@rm -rf $(FUZZ_BUILD)/kit
	@$(BUILD)/bin/vk-datakit $(FUZZ_BUILD)/kit >/dev/null
	@$(FUZZ_BUILD)/bin/vk-fuzz-seeds $(FUZZ_BUILD)/kit $(FUZZ_BUILD)/corpus

fuzz: fuzz-build
	@FUZZ_JOBS=$(FUZZ_JOBS) bash scripts/run-fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

fuzz-smoke: fuzz-build
	@FUZZ_JOBS=$(FUZZ_JOBS) bash scripts/run-fuzz.sh $(FUZZ_BUILD) $(FUZZ_SMOKE_SECONDS)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
