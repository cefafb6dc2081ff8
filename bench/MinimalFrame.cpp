// What the GL itself allows: the program's frame, call for call, in the
// smallest program that can issue it. No rain update, no trackball, no
// workbench; a fixed steady rain and a plain shader, redrawn as fast as the
// GL goes. Usage: rainwright_minimal_frame METHOD SECONDS; prints frames/s.
#include <GL/glew.h>
#include <GL/glut.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

const int windowSize = 800;
const int liveTicks = 138;      // a particle lives 137 to 140 ticks
const int emittedPerTick = 100; // so about 13,800 are live
const float tick = 0.01f;

int method = 3;
double seconds = 10.0;
std::vector<float> positions; // x, y, z of every live particle
GLuint program, textures[3];
int frames = 0;
std::chrono::steady_clock::time_point start;

const char* vertexSource = "#version 120\nvoid main() { gl_TexCoord[0] = gl_MultiTexCoord0; "
                           "gl_Position = ftransform(); }";
const char* fragmentSource = "#version 120\nuniform sampler2D colourMap; void main() { "
                             "gl_FragColor = vec4(texture2D(colourMap, gl_TexCoord[0].st).rgb, "
                             "1.0); }";

float uniform() {
    return (float)rand() / (float)RAND_MAX;
}

// The rain as it stands after many ticks: every age present, the velocities
// spread as the emitter spreads them.
void makeRain() {
    srand(1);
    for (int age = 1; age <= liveTicks; age++) {
        for (int n = 0; n < emittedPerTick; n++) {
            float vx = 4.0f * uniform() - 2.0f;
            float vy = 4.0f * uniform() - 2.0f;
            float vz = 3.0f + 0.2f * uniform();
            float t = age * tick;
            positions.push_back(vx * t);
            positions.push_back(vy * t);
            positions.push_back(5.0f + vz * t - 4.9f * t * t);
        }
    }
}

GLuint compile(GLenum type, const char* source) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

void makeResources() {
    program = glCreateProgram();
    glAttachShader(program, compile(GL_VERTEX_SHADER, vertexSource));
    glAttachShader(program, compile(GL_FRAGMENT_SHADER, fragmentSource));
    glLinkProgram(program);

    std::vector<unsigned char> pixels(512 * 512 * 4);
    for (size_t i = 0; i < pixels.size(); i++)
        pixels[i] = (unsigned char)(i * 7);
    glGenTextures(3, textures);
    for (int i = 0; i < 3; i++) {
        int size = i == 2 ? 64 : 512;
        glBindTexture(GL_TEXTURE_2D, textures[i]);
        glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     pixels.data());
    }
    const float white[4] = {1, 1, 1, 1}, grey[4] = {0.2f, 0.2f, 0.2f, 1},
                light[4] = {0.8f, 0.8f, 0.8f, 1}, place[4] = {4, 0, 5, 1};
    glLightfv(GL_LIGHT0, GL_SPECULAR, white);
    glLightfv(GL_LIGHT0, GL_AMBIENT, grey);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, light);
    glLightfv(GL_LIGHT0, GL_POSITION, place);
    glEnable(GL_LIGHT0);
    glMatrixMode(GL_PROJECTION);
    gluPerspective(45.0, 1.0, 5.0, 55.0);
}

void drawSurface() {
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, textures[0]);
    glActiveTexture(GL_TEXTURE1);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, textures[1]);
    glUseProgram(program);
    glColor3f(1, 1, 1);
    glNormal3f(0, 0, 1);
    glBegin(GL_TRIANGLE_STRIP);
    glTexCoord2f(0, 0);
    glVertex3f(-5, -5, 0);
    glTexCoord2f(1, 0);
    glVertex3f(5, -5, 0);
    glTexCoord2f(0, 1);
    glVertex3f(-5, 5, 0);
    glTexCoord2f(1, 1);
    glVertex3f(5, 5, 0);
    glEnd();
    glUseProgram(0);
    glDisable(GL_TEXTURE_2D);
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_TEXTURE_2D);
}

void drawRain() {
    const float colour[4] = {0.2f, 0.8f, 1.0f, 0.1f}, shine[4] = {1, 1, 1, 0.1f};
    const float quadratic[3] = {1.0f, 0.0f, 0.01f};
    size_t count = positions.size() / 3;
    const float* p = positions.data();
    glPushMatrix();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    if (method == 1) {
        glMaterialfv(GL_FRONT, GL_DIFFUSE, colour);
        glMaterialfv(GL_FRONT, GL_AMBIENT, colour);
        glMaterialfv(GL_FRONT, GL_SPECULAR, shine);
        glMaterialf(GL_FRONT, GL_SHININESS, 10.0f);
        for (size_t i = 0; i < count; i++, p += 3) {
            glTranslatef(p[0], p[1], p[2]);
            glutSolidSphere(0.1, 16, 16);
            glTranslatef(-p[0], -p[1], -p[2]);
        }
    } else if (method == 2) {
        glColor3f(1, 1, 1);
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, textures[2]);
        for (size_t i = 0; i < count; i++, p += 3) {
            float m[16];
            glPushMatrix();
            glTranslatef(p[0], p[1], p[2]);
            glGetFloatv(GL_MODELVIEW_MATRIX, m);
            for (int c = 0; c < 3; c++)
                for (int r = 0; r < 3; r++)
                    m[4 * c + r] = c == r ? 1.0f : 0.0f;
            glLoadMatrixf(m);
            glBegin(GL_TRIANGLE_STRIP);
            glTexCoord2f(0, 0);
            glVertex3f(-0.1f, -0.1f, 0);
            glTexCoord2f(0, 1);
            glVertex3f(-0.1f, 0.1f, 0);
            glTexCoord2f(1, 0);
            glVertex3f(0.1f, -0.1f, 0);
            glTexCoord2f(1, 1);
            glVertex3f(0.1f, 0.1f, 0);
            glEnd();
            glPopMatrix();
        }
        glDisable(GL_TEXTURE_2D);
    } else {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, textures[2]);
        glTexEnvf(GL_POINT_SPRITE, GL_COORD_REPLACE, 1.0f);
        glEnable(GL_POINT_SPRITE);
        glColor3f(1, 1, 1);
        glPointSize(12.0f);
        glPointParameterfv(GL_POINT_DISTANCE_ATTENUATION, quadratic);
        glPointParameterf(GL_POINT_SIZE_MIN, 1.0f);
        glPointParameterf(GL_POINT_SIZE_MAX, 32.0f);
        glBegin(GL_POINTS);
        for (size_t i = 0; i < count; i++, p += 3)
            glVertex3f(p[0], p[1], p[2]);
        glEnd();
        glDisable(GL_POINT_SPRITE);
        glDisable(GL_TEXTURE_2D);
    }
    glDisable(GL_BLEND);
    glPopMatrix();
}

void drawOverlay() {
    glDisable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, 200, 200, 0, -10, 10);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glColor3f(1, 1, 1);
    glBegin(GL_LINE_LOOP);
    glVertex2f(10, 10);
    glVertex2f(20, 10);
    glVertex2f(20, 190);
    glVertex2f(10, 190);
    glEnd();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

void display() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(0, 0, 20, 0, 0, 0, 0, 1, 0);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    drawSurface();
    drawRain();
    glDisable(GL_LIGHTING);
    glPointSize(10.0f);
    glColor3f(1, 1, 0);
    glBegin(GL_POINTS);
    glVertex3f(4, 0, 5);
    glEnd();
    drawOverlay();
    glFlush();
    glutSwapBuffers();

    if (frames++ == 0)
        start = std::chrono::steady_clock::now();
    double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (elapsed >= seconds) {
        printf("%.1f\n", (frames - 1) / elapsed);
        exit(0);
    }
    glutPostRedisplay();
}

} // namespace

int main(int argc, char** argv) {
    glutInit(&argc, argv);
    if (argc > 1)
        method = atoi(argv[1]);
    if (argc > 2)
        seconds = atof(argv[2]);
    glutInitDisplayMode(GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowSize(windowSize, windowSize);
    glutCreateWindow("minimal frame");
    glewInit();
    makeRain();
    makeResources();
    glutDisplayFunc(display);
    glutMainLoop();
    return 0;
}
