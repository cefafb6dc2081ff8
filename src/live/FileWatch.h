// Files followed by their paths: inotify on their folders, read without
// blocking from the timer tick on the program's one thread, each save of a
// followed file given once, after its last write, however it was written.
// Makes no GL call.
#pragma once

#include <string>
#include <vector>

// What a followed file holds: a shader source, which is read as text, or an
// image, which is only looked at to see that it is whole.
enum class Holds { source, image };

// Starts inotify. False, after a message, without it.
bool startFileWatch();

// Follows PATH from now on: its folder is watched, and the folder above it
// for the folder's coming back; a message for a folder that cannot be
// watched. A path is followed once: the number of the file, the same for
// the same path.
int followFile(const std::string& path, Holds holds);
const std::string& followedPath(int file);

// A save to apply: the followed file, the text of a source as it was read,
// and whether the file has stood unchanged for the settle time (a second).
struct SavedFile {
    int file;
    std::string text;
    bool settled;
};

// Reads what inotify has queued, without blocking, and gives the saves whose
// file has been quiet since its last write, in the order of the files. A
// file that is plainly unfinished (empty, an image cut short) may be the
// middle of a save made in several opens: it is given only once settled.
std::vector<SavedFile> takeSavedFiles();

// Takes a save back as unfinished: it is given again once settled, or read
// again when its file changes before.
void holdUnfinished(const SavedFile& saved);
