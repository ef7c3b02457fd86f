# The two commands of the README: `make run` and `make test`.
# Each installs what is missing, configures and builds by itself.
SANITIZE ?= 0
TSAN ?= 0
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

ifeq ($(SANITIZE),1)
BUILD_DIR ?= build-sanitize
CMAKE_ARGS += -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVIRELLE_SANITIZE=ON
else ifeq ($(TSAN),1)
BUILD_DIR ?= build-tsan
CMAKE_ARGS += -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVIRELLE_TSAN=ON
else
BUILD_DIR ?= build
CMAKE_ARGS += -DCMAKE_BUILD_TYPE=Release
endif

.PHONY: deps test-deps package-deps configure build test run bench screenshot clean fuzz package

# What building and playing need; the test tools and the packaging tools
# come with the targets that use them.
deps:
	@bash scripts/install-deps.sh packages.txt

test-deps:
	@bash scripts/install-deps.sh packages.txt packages-test.txt

package-deps:
	@bash scripts/install-deps.sh packages.txt packages-package.txt

configure: deps
	cmake -S . -B $(BUILD_DIR) $(CMAKE_ARGS)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

test: test-deps build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS) $(CTEST_ARGS)

# Builds the game alone, not the tests.
run: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target virelle
	./$(BUILD_DIR)/virelle

bench: build
	./$(BUILD_DIR)/virelle-engine bench

# The Debian package: $(BUILD_DIR)/virelle_VERSION_ARCH.deb. Builds what it
# holds (the two programs, icons, manual pages), not the tests.
package: package-deps configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target virelle-package-contents
	cd $(BUILD_DIR) && cpack -G DEB

# The fuzzers (clang, libFuzzer): the save-file loader for FUZZ_SECONDS, the
# readers of games as text (import's, the NBoard protocol's "set game", files
# of several games) and of WTHOR databases for FUZZ_TEXT_SECONDS each, from the
# seeds in fuzz/corpus, fuzz/text-corpus and fuzz/wthor-corpus; what they find
# new goes to build-fuzz/*corpus, a failing input to build-fuzz/.
FUZZ_SECONDS ?= 60
FUZZ_TEXT_SECONDS ?= 30
fuzz: test-deps
	CC=clang CXX=clang++ cmake -S fuzz -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build build-fuzz -j $(JOBS)
	mkdir -p build-fuzz/corpus build-fuzz/import-corpus build-fuzz/ggf-corpus build-fuzz/records-corpus \
	  build-fuzz/wthor-corpus
	@echo "Fuzzing the save-file loader for $(FUZZ_SECONDS) s (log: build-fuzz/fuzz.log)"
	@./build-fuzz/load_fuzzer -max_total_time=$(FUZZ_SECONDS) -max_len=4096 \
	  -artifact_prefix=build-fuzz/ build-fuzz/corpus fuzz/corpus > build-fuzz/fuzz.log 2>&1 \
	  || { tail -n 40 build-fuzz/fuzz.log; exit 1; }
	@tail -n 1 build-fuzz/fuzz.log
	@for reader in import ggf records wthor; do \
	  seeds=fuzz/text-corpus; [ $$reader != wthor ] || seeds=fuzz/wthor-corpus; \
	  echo "Fuzzing the $$reader reader for $(FUZZ_TEXT_SECONDS) s (log: build-fuzz/$$reader-fuzz.log)"; \
	  ./build-fuzz/$${reader}_fuzzer -max_total_time=$(FUZZ_TEXT_SECONDS) -max_len=2048 \
	    -artifact_prefix=build-fuzz/$$reader- build-fuzz/$$reader-corpus $$seeds \
	    > build-fuzz/$$reader-fuzz.log 2>&1 \
	    || { tail -n 40 build-fuzz/$$reader-fuzz.log; exit 1; }; \
	  tail -n 1 build-fuzz/$$reader-fuzz.log; \
	done

# Plays a few moves on a virtual display and writes docs/screenshot.png.
screenshot: test-deps build
	bash scripts/screenshot.sh $(BUILD_DIR)

clean:
	rm -rf build build-sanitize build-tsan build-fuzz
