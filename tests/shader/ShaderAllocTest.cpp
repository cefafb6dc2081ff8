// The info-log buffer cannot be allocated: the build reports it on the
// printer's own stream and carries on. This binary replaces the global
// allocation functions so that one allocation of a chosen size fails.
#include "GLTest.h"
#include "InfoLogs.h"
#include "shader/Shader.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <new>
#include <string>

namespace {
std::size_t failingSize = 0; // 0: no allocation fails
}

void* operator new(std::size_t size) {
    if (size != 0 && size == failingSize) {
        failingSize = 0;
        throw std::bad_alloc();
    }
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

struct AllocCase {
    const char* name;
    const char* vertex;
    const char* fragment;
    InfoLog (*log)(const AllocCase&);
    std::string messageBeforeReport;
    std::string subject;
    bool reportOnStandardOutput;
};

const AllocCase allocCases[] = {
    {"shader_log", goodVertex, brokenFragment,
     [](const AllocCase& c) { return shaderLog(GL_FRAGMENT_SHADER, c.fragment); },
     "Fragment Code Error:", "shader info log", false},
    {"program_log", vertexWithoutMain, redFragment,
     [](const AllocCase& c) { return programLog(c.vertex, c.fragment); }, "",
     "shader program info log", true},
};

TEST(ShaderAllocTest, FailedLogAllocationIsReportedAndTheBuildCarriesOn) {
    for (const AllocCase& c : allocCases) {
        SCOPED_TRACE(c.name);
        InfoLog log = c.log(c);
        ASSERT_GT(log.length, 1);
        std::string report = std::string("Error: memory allocation failed for ") + c.subject +
                             "\n Reason: " + std::bad_alloc().what() + "\n";
        Shader s;
        s.loadVertexShaderFromString(c.vertex);
        s.loadFragmentShaderFromString(c.fragment);

        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        failingSize = (std::size_t)log.length;
        s.compileAndLink();
        bool allocationFailed = failingSize == 0;
        failingSize = 0;
        std::string printedErr = testing::internal::GetCapturedStderr();
        std::string printedOut = testing::internal::GetCapturedStdout();

        ASSERT_TRUE(allocationFailed);
        EXPECT_EQ(printedOut, c.messageBeforeReport + (c.reportOnStandardOutput ? report : ""));
        EXPECT_EQ(printedErr, c.reportOnStandardOutput ? "" : report);
        EXPECT_EQ(s.getHandle(), 0u);
        EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
    }
}

} // namespace
