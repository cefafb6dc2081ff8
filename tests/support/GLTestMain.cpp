#include "GLTest.h"

#include <gtest/gtest.h>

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

  private:
    int* argc_;
    char** argv_;
};

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new GLEnvironment(&argc, argv));
    return RUN_ALL_TESTS();
}
