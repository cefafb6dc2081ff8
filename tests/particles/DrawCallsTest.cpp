// The GL calls of every drawing method, recorded by apitrace from a real
// program and cut at its markers.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Calls = std::vector<std::string>;

// The calls that glutSolidSphere makes; a run of them shows as one "<sphere>".
bool isSphereCall(const std::string& call) {
    for (const char* name : {"glEnableClientState(", "glDisableClientState(", "glNormalPointer(",
                             "glVertexPointer(", "glDrawElements(", "glDrawArrays("})
        if (call.rfind(name, 0) == 0)
            return true;
    return false;
}

// One word for the shell, whatever the path holds (a checkout may have spaces).
std::string quoted(const std::string& word) {
    std::string out = "'";
    for (char c : word)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Records the program and returns its calls by situation, without call numbers.
std::map<std::string, Calls> recordSituations() {
    char folder[] = "/tmp/rain-calls-XXXXXX";
    EXPECT_NE(mkdtemp(folder), nullptr);
    const std::string trace = std::string(folder) + "/calls.trace";
    const std::string dump = std::string(folder) + "/calls.txt";
    const std::string record =
        "apitrace trace -o " + quoted(trace) + " " + quoted(DRAW_CALLS_PROGRAM) + " 2>" +
        quoted(std::string(folder) + "/trace.log") + " && apitrace dump --color=never " +
        quoted(trace) + " >" + quoted(dump);
    EXPECT_EQ(std::system(record.c_str()), 0) << record;

    std::map<std::string, Calls> situations;
    std::ifstream lines(dump);
    std::string line, situation;
    const std::string marker = "glDebugMessageInsert(";
    while (std::getline(lines, line)) {
        size_t space = line.find(' ');
        if (space == std::string::npos)
            continue;
        std::string call = line.substr(space + 1);
        if (call.rfind(marker, 0) == 0) {
            size_t text = call.find("buf = \"");
            std::string words = call.substr(text + 7, call.rfind('"') - text - 7);
            situation = words.rfind("begin ", 0) == 0 ? words.substr(6) : "";
            continue;
        }
        if (situation.empty())
            continue;
        Calls& calls = situations[situation];
        if (isSphereCall(call)) {
            if (calls.empty() || calls.back() != "<sphere>")
                calls.push_back("<sphere>");
            continue;
        }
        calls.push_back(call);
    }
    std::system(("rm -rf " + quoted(folder)).c_str());
    return situations;
}

const std::map<std::string, Calls>& situations() {
    static const std::map<std::string, Calls> recorded = recordSituations();
    return recorded;
}

Calls concat(std::initializer_list<Calls> parts) {
    Calls all;
    for (const Calls& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

const Calls opening = {"glShadeModel(mode = GL_SMOOTH)", "glPushMatrix()"};
const Calls closing = {"glPopMatrix()"};
const std::string blendFunc =
    "glBlendFunc(sfactor = GL_SRC_ALPHA, dfactor = GL_ONE_MINUS_SRC_ALPHA)";

const Calls setUp1 = {
    "glMaterialfv(face = GL_FRONT, pname = GL_DIFFUSE, params = {0.2, 0.8, 1, 0.1})",
    "glMaterialfv(face = GL_FRONT, pname = GL_AMBIENT, params = {0.2, 0.8, 1, 0.1})",
    "glMaterialfv(face = GL_FRONT, pname = GL_SPECULAR, params = {1, 1, 1, 0.1})",
    "glMaterialfv(face = GL_FRONT, pname = GL_SHININESS, params = &10)",
    "glEnable(cap = GL_BLEND)",
    blendFunc,
};
const Calls tearDown1 = {"glDisable(cap = GL_BLEND)"};

const Calls setUp2 = {
    "glColor3f(red = 1, green = 1, blue = 1)",
    "glEnable(cap = GL_TEXTURE_2D)",
    "glEnable(cap = GL_BLEND)",
    blendFunc,
    "glBindTexture(target = GL_TEXTURE_2D, texture = 5)",
};
const Calls tearDown2 = {"glDisable(cap = GL_TEXTURE_2D)", "glDisable(cap = GL_BLEND)"};

const Calls setUp3 = {
    "glEnable(cap = GL_TEXTURE_2D)",
    "glEnable(cap = GL_BLEND)",
    blendFunc,
    "glBindTexture(target = GL_TEXTURE_2D, texture = 5)",
    "glTexEnvf(target = GL_POINT_SPRITE, pname = GL_COORD_REPLACE, param = 1)",
    "glEnable(cap = GL_POINT_SPRITE)",
    "glColor3f(red = 1, green = 1, blue = 1)",
    "glPointSize(size = 12)",
    "glPointParameterfv(pname = GL_POINT_DISTANCE_ATTENUATION, params = {1, 0, 0.01})",
    "glPointParameterf(pname = GL_POINT_FADE_THRESHOLD_SIZE, param = 1)",
    "glPointParameterf(pname = GL_POINT_SIZE_MIN, param = 1)",
    "glPointParameterf(pname = GL_POINT_SIZE_MAX, param = 32)",
    "glPointParameterf(pname = GL_POINT_SPRITE_COORD_ORIGIN, param = GL_LOWER_LEFT)",
    "glBegin(mode = GL_POINTS)",
};
const Calls tearDown3 = {"glEnd()", "glDisable(cap = GL_POINT_SPRITE)",
                         "glDisable(cap = GL_TEXTURE_2D)", "glDisable(cap = GL_BLEND)"};

Calls sphereAt(const std::string& x, const std::string& y, const std::string& z,
               const std::string& minusX, const std::string& minusY, const std::string& minusZ) {
    return {"glTranslatef(x = " + x + ", y = " + y + ", z = " + z + ")", "<sphere>",
            "glTranslatef(x = " + minusX + ", y = " + minusY + ", z = " + minusZ + ")"};
}

Calls quadAt(const std::string& x, const std::string& y, const std::string& z) {
    const std::string matrix =
        "{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, " + x + ", " + y + ", " + z + ", 1}";
    return {"glPushMatrix()",
            "glTranslatef(x = " + x + ", y = " + y + ", z = " + z + ")",
            "glGetFloatv(pname = GL_MODELVIEW_MATRIX, params = " + matrix + ")",
            "glLoadMatrixf(m = " + matrix + ")",
            "glBegin(mode = GL_TRIANGLE_STRIP)",
            "glTexCoord2f(s = 0, t = 0)",
            "glVertex3f(x = -0.1, y = -0.1, z = 0)",
            "glTexCoord2f(s = 0, t = 1)",
            "glVertex3f(x = -0.1, y = 0.1, z = 0)",
            "glTexCoord2f(s = 1, t = 0)",
            "glVertex3f(x = 0.1, y = -0.1, z = 0)",
            "glTexCoord2f(s = 1, t = 1)",
            "glVertex3f(x = 0.1, y = 0.1, z = 0)",
            "glEnd()",
            "glPopMatrix()"};
}

void expectCalls(const std::string& situation, const Calls& expected) {
    SCOPED_TRACE(situation);
    ASSERT_EQ(situations().count(situation), 1u) << "no recording of this situation";
    const Calls& actual = situations().at(situation);
    for (size_t k = 0; k < std::max(actual.size(), expected.size()); k++)
        ASSERT_EQ(k < actual.size() ? actual[k] : "(nothing)",
                  k < expected.size() ? expected[k] : "(nothing)")
            << "call " << k;
}

TEST(DrawCalls, MethodFourOnlyPushesAndPops) {
    expectCalls("empty 4", concat({opening, closing}));
    expectCalls("two 4", concat({opening, closing}));
    expectCalls("steady 4", concat({opening, closing}));
}

TEST(DrawCalls, WithoutLiveParticlesEveryMethodSetsUpAndTearsDown) {
    expectCalls("empty 1", concat({opening, setUp1, tearDown1, closing}));
    expectCalls("empty 2", concat({opening, setUp2, tearDown2, closing}));
    expectCalls("empty 3", concat({opening, setUp3, tearDown3, closing}));
}

// Slots 7 and 99998 are live, at (1, 2, 3) and (-1.5, 0.25, 4).
TEST(DrawCalls, EachLiveParticleInSlotOrder) {
    expectCalls("two 1",
                concat({opening, setUp1, sphereAt("1", "2", "3", "-1", "-2", "-3"),
                        sphereAt("-1.5", "0.25", "4", "1.5", "-0.25", "-4"), tearDown1, closing}));
    expectCalls("two 2", concat({opening, setUp2, quadAt("1", "2", "3"),
                                 quadAt("-1.5", "0.25", "4"), tearDown2, closing}));
    expectCalls("two 3", concat({opening,
                                 setUp3,
                                 {"glVertex3f(x = 1, y = 2, z = 3)",
                                  "glVertex3f(x = -1.5, y = 0.25, z = 4)"},
                                 tearDown3,
                                 closing}));
}

} // namespace
