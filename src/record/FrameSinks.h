// Where a recording's frames go: numbered PNG files, or ffmpeg, which makes
// an MP4, a WebM or a GIF of them in one file.
#pragma once

#include <memory>
#include <string>

// What a file's extension asks for.
enum class RecordForm { pngSequence, mp4, webm, gif };

// The form FILE's extension (.png, .mp4, .webm, .gif, in either case) asks
// for; what is wrong with it otherwise.
std::string readRecordForm(const std::string& file, RecordForm& form);
// The extensions, as a message lists them: ".png (a PNG sequence), .mp4, ...".
std::string recordForms();

class FrameSink {
  public:
    virtual ~FrameSink() = default;
    // The next frame, 8-bit RGB rows top first, and the view it shows (the
    // state line). False, after one line on standard error, when it could not
    // be taken: the recording stops.
    virtual bool add(const unsigned char* rows, const std::string& view) = 0;
    // Puts what was recorded in place. False after one line on standard error.
    virtual bool finish() = 0;
    // After finish: what was written ("turn.gif", "turn-0000.png to
    // turn-0011.png") and how many bytes it holds.
    virtual std::string written() const = 0;
    virtual long long bytes() const = 0;
};

// The sink of frames of width by height for file in form; view is the state
// line of the first frame, which a video holds in its metadata. Null, after
// one line on standard error, when it cannot be made (no ffmpeg for a video,
// a file that cannot be created).
std::unique_ptr<FrameSink> openFrameSink(const std::string& file, RecordForm form, int frames,
                                         int width, int height, double framesPerSecond,
                                         const std::string& view);

// Frame i of a PNG sequence: "shots/turn.png" gives "shots/turn-0007.png", the
// number of at least four digits, as many as the last frame's.
std::string sequenceFrameName(const std::string& file, int frame, int frames);
