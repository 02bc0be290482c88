# Thin wrapper over CMake: `make` builds, `make demo` shows the programs at work against a
# throwaway state folder, `make test` runs every test.
BUILD ?= build
JOBS ?= $(shell nproc)
MAKEFLAGS += --no-print-directory
PACKAGES := cmake g++ make pkg-config qtbase5-dev libqt5sql5-sqlite libminizip-dev zlib1g-dev libssl-dev \
            openssl zip ccache
CMAKE_FLAGS ?=
# Clones and work trees of the project share one compiler cache.
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := 1

.PHONY: all deps configure build demo test bench clean

all: build

# Installs the Debian packages that are missing (needs root, as on CI and the developers' machines).
deps:
	@missing=$$(for p in $(PACKAGES); do dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  echo "Installing:" $$missing; \
	  if [ "$$(id -u)" -ne 0 ]; then SUDO=sudo; else SUDO=; fi; \
	  $$SUDO apt-get update -qq && DEBIAN_FRONTEND=noninteractive $$SUDO apt-get install -y -qq --no-install-recommends $$missing; \
	fi

configure: deps
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j$(JOBS)

demo: build
	@bash tests/demo.sh $(BUILD)/bin

test: build
	@cd $(BUILD) && ctest -j$(JOBS) --output-on-failure

# Builds every benchmark and runs each executable of build/bench (CMake's helper folders there are
# not programs); fails when one of them fails.
bench: configure
	@cmake --build $(BUILD) -j$(JOBS) --target benches
	@status=0; for b in $(BUILD)/bench/*; do \
	  if [ -f "$$b" ] && [ -x "$$b" ]; then echo "== $$(basename "$$b")"; "$$b" || status=1; fi; \
	done; exit $$status

clean:
	rm -rf $(BUILD)
