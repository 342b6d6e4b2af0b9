# Every target first installs the Debian packages that are missing.
PRESETS := native windows python
SOURCES = $(shell git ls-files --cached --others --exclude-standard '*.cpp' '*.h')

.PHONY: build test fixtures run serve bench lint format check-format packages clean
.NOTPARALLEL:

build: build-windows build-python

test: $(PRESETS:%=test-%)

serve: build-python
	@echo "Serving the HTTP backend on a simulated PC: nothing of this machine is tuned. Settings are kept in build/serve."
	@APPDATA='$(CURDIR)/build/serve' scripts/python -u -c 'import server; server._start_block()'

# Rewrites the checked-in texts that tests compare whole, from what the program produces now. Read the diff before
# committing it.
fixtures: build-native build-python
	rm -rf build/fixtures
	@# The suites fail where a text differs, which is why they run; any other failure is worth a look.
	@KESTROVA_FIXTURES_OUT='$(CURDIR)/build/fixtures' ctest --preset native >/dev/null || \
	    echo "Some native tests failed: 'make test-native' shows which, once the texts are rewritten."
	@KESTROVA_FIXTURES_OUT='$(CURDIR)/build/fixtures' ctest --preset python >/dev/null || \
	    echo "Some Python tests failed: 'make test-python' shows which, once the texts are rewritten."
	@test -d build/fixtures && cp -R build/fixtures/. . && git status --short -- tests

# The desktop program under Wine, on a simulated PC that keeps its state in build/wine/simulated-pc.
ifdef DISPLAY
run: configure-windows
	cmake --build --preset windows --target KestrovaOptimizer stand_ins
	KESTROVA_OPTIMIZER_MODE=NORMAL scripts/wine --own-display --limit 0 --prefix build/wine/simulated-pc \
	    $(if $(filter zh%,$(LANG)),--chinese) \
	    sh -c 'wine build/windows/wine-only/stand_ins.exe && wine build/windows/KestrovaOptimizer.exe'
else
run:
	@echo "There is no display to open the window on, so the HTTP backend is served instead."
	@$(MAKE) --no-print-directory serve
endif

bench: configure-windows build-python
	cmake --build --preset windows --target benchmarks
	cmake --build --preset python --target benchmarks
	@scripts/python -m bench

build-%: configure-%
	cmake --build --preset $*

test-%: build-%
	ctest --preset $*

# One native suite, for example `make suite-foundation`.
suite-%: configure-native
	cmake --build --preset native --target $*_test
	ctest --preset native -R '^$*$$'

configure-%: packages
	@test -f build/$*/build.ninja || cmake --preset $*

lint: packages
	@scripts/lint

format: packages
	@clang-format -i $(SOURCES)

check-format: packages
	@clang-format --dry-run --Werror $(SOURCES)

packages:
	@scripts/install-packages

clean:
	rm -rf build
