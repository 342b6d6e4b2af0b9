# Every target first installs the Debian packages that are missing.
PRESETS := native windows python
SOURCES = $(shell git ls-files --cached --others --exclude-standard '*.cpp' '*.h')

.PHONY: build test serve format check-format packages clean
.NOTPARALLEL:

build: build-windows build-python

test: $(PRESETS:%=test-%)

serve: build-python
	@echo "Serving the HTTP backend on a simulated PC: nothing of this machine is tuned. Settings are kept in build/serve."
	@APPDATA='$(CURDIR)/build/serve' scripts/python -u -c 'import server; server._start_block()'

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

format: packages
	@clang-format -i $(SOURCES)

check-format: packages
	@clang-format --dry-run --Werror $(SOURCES)

packages:
	@scripts/install-packages

clean:
	rm -rf build
