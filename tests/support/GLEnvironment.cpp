#include "GLTest.h"

#include <gtest/gtest.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/lsan_interface.h>
#define RAINWRIGHT_LEAK_CHECK 1
#endif
#endif

#ifdef RAINWRIGHT_LEAK_CHECK
// The leak check reads the blocks of dynamic TLS that __tls_get_addr hands
// out as roots. Before LLVM 17 the runtime guesses a block's extent from a
// header that glibc has not written since 2.25 (google/sanitizers#1322):
// when malloc places a block 16 bytes past a page boundary, as it places
// libLLVM's for the driver's shader compiler depending on what was allocated
// before (a warm shader cache is enough), the check reads two words of
// allocator metadata as a range and crashes scanning it. Without the
// interception those blocks are plain heap blocks, reached through glibc's
// own table of each thread's TLS blocks, so the check loses no root.
extern "C" const char* __lsan_default_options() {
    return "intercept_tls_get_addr=0";
}
#endif

namespace {

// Opens the window only when tests run, so that listing them needs no display.
class GLEnvironment : public ::testing::Environment {
  public:
    GLEnvironment(int* argc, char** argv) : argc_(argc), argv_(argv) {}

    void SetUp() override {
        glutInit(argc_, argv_);
        glutInitDisplayMode(GLUT_DOUBLE | GLUT_DEPTH);
        glutInitWindowSize(testWindowSize, testWindowSize);
        glutCreateWindow("rainwright test");
        ASSERT_EQ(glewInit(), (GLenum)GLEW_OK);
    }

#ifdef RAINWRIGHT_LEAK_CHECK
    // Mesa's driver is unloaded at exit, and what it still holds then shows as
    // leaks from an unknown module. Checking once the tests have run, while
    // the driver is loaded, still reports every block our code lost.
    void TearDown() override {
        __lsan_do_leak_check();
    }
#endif

  private:
    int* argc_;
    char** argv_;
};

} // namespace

int runGLTests(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new GLEnvironment(&argc, argv));
    return RUN_ALL_TESTS();
}
