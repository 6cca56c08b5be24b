# px3-editor: `make run` builds and starts the editor, `make test` builds and
# runs every test. Both install the Debian packages they need when missing.

JOBS      ?= $(shell nproc)
BUILD     ?= build
ASAN      ?= build-asan
FUZZBUILD ?= build-fuzz
FUZZ_SECONDS ?= 300

# dpkg-dev and file let CPack read the programs' libraries for the package test;
# shared-mime-info checks the work file type it installs.
PACKAGES = cmake make g++ pkg-config \
           qt6-base-dev qt6-base-dev-tools libqt6serialport6-dev libgl-dev \
           libgtest-dev libgmock-dev libbenchmark-dev \
           nlohmann-json3-dev xvfb xauth fonts-dejavu-core poppler-utils \
           dpkg-dev file shared-mime-info

SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)
# ccache, when the machine has it, makes rebuilds of other checkouts cheap.
LAUNCHER := $(shell command -v ccache >/dev/null && echo -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

.PHONY: all deps configure build asan test run bench fuzz format clean package

all: build

deps:
	@missing=$$(for p in $(PACKAGES); do dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
		echo "Installing:" $$missing; \
		$(SUDO) apt-get update -qq && DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq $$missing; \
	fi

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(LAUNCHER)

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j$(JOBS)

# The core again, under AddressSanitizer and UndefinedBehaviorSanitizer.
asan: deps
	cmake -S . -B $(ASAN) $(LAUNCHER) -DCMAKE_BUILD_TYPE=Debug -DPX3_GUI=OFF -DPX3_SANITIZE=ON -DPX3_BENCH=OFF
	cmake --build $(ASAN) -j$(JOBS)

test: build asan
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j$(JOBS)
	cd $(ASAN) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j$(JOBS)

# A Debian package of the build (CPack): $(BUILD)/px3-editor_VERSION_ARCH.deb.
package: build
	cmake --build $(BUILD) --target package

run: build
	$(BUILD)/apps/px3-editor/px3-editor $(ARGS)

bench: build
	@for b in $(BUILD)/bench/bench_*; do [ -x "$$b" ] && "$$b"; done

# The readers, and a decoded work through check, simulation and image builder,
# under libFuzzer (clang); not part of `make test`. The libraries are built
# with coverage too, and the seeds are whole files of every version, so the
# fuzzer reaches every byte of a work (-max_len covers the JSON seed).
fuzz: deps
	@command -v clang++-16 >/dev/null || $(SUDO) apt-get install -y -qq clang-16 libclang-rt-16-dev
	# clang 16 still reports an older __cpp_concepts than libstdc++'s <expected>
	# asks for, though it compiles what we use of it.
	CXX=clang++-16 CXXFLAGS='-D__cpp_concepts=202002L -Wno-macro-redefined -fsanitize=fuzzer-no-link,address,undefined' cmake -S . -B $(FUZZBUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPX3_GUI=OFF -DPX3_TESTS=OFF -DPX3_BENCH=OFF -DPX3_FUZZ=ON
	cmake --build $(FUZZBUILD) -j$(JOBS) --target fuzz_workfile fuzz_pipeline
	mkdir -p $(FUZZBUILD)/corpus $(FUZZBUILD)/corpus-pipeline
	$(FUZZBUILD)/fuzz/fuzz_workfile -max_len=200000 -max_total_time=$(FUZZ_SECONDS) -rss_limit_mb=4096 $(FUZZBUILD)/corpus fuzz/seeds
	$(FUZZBUILD)/fuzz/fuzz_pipeline -max_len=117280 -max_total_time=$(FUZZ_SECONDS) -rss_limit_mb=4096 $(FUZZBUILD)/corpus-pipeline fuzz/seeds-pipeline

format:
	find src apps tests bench fuzz -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD) $(ASAN) $(FUZZBUILD)
