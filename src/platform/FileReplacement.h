// A file written beside its destination and put in its place once complete,
// so that a failed write (a full disk, a file-size limit) or a signal leaves
// the earlier file whole and nothing beside it. The file is unnamed until
// then (O_TMPFILE, linked in at the end), so that even a kill leaves nothing;
// where the file system has no unnamed files it is a named temporary, which
// TERM, INT and HUP remove before they end the program. A destination that
// exists and is not a regular file (a device, a FIFO) is written in place: a
// rename would replace it. A FIFO must have a reader: opening it does not wait
// for one.
#pragma once

#include <cstdio>
#include <string>

class FileReplacement {
  public:
    // Opens the file to write; file() is null, after a message on standard
    // error, when it cannot be created.
    explicit FileReplacement(const std::string& path);
    // Removes a temporary file that was not committed.
    ~FileReplacement();

    FILE* file() const { return file_; }
    // The open file's descriptor: a child process given it can write the
    // file through /proc/self/fd. -1 when the file could not be created.
    int descriptor() const;
    // Closes the file and puts it in place. False, after a message on
    // standard error that names the file and why, when anything failed.
    bool commit();

    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

  private:
    bool openUnnamed();
    bool openNamed();
    bool linkUnnamed();

    std::string path_;
    std::string temporary_; // a named temporary; empty when unnamed or in place
    int pending_ = -1;      // temporary_'s place among those the signals remove
    bool unnamed_ = false;  // an O_TMPFILE, linked in by commit
    FILE* file_ = nullptr;
};
