/*
 * Turns drawn frames into files through one of two sinks: one writes every frame as its own PNG,
 * the other pipes raw RGB rows into a single ffmpeg process. readRecordForm picks the form from
 * the file's name, and openFrameSink returns a sink for it, with ffmpeg already started when one
 * is needed. The caller then gives add the frames in order and calls finish once; only after that
 * do written and bytes describe the result. A video is written through a FileReplacement, which is
 * committed only when ffmpeg has ended well.
 */
#include "record/FrameSinks.h"

#include "platform/FileReplacement.h"
#include "png/PNGWriter.h"
#include "record/FFmpeg.h"
#include "record/PictureView.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <sys/stat.h>

namespace {

// Bytes in a pixel. The rgb24 in ffmpegArguments and the frame size computed in Video's
// constructor count on the same three.
const int channels = 3;
const int leastDigits = 4;
// The encoders' threads, fixed so that the same frames give the same file on
// every machine with the same ffmpeg.
const char* const encoderThreads = "4";
// What a child given the output as its descriptor 3 opens.
const char* const childOutput = "/proc/self/fd/3";

struct FormName {
    const char* extension;
    RecordForm form;
};
// readRecordForm and recordForms both walk this table, so its order is the order in messages. A
// new form other than a PNG sequence also needs a row in encodings.
const FormName formNames[] = {
    {"png", RecordForm::pngSequence},
    {"mp4", RecordForm::mp4},
    {"webm", RecordForm::webm},
    {"gif", RecordForm::gif},
};

// A file that cannot be examined counts as 0 bytes: the size is only reported, so it does not fail
// a recording.
long long fileBytes(const std::string& file) {
    struct stat info;
    return stat(file.c_str(), &info) == 0 ? (long long)info.st_size : 0;
}

// Each picture is complete once add returns, which leaves finish nothing to do. Frames written
// before a failure stay on disk.
class PNGSequence : public FrameSink {
  public:
    PNGSequence(const std::string& file, int frames, int width, int height)
        : file_(file), frames_(frames), width_(width), height_(height) {}

    bool add(const unsigned char* rows, const std::string& view) override {
        std::string name = sequenceFrameName(file_, next_, frames_);
        if (!writePNG(name, width_, height_, channels, rows, viewTexts(view)))
            return false;
        // Only a written frame gets this far, so next_ is both the number of files written and the
        // index of the next one.
        bytes_ += fileBytes(name);
        next_++;
        return true;
    }
    bool finish() override { return true; }
    std::string written() const override {
        std::string first = sequenceFrameName(file_, 0, frames_);
        // After 12 frames next_ is 12, and the last name is that of index 11.
        return next_ <= 1 ? first : first + " to " + sequenceFrameName(file_, next_ - 1, frames_);
    }
    long long bytes() const override { return bytes_; }

  private:
    std::string file_;
    int frames_, width_, height_;
    int next_ = 0;
    long long bytes_ = 0;
};

// What ffmpeg is told for each form, after the raw frames' input.
struct Encoding {
    RecordForm form;
    const char* name; // for messages: "an MP4"
    const char* muxer;
    std::vector<std::string> arguments;
};

// H.264 and VP9 in 4:2:0, which players take; H.264 needs even sides, so an
// odd one gets a black line. A GIF's palette is made from all its frames
// (what changes from frame to frame counts most), and each frame then only
// redraws the rectangle that changed.
const Encoding encodings[] = {
    {RecordForm::mp4,
     "an MP4",
     "mp4",
     {"-vf", "pad=ceil(iw/2)*2:ceil(ih/2)*2", "-c:v", "libx264", "-preset", "medium", "-crf", "18",
      "-pix_fmt", "yuv420p", "-threads", encoderThreads, "-movflags", "+faststart"}},
    {RecordForm::webm,
     "a WebM",
     "webm",
     {"-c:v", "libvpx-vp9", "-crf", "32", "-b:v", "0", "-pix_fmt", "yuv420p", "-deadline", "good",
      "-cpu-used", "4", "-row-mt", "1", "-threads", encoderThreads}},
    {RecordForm::gif,
     "a GIF",
     "gif",
     {"-vf",
      "split[frames][again];[frames]palettegen=stats_mode=diff[palette];"
      "[again][palette]paletteuse=dither=bayer:bayer_scale=5:diff_mode=rectangle",
      "-loop", "0"}},
};

// The PNG sequence has no row and would fall through to the first, MP4; openFrameSink deals with
// that form before it asks.
const Encoding& encodingOf(RecordForm form) {
    for (const Encoding& encoding : encodings)
        if (encoding.form == form)
            return encoding;
    return encodings[0];
}

// ffmpeg applies options to the next file named after them. Those before -i describe the input,
// which as raw pixels has no header to give its size, pixel layout or rate; those after it belong
// to the output.
std::vector<std::string> ffmpegArguments(const Encoding& encoding, int width, int height,
                                         double framesPerSecond, const std::string& view) {
    char size[32], rate[32];
    std::snprintf(size, sizeof size, "%dx%d", width, height);
    // 17 significant digits carry a double over without loss.
    std::snprintf(rate, sizeof rate, "%.17g", framesPerSecond);
    std::vector<std::string> arguments = {"-hide_banner", "-loglevel", "error", "-nostats",    "-f",
                                          "rawvideo",     "-pix_fmt",  "rgb24", "-video_size", size,
                                          "-framerate",   rate,        "-i",    "pipe:0"};
    arguments.insert(arguments.end(), encoding.arguments.begin(), encoding.arguments.end());
    // No version or random identifier in the file: the same frames give the same bytes.
    std::vector<std::string> output = {"-metadata", "comment=" + view, "-fflags", "+bitexact",
                                       "-f",        encoding.muxer,    "-y",      childOutput};
    // The muxer is named because childOutput has no extension to choose one by, and -y is needed
    // because that path already exists when ffmpeg opens it.
    arguments.insert(arguments.end(), output.begin(), output.end());
    return arguments;
}

// One ffmpeg process makes the whole file: start launches it, each add feeds it a frame, and
// finish waits for it before the output is put in place.
class Video : public FrameSink {
  public:
    Video(const std::string& file, const Encoding& encoding, int width, int height)
        : file_(file), encoding_(encoding), out_(file), frameBytes_((size_t)width * height * 3) {}

    bool start(const std::string& program, int width, int height, double framesPerSecond,
               const std::string& view) {
        if (!out_.file())
            return false;
        if (run_.start(program, ffmpegArguments(encoding_, width, height, framesPerSecond, view),
                       out_.descriptor()))
            return true;
        std::fprintf(stderr, "rainwright: %s\n", run_.failure().c_str());
        return false;
    }

    // The view is not used here: the file's metadata got the first frame's in start.
    bool add(const unsigned char* rows, const std::string&) override {
        if (run_.feed(rows, frameBytes_))
            return true;
        // It stopped reading: what it said is why.
        run_.finish();
        reportFailure();
        return false;
    }

    bool finish() override {
        // The order matters: ffmpeg completes the file only after its input ends, so the commit
        // must wait for it, and the size is taken by name once the new file is in place.
        if (!run_.finish()) {
            reportFailure();
            return false;
        }
        if (!out_.commit())
            return false;
        bytes_ = fileBytes(file_);
        return true;
    }
    std::string written() const override { return file_; }
    long long bytes() const override { return bytes_; }

  private:
    // Its line names the file as the user does, not as it opened it.
    void reportFailure() const {
        std::string line = run_.failure();
        // An error that starts "/proc/self/fd/3: " then reads "turn.mp4: " for a recording to
        // turn.mp4.
        size_t at = line.find(childOutput);
        if (at != std::string::npos)
            line.replace(at, std::strlen(childOutput), file_);
        std::fprintf(stderr, "rainwright: ffmpeg could not make %s of %s: %s\n", encoding_.name,
                     file_.c_str(), line.c_str());
    }

    std::string file_;
    // Refers to a row of encodings, which lasts as long as the program.
    const Encoding& encoding_;
    FileReplacement out_;
    // Declared after out_ and so destroyed before it: an abandoned recording waits for ffmpeg to
    // end before its output is let go.
    FFmpegRun run_;
    // Bytes of one frame, multiplied as size_t so that large sides do not overflow an int; 1920 by
    // 1080 gives 6220800.
    size_t frameBytes_;
    long long bytes_ = 0;
};

} // namespace

std::string recordForms() {
    std::string text;
    for (size_t i = 0; i < std::size(formNames); i++) {
        // Four rows give ".png (a PNG sequence), .mp4, .webm or .gif".
        text += i == 0 ? "" : i + 1 == std::size(formNames) ? " or " : ", ";
        text += std::string(".") + formNames[i].extension;
        if (formNames[i].form == RecordForm::pngSequence)
            text += " (a PNG sequence)";
    }
    return text;
}

// form is set only on a match and keeps its value otherwise. "turn.MP4" is reduced to "mp4" and
// matches; a name with no extension leaves an empty string, which matches nothing.
std::string readRecordForm(const std::string& file, RecordForm& form) {
    std::string extension = std::filesystem::path(file).extension().string();
    if (!extension.empty())
        extension.erase(0, 1); // the dot
    // tolower is undefined for negative values, which a plain char may hold, hence the unsigned
    // parameter.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return (char)std::tolower(c); });
    for (const FormName& known : formNames)
        if (extension == known.extension) {
            form = known.form;
            return "";
        }
    return "'" + file + "' does not end in " + recordForms();
}

std::string sequenceFrameName(const std::string& file, int frame, int frames) {
    // The width comes from the last index, so that names sort in frame order: 12 frames end at 11
    // and get the least four digits, 20000 end at 19999 and get five.
    int digits = (int)std::to_string(frames > 0 ? frames - 1 : 0).size();
    if (digits < leastDigits)
        digits = leastDigits;
    char number[32];
    std::snprintf(number, sizeof number, "-%0*d", digits, frame);
    // The name must hold a dot, as each one readRecordForm accepts does; without one the second
    // substr would throw.
    size_t dot = file.rfind('.');
    return file.substr(0, dot) + number + file.substr(dot);
}

std::unique_ptr<FrameSink> openFrameSink(const std::string& file, RecordForm form, int frames,
                                         int width, int height, double framesPerSecond,
                                         const std::string& view) {
    // Nothing is opened yet for a sequence, so a folder that cannot be written shows at the first
    // add.
    if (form == RecordForm::pngSequence)
        return std::make_unique<PNGSequence>(file, frames, width, height);
    const Encoding& encoding = encodingOf(form);
    std::string program = findOnPath("ffmpeg");
    if (program.empty()) {
        std::fprintf(stderr,
                     "rainwright: %s is made by ffmpeg, which is not installed: install it "
                     "(Debian's package ffmpeg), or record a PNG sequence (FILE.png)\n",
                     encoding.name);
        return nullptr;
    }
    auto video = std::make_unique<Video>(file, encoding, width, height);
    if (!video->start(program, width, height, framesPerSecond, view))
        return nullptr;
    return video;
}
