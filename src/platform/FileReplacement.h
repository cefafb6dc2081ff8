// A file written beside its destination and renamed over it once complete,
// so that a failed write (a full disk, a file-size limit) leaves the earlier
// file whole. A destination that exists and is not a regular file (a device,
// a pipe) is written in place: a rename would replace it.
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
    // Closes the file and puts it in place. False, after a message on
    // standard error that names the file and why, when anything failed.
    bool commit();

    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

  private:
    std::string path_;
    std::string temporary_; // empty when written in place
    FILE* file_;
};
