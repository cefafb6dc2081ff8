// The relief that the parallax effects imitate, drawn exactly: the height map
// as they read it, the eye ray as they parametrise it, intersected by a fine
// search and a refinement that has converged, and shaded with their light and
// material. Two references: the relief lit as effects 3 to 7 light it, and
// the relief with the exact shadow of the round lamp and the exact share of
// the sky each point sees, which effect 8 approximates. It is a program of
// its own, drawn on the test surface with effect 7's vertex stage; slow by
// design (docs/comparing.md says what it computes).
#pragma once

#include <string>

enum class Relief { lit, shadowed };

// "lit" or "shadowed".
const char* reliefName(Relief relief);

// The reference effect N is measured against: the shadowed one for effect 8,
// and for an effect whose fragment stage asks for it with the line
// shadowedMarker; the lit one for every other.
inline constexpr const char* shadowedMarker = "// accuracy: shadowed reference";
Relief referenceOf(int effect);

// The work of the shadowed reference's integrals over the sky and the lamp:
// at 1 they have converged (twice the directions move no pixel by more than
// one level); the tests double it. The eye ray's crossing and the horizons
// are exact: there is no work to double.
inline constexpr double convergedWork = 1.0;

// Draws the test surface with the reference in place of drawShader, under the
// current matrices, light 0 and texture set, and leaves the GL as drawShader
// does. The program is built on first use and again when effect 7's vertex
// stage has changed. False, after a message on standard error, when it does
// not build.
bool drawReference(Relief relief, double work = convergedWork);
