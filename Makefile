# The two ways in: `make play` and `make test`. Both install what is missing
# (Debian packages), build, and then play or test.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: play test deps test-deps build sanitize bench assets contact-sheet clean

play: deps build
	./$(BUILD)/rurmistrz

test: test-deps
	cmake -S . -B $(BUILD) -DRURMISTRZ_WERROR=$${CI:+ON} $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

deps:
	tools/install-deps.sh

test-deps:
	tools/install-deps.sh --tests

build:
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

# Developer targets.
sanitize: test-deps
	$(MAKE) test BUILD=build-asan CMAKE_FLAGS="-DRURMISTRZ_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug"

clean:
	rm -rf $(BUILD) build-asan
