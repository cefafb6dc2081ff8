#include "GLTest.h"

int main(int argc, char** argv) {
    return runGLTests(argc, argv);
}
