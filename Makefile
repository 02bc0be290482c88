# Thin wrapper over CMake: `make` builds, `make demo` shows the programs at work against a
# throwaway state folder, `make test` runs every test, `make test-sanitized` runs them again built
# with AddressSanitizer and UndefinedBehaviorSanitizer, `make fuzz` runs the fuzz targets from their
# seed corpora for about FUZZ_SECONDS, each that long when the machine has a core for each target,
# each its share of it when not (tests/fuzz/run.sh). The sanitized suite and the fuzz targets share
# one build folder: clang compiles the product once, with the sanitizers and the fuzzer's coverage
# hooks, for both.
BUILD ?= build
JOBS ?= $(shell nproc)
# Tests run half as many again as there are jobs: a fifth of the suite's time is tests waiting
# (for a server, a signal's moment, a run's end), which the extra ones fill.
TEST_JOBS ?= $(shell echo $$(( $(JOBS) + ($(JOBS) + 1) / 2 )))
MAKEFLAGS += --no-print-directory
# What building and running the two programs needs. libssl-dev, libssh-dev and libsqlite3-dev give the
# headers and, with them, the libraries that the programs open at run time (they are not linked).
PACKAGES := cmake ninja-build g++ make pkg-config qtbase5-dev libqt5sql5-sqlite libminizip-dev zlib1g-dev \
            libssl-dev libssh-dev libsqlite3-dev ccache
# What the tests need besides: python3 runs the layer check; openssl makes the test certificates;
# zip and unzip write and read back the archives of the tests; the SFTP tests run OpenSSH's sshd;
# nodejs runs the storage emulators (npm comes with it where it is not there already); clang-format
# checks the layout of the sources; strace watches the programs sync a folder after each rename.
TEST_PACKAGES := python3 openssl zip unzip openssh-server nodejs clang-format-14 strace
# The benches' anchors of the log archive: Info-ZIP's zip deflates with one thread, pigz with
# several, as save-log does; valgrind's callgrind counts the instructions of the short commands.
BENCH_PACKAGES := zip pigz valgrind
# The sanitized and fuzz build needs clang and its sanitizer and fuzzer run-time; nothing else does.
FUZZ_PACKAGES := clang libclang-rt-14-dev
CMAKE_FLAGS ?=
SANITIZED_BUILD ?= build-asan
FUZZ_BUILD ?= $(SANITIZED_BUILD)
FUZZ_SECONDS ?= 30
# Empty runs every target of the fuzz build.
FUZZ_TARGETS ?=
# Leaks are errors; UBSan stops at its first finding (the build adds -fno-sanitize-recover). A
# smaller quarantine keeps each of the many short program runs of the end-to-end tests quick. The
# leak check at exit does not walk the thread-local blocks of libraries opened at run time: with
# this C library, clang's run-time now and then reads a bogus block there (seen after SFTP key
# logins), and its leak check then ends the program with a crash of its own instead of its status.
SANITIZER_ENV := ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:quarantine_size_mb=32:intercept_tls_get_addr=0 \
                 LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 \
                 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
# Clones and work trees of the project share one compiler cache.
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := 1

.PHONY: all deps test-packages test-servers test-deps fuzz-packages fuzz-deps bench-deps configure build \
        build-both build-suite-folder build-sanitized-folder demo test test-sanitized fuzz bench clean

all: build

# Installs the Debian packages of $(1) that are missing (needs root, as on CI and the developers'
# machines).
define install_missing
missing=$$(for p in $(1); do dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'ok installed' || echo $$p; done); \
if [ -n "$$missing" ]; then \
  echo "Installing:" $$missing; \
  if [ "$$(id -u)" -ne 0 ]; then SUDO=sudo; else SUDO=; fi; \
  $$SUDO apt-get update -qq && DEBIAN_FRONTEND=noninteractive $$SUDO apt-get install -y -qq --no-install-recommends $$missing; \
fi
endef

# The packages that building and running the programs needs; the demo needs nothing more.
deps:
	@$(call install_missing,$(PACKAGES))

# The tests' packages.
test-packages: deps
	@$(call install_missing,$(TEST_PACKAGES))

# The storage emulators from the npm registry at the versions of the lock file, installed again only
# when the lock file changed; packages that npm's cache holds already (checked against the lock
# file's hashes) are not asked of the registry again. Building needs none of them.
test-servers: test-packages
	@if [ ! -f tests/node_modules/.package-lock.json ] || [ tests/package-lock.json -nt tests/node_modules/.package-lock.json ]; then \
	  echo "Installing the test servers of tests/package-lock.json"; \
	  command -v npm >/dev/null || { $(call install_missing,npm); }; \
	  cd tests && npm ci --prefer-offline --no-audit --no-fund --ignore-scripts --loglevel=error; \
	fi

# Everything the tests need.
test-deps: test-packages test-servers

fuzz-packages: test-packages
	@$(call install_missing,$(FUZZ_PACKAGES))

fuzz-deps: test-deps fuzz-packages

bench-deps: deps
	@$(call install_missing,$(BENCH_PACKAGES))

# The folders build with Ninja, which keeps every core busy to the end of a build better than
# make. A folder configured before with another generator is configured afresh, as CMake does not
# change the generator of a configured folder.
define fresh_for_ninja
if [ -f $(1)/CMakeCache.txt ] && ! grep -q '^CMAKE_GENERATOR:INTERNAL=Ninja$$' $(1)/CMakeCache.txt; then \
  rm -rf $(1)/CMakeCache.txt $(1)/CMakeFiles; \
fi
endef

configure: deps
	@$(call fresh_for_ninja,$(BUILD))
	@cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j$(JOBS)

# The demo needs only the two programs. It shows them, not the build: the progress lines are left
# out, so an up-to-date build prints nothing, and what the compiler says about a rebuild stays.
BUILD_PROGRESS := ^\[[0-9]+/[0-9]+\] |^ninja: no work to do
# Builds in the folder $(1) (the targets $(2), or all) with the progress lines left out.
define quiet_build
bash -o pipefail -c 'cmake --build $(1) -j$(JOBS) $(2) 2>&1 | { grep -v -E "$(BUILD_PROGRESS)" || test $$? -eq 1; }'
endef

demo: configure
	@$(call quiet_build,$(BUILD),--target zunV2 zun)
	@bash tests/demo.sh $(BUILD)/bin

# The tests show their own results, not the build's progress, as the demo does.
test: test-deps configure
	@$(call quiet_build,$(BUILD),)
	@cd $(BUILD) && ctest -j$(TEST_JOBS) --output-on-failure

# Configures the folder $(1) for the sanitized suite and the fuzz targets. A folder configured
# before with another compiler (gcc built the sanitized suite once) is configured afresh: CMake
# does not change the compiler of a configured folder.
define configure_sanitized
if [ -f $(1)/CMakeCache.txt ] && ! grep -q '^ZUN_FUZZ:BOOL=ON' $(1)/CMakeCache.txt; then \
  rm -rf $(1)/CMakeCache.txt $(1)/CMakeFiles; \
fi; \
$(call fresh_for_ninja,$(1)); \
cmake -S . -B $(1) -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DZUN_FUZZ=ON $(CMAKE_FLAGS) >/dev/null
endef

# Both build folders compiled side by side, each with three quarters of the jobs (CI's first
# build): the stretches where one build waits on a few long steps (a library's precompiled header,
# the unity batches, the links) leave cores that the other fills. The test servers are installed
# alongside, as npm mostly waits on the disk. `make test` and `make test-sanitized` then find their
# folders built and their servers installed.
build-both: fuzz-packages configure
	@$(call configure_sanitized,$(SANITIZED_BUILD))
	@$(MAKE) -j3 build-suite-folder build-sanitized-folder test-servers JOBS=$$(( ($(JOBS) * 3 + 3) / 4 ))

build-suite-folder:
	@$(call quiet_build,$(BUILD),)

build-sanitized-folder:
	@$(call quiet_build,$(SANITIZED_BUILD),)

test-sanitized: fuzz-deps
	@$(call configure_sanitized,$(SANITIZED_BUILD))
	@$(call quiet_build,$(SANITIZED_BUILD),)
	@cd $(SANITIZED_BUILD) && $(SANITIZER_ENV) ctest -j$(TEST_JOBS) --output-on-failure

fuzz: fuzz-deps
	@$(call configure_sanitized,$(FUZZ_BUILD))
	@cmake --build $(FUZZ_BUILD) -j$(JOBS) --target fuzz
	@bash tests/fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_TARGETS)

# Builds every benchmark and runs each executable of build/bench (CMake's helper folders there are
# not programs); fails when one of them cannot run. A goal that is not met is a line of the output
# ("goal  ...: not met"), not a failure.
bench: bench-deps configure
	@cmake --build $(BUILD) -j$(JOBS) --target benches
	@status=0; for b in $(BUILD)/bench/*; do \
	  if [ -f "$$b" ] && [ -x "$$b" ]; then echo "== $$(basename "$$b")"; "$$b" || status=1; fi; \
	done; exit $$status

clean:
	rm -rf $(BUILD) $(SANITIZED_BUILD) $(FUZZ_BUILD)
