// The command line of what the window shows: the rainwright options that
// start the program showing this view (rain and meter aside), printed by the
// key p and the command `state`.
#pragma once

#include <string>

// The --data folder the program was started with, absolute; empty for none.
void setStateDataFolder(const std::string& folder);

std::string stateLine();

// Key p: the state line on standard output.
void printStateLine();

// The rotation of a column-major 4 by 4 rotation matrix as glRotatef takes
// it: degrees from 0 to 180, then the axis, its largest component 1 or -1;
// 0,0,0,1 for none.
void rotationOf(const float matrix[16], double rotation[4]);
