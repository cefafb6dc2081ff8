// The files the program reads are opened only when they are regular files,
// and without blocking: a FIFO or a device in a file's place must not hold
// the program in open(), nor a link to /dev/zero fill its memory.
#pragma once

#include <cstddef>
#include <string>
#include <sys/types.h>

// A descriptor of PATH open for reading, or -1 when it cannot be opened or is
// not a regular file; then `why` (if given) ends a message: "No such file or
// directory", "is a FIFO, not a regular file".
int openRegularFile(const char* path, std::string* why = nullptr);

// Why what has MODE (a stat's st_mode) is not read: "is a FIFO, not a
// regular file".
std::string notRegular(mode_t mode);

// Reading a file whole: done, or why not.
enum class FileRead { done, notOpened, tooLarge };

// Replaces text with the bytes of the regular file PATH when it holds at most
// `largest` of them; otherwise text is left as it was and `why` ends a
// message, "holds more than 4 MiB" for a file too large.
FileRead readRegularFile(const char* path, size_t largest, std::string& text, std::string& why);
