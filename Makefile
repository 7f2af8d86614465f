# A thin front for CMake's presets. Each target installs the Debian packages that it lacks.

# Tests mostly wait for the simulated reader, so more of them than cores run at once.
TEST_JOBS ?= $(shell echo $$((2 * $$(nproc))))
CTEST = ctest --parallel $(TEST_JOBS) --preset

.PHONY: demo test test-windows sanitize fuzz bench faults package lint clean

demo: configure-linux
	cmake --build build/linux --target dov_scan
	rm -rf out/demo
	build/linux/bin/dov_scan out/demo

test: build-linux
	$(CTEST) linux

test-windows: build-linux build-win32 build-win64
	scripts/need wine
	scripts/check-windows-files
	scripts/under-wine sh -c 'scripts/wine-twain-manager x86_64 && $(CTEST) win64; status=$$?; \
	    scripts/wine-twain-manager i686 && $(CTEST) win32 && exit $$status'

sanitize: build-asan build-tsan
	$(CTEST) asan
	$(CTEST) tsan

fuzz: build-fuzz
	scripts/run-fuzzers

bench: build-linux build-win32
	scripts/need wine
	scripts/run-benchmarks

faults: build-linux
	scripts/run-faults

package: build-win32
	scripts/need package
	scripts/package

lint: configure-linux
	scripts/need lint
	scripts/lint

clean:
	rm -rf build out

PACKAGES = build
configure-fuzz: PACKAGES = build fuzz
configure-win32 configure-win64: PACKAGES = windows

configure-%:
	@scripts/need $(PACKAGES)
	@test -e build/$*/build.ninja || cmake --preset $* --log-level=WARNING

build-%: configure-%
	cmake --build build/$*
