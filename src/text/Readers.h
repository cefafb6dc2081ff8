// What the user types, read into values: the one reader of each kind of
// value, shared by the command line and the console's commands. Each returns
// what is wrong with the text ("'9' is not a whole number from 1 to 8"),
// which the caller puts after the option's or the command's name, or empty;
// the value is written only when the text is right.
#pragma once

#include <climits>
#include <string>

// Text from the input as a message shows it, in single quotes: printable, and
// cut after longest characters (a file's name is shown whole).
inline constexpr size_t longestEcho = 40;
std::string quoted(const std::string& text, size_t longest = longestEcho);

// A whole number from lowest to highest; "from lowest up" when highest is
// INT_MAX.
std::string readWhole(const std::string& text, int lowest, int highest, int& value);

// A number from lowest to highest that a float holds.
std::string readNumber(const std::string& text, double lowest, double highest, float& value);

// Exactly count numbers separated by commas, each one a float holds; shape
// names them ("X,Y,Z").
std::string readNumbers(const std::string& text, int count, const char* shape, float* values);

// DEG,X,Y,Z: an angle and an axis with a direction, its components scaled
// where squaring them would leave a float's range.
std::string readRotation(const std::string& text, float* values);

// One to most numbers separated by commas, each one a float holds; count
// gets how many.
std::string readNumberList(const std::string& text, int most, double* values, int& count);

// WIDTHxHEIGHT, both from 1 to largest.
std::string readSize(const std::string& text, int largest, int& width, int& height);

// A number of seconds above 0.
std::string readSeconds(const std::string& text, double& seconds);

// A,B: two whole numbers from 1 to highest.
std::string readPair(const std::string& text, int highest, int& a, int& b);

// A file to write: a relative name is taken from folder (the working
// directory when folder is empty); the folder it goes into must exist, and
// the name must not be a folder's. path gets the absolute name.
std::string readOutputFile(const std::string& text, const std::string& folder, std::string& path);

// A folder that exists.
std::string readFolder(const std::string& text);
