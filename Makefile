# The user-facing verbs. Each installs what is missing first.
BUILD ?= build
PREFIX ?= /usr/local

.PHONY: all deps build check demo bench fuzz fidelity install package clean
all: build

deps:
	@scripts/deps.sh

build: deps
	@scripts/build.sh $(BUILD)

check: build
	@scripts/check.sh $(BUILD)

demo: build
	@scripts/demo.sh $(BUILD)

bench: build
	@scripts/bench.sh $(BUILD)

fidelity: build
	@scripts/fidelity.sh $(BUILD)

install: build
	cmake --install $(BUILD) --component toolkit --prefix $(PREFIX)

package: build
	@scripts/package.sh $(BUILD)

fuzz: deps
	@scripts/fuzz.sh $(BUILD) all 300

clean:
	rm -rf $(BUILD)
