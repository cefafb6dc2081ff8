#include "ParticleSystem.h"

#include "platform/GLSupport.h"
#include "platform/WindowSystem.h"
#include "shaderdev.h"

#include <GL/glew.h>

static const int numberOfSlots = 100000;
static const int stateSize = 6; // floats in a particle's X and in its DX
static const int emittedPerUpdate = 100;
static const float emittedRadius = 0.1f;
static const float quadHalfSize = 0.1f; // of a method-2 quad, whatever the radius
static const int sphereDivisions = 16;  // slices and stacks of a method-1 sphere
static const float spritePointSize = 12.0f;

static const float diffuse[4] = {0.2f, 0.8f, 1.0f, 0.1f};
static const float ambient[4] = {0.2f, 0.8f, 1.0f, 0.1f};
static const float specular[4] = {1.0f, 1.0f, 1.0f, 0.1f};
static const float shiny = 10.0f;

ParticleSystem::ParticleSystem()
    : systemTime(0.0), particles(new Particle[numberOfSlots]), posArrayIndex(0), drawMethod(1) {}

// The one instance lives until the process ends; so does its storage.
ParticleSystem::~ParticleSystem() {}

void ParticleSystem::setDrawMethod(int type) {
    drawMethod = type;
}

// Each slot's X and DX sit side by side in one block, so that the update
// walks memory in order.
void ParticleSystem::init() {
    float* block = new float[numberOfSlots * 2 * stateSize];
    for (int i = 0; i < numberOfSlots; i++) {
        Particle& p = particles[i];
        p.X = block + i * 2 * stateSize;
        p.DX = p.X + stateSize;
        for (int k = 0; k < stateSize; k++)
            p.X[k] = 0.0f;
        for (int k = 0; k < stateSize; k++)
            p.DX[k] = 0.0f;
        p.radius = 0.0f;
        p.time = 0.0f;
    }
    particleTexture = registerImage(particleImage);
}

void ParticleSystem::update(double time) {
    systemTime += time;

    for (int n = 0; n < emittedPerUpdate; n++) {
        Particle& p = particles[posArrayIndex];
        p.X[0] = 0.0f;
        p.X[1] = 0.0f;
        p.X[2] = 5.0f;
        // Double precision, rounded to float once; the draws go x, y, z.
        p.X[3] = (float)(genrand2() * 2.0 * 2.0 - 2.0);
        p.X[4] = (float)(genrand2() * 2.0 * 2.0 - 2.0);
        p.X[5] = (float)(3.0 + 0.1 * genrand2() * 2.0);
        p.DX[0] = p.X[3];
        p.DX[1] = p.X[4];
        p.DX[2] = p.X[5];
        p.DX[3] = 0.0f;
        p.DX[4] = 0.0f;
        p.DX[5] = 0.0f;
        p.radius = emittedRadius;
        p.time = 0.0f;
        posArrayIndex++;
        if (posArrayIndex > numberOfSlots - 1)
            posArrayIndex = 0;
    }

    float h = (float)(time / 1000.0);
    for (int i = 0; i < numberOfSlots; i++) {
        Particle& p = particles[i];
        if (p.radius != 0.0f) {
            midPoint(&p, h);
            if (p.X[2] < 0.0f)
                p.radius = 0.0f;
        }
    }
}

// A quad at the particle that faces the camera: the modelview's rotation and
// scale are replaced by the identity, its translation kept.
static void drawFacingQuad(const Particle& p) {
    float transform[4][4];
    glPushMatrix();
    glTranslatef(p.X[0], p.X[1], p.X[2]);
    glGetFloatv(GL_MODELVIEW_MATRIX, &transform[0][0]);
    for (int c = 0; c < 3; c++) {
        transform[c][0] = 0.0f;
        transform[c][1] = 0.0f;
        transform[c][2] = 0.0f;
        transform[c][c] = 1.0f;
    }
    glLoadMatrixf(&transform[0][0]);
    glBegin(GL_TRIANGLE_STRIP);
    glTexCoord2f(0.0f, 0.0f);
    glVertex3f(-quadHalfSize, -quadHalfSize, 0.0f);
    glTexCoord2f(0.0f, 1.0f);
    glVertex3f(-quadHalfSize, quadHalfSize, 0.0f);
    glTexCoord2f(1.0f, 0.0f);
    glVertex3f(quadHalfSize, -quadHalfSize, 0.0f);
    glTexCoord2f(1.0f, 1.0f);
    glVertex3f(quadHalfSize, quadHalfSize, 0.0f);
    glEnd();
    glPopMatrix();
}

// The drops' material, which the lit spheres show.
static void setDropMaterial() {
    glMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
    glMaterialfv(GL_FRONT, GL_AMBIENT, ambient);
    glMaterialfv(GL_FRONT, GL_SPECULAR, specular);
    glMaterialfv(GL_FRONT, GL_SHININESS, &shiny);
}

void ParticleSystem::draw() {
    glShadeModel(GL_SMOOTH);
    glPushMatrix();

    switch (drawMethod) {
    case 1:
        setDropMaterial();
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        break;
    case 2:
        glColor3f(1.0f, 1.0f, 1.0f);
        glEnable(GL_TEXTURE_2D);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glBindTexture(GL_TEXTURE_2D, particleTexture);
        break;
    case 3: {
        static const float quadratic[3] = {1.0f, 0.0f, 0.01f};
        // Without sprites a textured point would show a single texel: the
        // rain falls as plain points then, lit as the spheres are, whatever
        // the material a method drawn before left.
        if (hasPointSprites())
            glEnable(GL_TEXTURE_2D);
        else
            setDropMaterial();
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        if (hasPointSprites()) {
            glBindTexture(GL_TEXTURE_2D, particleTexture);
            glTexEnvf(GL_POINT_SPRITE, GL_COORD_REPLACE, 1.0f);
            glEnable(GL_POINT_SPRITE);
        }
        glColor3f(1.0f, 1.0f, 1.0f);
        glPointSize(spritePointSize);
        if (hasPointParameters()) {
            glPointParameterfv(GL_POINT_DISTANCE_ATTENUATION, quadratic);
            glPointParameterf(GL_POINT_FADE_THRESHOLD_SIZE, 1.0f);
            glPointParameterf(GL_POINT_SIZE_MIN, 1.0f);
            glPointParameterf(GL_POINT_SIZE_MAX, 32.0f);
        }
        if (hasSpriteOrigin())
            glPointParameterf(GL_POINT_SPRITE_COORD_ORIGIN, (float)GL_LOWER_LEFT);
        glBegin(GL_POINTS);
        break;
    }
    }

    for (int i = 0; i < numberOfSlots; i++) {
        const Particle& p = particles[i];
        if (p.radius == 0.0f)
            continue;
        switch (drawMethod) {
        case 1:
            // Undone by the opposite translation, not by a push and pop.
            glTranslatef(p.X[0], p.X[1], p.X[2]);
            solidSphere(p.radius, sphereDivisions, sphereDivisions);
            glTranslatef(-p.X[0], -p.X[1], -p.X[2]);
            break;
        case 2:
            drawFacingQuad(p);
            break;
        case 3:
            glVertex3f(p.X[0], p.X[1], p.X[2]);
            break;
        }
    }

    switch (drawMethod) {
    case 1:
        glDisable(GL_BLEND);
        break;
    case 2:
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_BLEND);
        break;
    case 3:
        glEnd();
        if (hasPointSprites()) {
            glDisable(GL_POINT_SPRITE);
            glDisable(GL_TEXTURE_2D);
        }
        glDisable(GL_BLEND);
        break;
    }

    glPopMatrix();
}
