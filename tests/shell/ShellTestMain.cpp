// The shell's tests link the program's own main.cpp, entry point and all;
// the linker sends the process's entry here instead (--wrap=main).
#include "GLTest.h"

extern "C" int __wrap_main(int argc, char** argv) {
    return runGLTests(argc, argv);
}
