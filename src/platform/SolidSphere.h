// A lit solid sphere drawn as GLUT's glutSolidSphere draws it (the same
// vertices, normals, strips and GL calls), for a GL context that GLUT did
// not make: GLUT's own shapes need its window system.
#pragma once

// Centred on the origin, slices around the z axis and stacks from +z to -z.
void drawSolidSphere(double radius, int slices, int stacks);
