#include "platform/SolidSphere.h"

#include <GL/glew.h>
#include <cmath>
#include <vector>

namespace {

// The sphere last asked for; the rain asks for one size only.
struct Mesh {
    double radius = -1.0;
    int slices = 0;
    int stacks = 0;
    std::vector<GLfloat> vertices, normals;
    std::vector<GLushort> strips; // one strip of 2 * (slices + 1) indices a stack
};
Mesh mesh;

// sin and cos of i steps of the angle, formed in float and then in double as
// GLUT forms them; entry 0 is exact.
void circleTable(float angle, int count, std::vector<float>& sines, std::vector<float>& cosines) {
    sines.assign(count, 0.0f);
    cosines.assign(count, 1.0f);
    for (int i = 1; i < count; i++) {
        sines[i] = (float)std::sin((double)(angle * (float)i));
        cosines[i] = (float)std::cos((double)(angle * (float)i));
    }
}

void addPoint(Mesh& m, float x, float y, float z) {
    const float r = (float)m.radius;
    for (float c : {x, y, z}) {
        m.normals.push_back(c);
        m.vertices.push_back(c * r);
    }
}

// The poles and the rings between them: vertex 0 at +z, then ring j of
// stack boundaries 1 to stacks - 1, slice by slice, then the pole at -z.
void buildPoints(Mesh& m) {
    std::vector<float> sinAround, cosAround, sinDown, cosDown;
    // Clockwise around z seen from +z, as GLUT turns.
    circleTable(2.0f * (float)M_PI / (float)-m.slices, m.slices, sinAround, cosAround);
    circleTable((float)M_PI / (float)m.stacks, m.stacks, sinDown, cosDown);
    addPoint(m, 0.0f, 0.0f, 1.0f);
    for (int j = 1; j < m.stacks; j++)
        for (int i = 0; i < m.slices; i++)
            addPoint(m, cosAround[i] * sinDown[j], sinAround[i] * sinDown[j], cosDown[j]);
    addPoint(m, 0.0f, 0.0f, -1.0f);
}

void addPair(Mesh& m, int a, int b) {
    m.strips.push_back((GLushort)a);
    m.strips.push_back((GLushort)b);
}

// Each stack one strip that closes on its first pair: the caps fan from
// their pole, the stacks between zip the ring below to the ring above.
void buildStrips(Mesh& m) {
    const int bottom = 1 + (m.stacks - 1) * m.slices;
    for (int s = 0; s < m.stacks; s++) {
        for (int i = 0; i <= m.slices; i++) {
            int slice = i % m.slices;
            int above = s == 0 ? 0 : 1 + (s - 1) * m.slices + slice;
            if (s == m.stacks - 1)
                addPair(m, bottom, above);
            else
                addPair(m, 1 + s * m.slices + slice, above);
        }
    }
}

const Mesh& meshFor(double radius, int slices, int stacks) {
    if (mesh.radius == radius && mesh.slices == slices && mesh.stacks == stacks)
        return mesh;
    mesh = Mesh();
    mesh.radius = radius;
    mesh.slices = slices;
    mesh.stacks = stacks;
    buildPoints(mesh);
    buildStrips(mesh);
    return mesh;
}

} // namespace

void drawSolidSphere(double radius, int slices, int stacks) {
    if (slices < 1 || stacks < 2)
        return;
    const Mesh& m = meshFor(radius, slices, stacks);
    const int perStrip = 2 * (slices + 1);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    for (int s = 0; s < stacks; s++) {
        glNormalPointer(GL_FLOAT, 0, m.normals.data());
        glVertexPointer(3, GL_FLOAT, 0, m.vertices.data());
        glDrawElements(GL_TRIANGLE_STRIP, perStrip, GL_UNSIGNED_SHORT,
                       m.strips.data() + s * perStrip);
    }
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
}
