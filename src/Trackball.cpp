#include "Trackball.h"

#include "platform/WindowSystem.h"

#include <GL/glut.h>
#include <cmath>

// Just below a quarter turn, so the rim of the dome keeps a tiny positive z.
static const double quarterTurn = 1.570796325;

static void clearMatrix(GLfloat m[4][4]) {
    for (int c = 0; c < 4; c++)
        for (int r = 0; r < 4; r++)
            m[c][r] = 0.0f;
}

CTrackball::CTrackball() : tb_angle(0.0f), tb_axis{0.0f, 0.0f, 0.0f}, tb_tracking(GL_FALSE) {}

CTrackball::~CTrackball() {}

void CTrackball::tbInit(GLuint button) {
    tb_button = button;
    tb_angle = 0.0f;
    clearMatrix(tb_transform);
    for (int i = 0; i < 4; i++)
        tb_transform[i][i] = 1.0f;
}

void CTrackball::tbSetTransform(const GLfloat transform[4][4]) {
    tb_angle = 0.0f;
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 4; j++)
            tb_transform[i][j] = transform[i][j];
}

void CTrackball::tbMatrix() {
    glPushMatrix();
    glLoadIdentity();
    glRotatef(tb_angle, tb_axis[0], tb_axis[1], tb_axis[2]);
    glMultMatrixf(&tb_transform[0][0]);
    glGetFloatv(GL_MODELVIEW_MATRIX, &tb_transform[0][0]);
    glPopMatrix();

    glMultMatrixf(&tb_transform[0][0]);
}

void CTrackball::tbReshape(int width, int height) {
    tb_width = width;
    tb_height = height;
}

void CTrackball::tbMouse(int button, int state, int x, int y) {
    if (state == GLUT_DOWN && button == tb_button)
        _tbStartMotion(x, y, button, glutGet(GLUT_ELAPSED_TIME));
    else if (state == GLUT_UP && button == tb_button)
        _tbStopMotion(button, glutGet(GLUT_ELAPSED_TIME));
}

void CTrackball::tbKeyboard(int key) {
    clearMatrix(tb_transform);
    tb_transform[3][3] = 1.0f;

    switch (key) {
    case 'x':
        tb_transform[0][2] = 1.0f;
        tb_transform[1][0] = 1.0f;
        tb_transform[2][1] = 1.0f;
        break;
    case 'y':
        tb_transform[0][1] = 1.0f;
        tb_transform[1][2] = 1.0f;
        tb_transform[2][0] = 1.0f;
        break;
    case 'z':
        tb_transform[0][0] = 1.0f;
        tb_transform[1][1] = 1.0f;
        tb_transform[2][2] = 1.0f;
        break;
    }
    postRedisplay();
}

void CTrackball::tbMotion(int x, int y) {
    if (!tb_tracking)
        return;

    GLfloat current_position[3];
    _tbPointToVector(x, y, tb_width, tb_height, current_position);

    float dx = current_position[0] - tb_lastposition[0];
    float dy = current_position[1] - tb_lastposition[1];
    float dz = current_position[2] - tb_lastposition[2];
    tb_angle = (float)(90.0 * std::sqrt((double)(dx * dx + dy * dy + dz * dz)));

    const GLfloat* last = tb_lastposition;
    const GLfloat* cur = current_position;
    tb_axis[0] = last[1] * cur[2] - last[2] * cur[1];
    tb_axis[1] = last[2] * cur[0] - last[0] * cur[2];
    tb_axis[2] = last[0] * cur[1] - last[1] * cur[0];

    tb_lasttime = glutGet(GLUT_ELAPSED_TIME);
    for (int i = 0; i < 3; i++)
        tb_lastposition[i] = current_position[i];

    postRedisplay();
}

// Maps a window pixel onto a cosine dome over the window and normalises it.
void CTrackball::_tbPointToVector(int x, int y, int width, int height, float v[3]) {
    // A zero-sized window would divide by zero and poison the matrix for good.
    if (width == 0)
        width = 1;
    if (height == 0)
        height = 1;

    v[0] = (float)((2.0 * x - width) / width);
    v[1] = (float)((height - 2.0 * y) / height);

    float d = (float)std::sqrt((double)(v[0] * v[0] + v[1] * v[1]));
    v[2] = (float)std::cos(quarterTurn * (d < 1.0 ? (double)d : 1.0));

    float a = (float)(1.0 / std::sqrt((double)(v[0] * v[0] + v[1] * v[1] + v[2] * v[2])));
    v[0] *= a;
    v[1] *= a;
    v[2] *= a;
}

void CTrackball::_tbStartMotion(int x, int y, int /*button*/, int time) {
    tb_tracking = GL_TRUE;
    tb_lasttime = time;
    _tbPointToVector(x, y, tb_width, tb_height, tb_lastposition);
}

void CTrackball::_tbStopMotion(int /*button*/, unsigned /*time*/) {
    tb_tracking = GL_FALSE;
    tb_angle = 0.0f;
}
