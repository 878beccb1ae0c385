#!/bin/sh
# `make run` builds the target veltoran_program: the program, its calculator, the form-code library
# and the data of the program folder, and none of the tests and benchmarks.
build="$1"
source="$2"
commands=$(ninja -C "$build" -t commands veltoran_program) || exit 1
fail=0
for needed in " -o bin/veltoran" " -o bin/kulrix" " -o bin/libvtctrlid.so" "postnr00.dta"; do
  echo "$commands" | grep -qF -- "$needed" || { echo "veltoran_program does not make$needed"; fail=1; }
done
extra=$(echo "$commands" | grep -oE ' -o [^ ]*(tests/|bench/|test_|bench_)[^ ]*' | head -5)
if [ -n "$extra" ]; then
  echo "veltoran_program builds tests or benchmarks:"; echo "$extra"; fail=1
fi
# And `make run` asks for that target alone.
if [ -n "$source" ] && command -v make > /dev/null; then
  run=$(make -s -n -C "$source" run BUILD="$build" 2> /dev/null | grep -F "cmake --build")
  case "$run" in
    *"--target veltoran_program"*) ;;
    *) echo "make run builds: $run"; fail=1 ;;
  esac
fi
exit $fail
