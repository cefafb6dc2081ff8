// Draws the rain in a few situations, each between the markers "begin NAME"
// and "end NAME", so that a recording of its GL calls can be cut into them.
#include "Inspector.h"

#include <GL/glew.h>
#include <GL/glut.h>
#include <string>

// A name that no other call of the recording uses, bound as it is stored.
const int particleTexture = 5;

static void marker(const std::string& text) {
    glDebugMessageInsert(GL_DEBUG_SOURCE_APPLICATION, GL_DEBUG_TYPE_MARKER, 0,
                         GL_DEBUG_SEVERITY_NOTIFICATION, -1, text.c_str());
}

static void drawBetweenMarkers(ParticleSystem& s, const std::string& name, int method) {
    std::string situation = name + " " + std::to_string(method);
    s.setDrawMethod(method);
    marker("begin " + situation);
    s.draw();
    marker("end " + situation);
}

int main(int argc, char** argv) {
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowSize(64, 64);
    glutCreateWindow("rain calls");
    glewInit();

    static ParticleSystem empty;
    empty.init();
    ParticleSystemInspector::setParticleTexture(empty, particleTexture);
    for (int method = 1; method <= 4; method++)
        drawBetweenMarkers(empty, "empty", method);

    static ParticleSystem two;
    two.init();
    ParticleSystemInspector::setParticleTexture(two, particleTexture);
    ParticleSystemInspector::place(two, 7, {1.0f, 2.0f, 3.0f, 0.0f, 0.0f, 0.0f});
    ParticleSystemInspector::place(two, 99998, {-1.5f, 0.25f, 4.0f, 0.0f, 0.0f, 0.0f});
    for (int method = 1; method <= 4; method++)
        drawBetweenMarkers(two, "two", method);

    static ParticleSystem steady;
    steady.init();
    for (int n = 0; n < 140; n++)
        steady.update(10.0);
    // Only the method that draws nothing: the others would make a huge recording.
    drawBetweenMarkers(steady, "steady", 4);
    return 0;
}
