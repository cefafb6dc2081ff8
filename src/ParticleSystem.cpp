#include "ParticleSystem.h"

static const int numberOfSlots = 100000;

ParticleSystem::ParticleSystem()
    : systemTime(0.0), particles(new Particle[numberOfSlots]), posArrayIndex(0), drawMethod(1) {}

ParticleSystem::~ParticleSystem() {}

void ParticleSystem::init() {}

void ParticleSystem::draw() {}

void ParticleSystem::update(double /*time*/) {}

void ParticleSystem::setDrawMethod(int type) { drawMethod = type; }
