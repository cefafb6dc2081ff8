// Virtual trackball: turns drags with one mouse button into an accumulated
// rotation of the scene, and snaps the view to an axis on request.
#pragma once

#include <GL/glew.h>

class CTrackball {
  public:
    CTrackball();
    virtual ~CTrackball();

    void tbInit(GLuint button);
    void tbMatrix();
    void tbReshape(int width, int height);
    void tbMouse(int button, int state, int x, int y);
    void tbKeyboard(int key);
    void tbMotion(int x, int y);
    // Makes transform the accumulated rotation, with no spin left.
    void tbSetTransform(const GLfloat transform[4][4]);
    const GLfloat* tbGetTransform() const { return &tb_transform[0][0]; } // column-major

  private:
    void _tbPointToVector(int x, int y, int width, int height, float v[3]);
    void _tbStartMotion(int x, int y, int button, int time);
    void _tbStopMotion(int button, unsigned time);

    GLuint tb_lasttime;
    GLfloat tb_lastposition[3];
    GLfloat tb_angle;
    GLfloat tb_axis[3];
    GLfloat tb_transform[4][4];
    GLuint tb_width;
    GLuint tb_height;
    GLint tb_button;
    GLboolean tb_tracking;

    friend struct TrackballInspector; // lets the tests read the private state
};
