/*
 * Draws a recording's progress as one terminal line that is overwritten in place. frameDone counts
 * a frame and, when a redraw is due, prints what progressBar builds; drawnLength_ remembers how
 * many characters are on screen, so that a shorter bar or end can blank them.
 */
#include "record/Progress.h"

#include <cmath>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

const int defaultColumns = 80;
const double redrawSeconds = 0.1;

std::string minutesText(double seconds) {
    // Rounded before it is split, so 59.6 seconds reads 1:00 and not 0:60.
    long whole = std::lround(seconds);
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
    return text;
}

int terminalColumns(FILE* terminal) {
    winsize size = {};
    // A terminal may answer with 0 columns when its size is unknown.
    if (ioctl(fileno(terminal), TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        return size.ws_col;
    return defaultColumns;
}

} // namespace

std::string progressBar(long done, long total, double seconds, int columns) {
    double rate = seconds > 0.0 ? done / seconds : 0.0;
    char counts[128];
    std::snprintf(counts, sizeof counts, "  %ld/%ld frames  %.1f fps  %s left", done, total, rate,
                  rate > 0.0 ? minutesText((total - done) / rate).c_str() : "-:--");
    // The bar takes what the counts leave, a line never quite full so that
    // the terminal does not wrap it.
    int width = columns - 1 - (int)std::string(counts).size() - 2;
    // With no room for a bar, the counts stand alone without their two leading spaces, cut to fit.
    if (width < 1)
        return std::string(counts + 2).substr(0, columns > 1 ? columns - 1 : 0);
    // Multiplied before dividing, as these are integers: 120 of 300 frames in a width of 30 fills
    // 12.
    int filled = total > 0 ? (int)(width * done / total) : 0;
    return "[" + std::string(filled, '#') + std::string(width - filled, '-') + "]" + counts;
}

std::string sizeText(long long bytes) {
    static const char* const units[] = {"kB", "MB", "GB", "TB"};
    if (bytes < 1000)
        return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
    double value = bytes / 1000.0;
    int unit = 0;
    // From 999.95 on, one decimal would print as 1000.0, so 999960 bytes become 1.0 MB.
    while (value >= 999.95 && unit < 3) {
        value /= 1000.0;
        unit++;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.1f %s", value, units[unit]);
    return text;
}

Progress::Progress(long total, FILE* terminal)
    : total_(total), terminal_(terminal), start_(Clock::now()), drawn_(start_) {}

void Progress::frameDone() {
    done_++;
    if (!terminal_)
        return;
    Clock::time_point now = Clock::now();
    // The last frame is drawn whatever the time, so the bar reaches its full count.
    if (done_ < total_ && now - drawn_ < std::chrono::duration<double>(redrawSeconds))
        return;
    drawn_ = now;
    double seconds = std::chrono::duration<double>(now - start_).count();
    std::string bar = progressBar(done_, total_, seconds, terminalColumns(terminal_));
    // Spaces cover what a longer previous bar left behind.
    std::string padding(drawnLength_ > bar.size() ? drawnLength_ - bar.size() : 0, ' ');
    std::fprintf(terminal_, "\r%s%s", bar.c_str(), padding.c_str());
    std::fflush(terminal_);
    drawnLength_ = bar.size();
}

void Progress::end() {
    if (!terminal_ || drawnLength_ == 0)
        return;
    std::fprintf(terminal_, "\r%s\r", std::string(drawnLength_, ' ').c_str());
    std::fflush(terminal_);
    drawnLength_ = 0;
}

FILE* progressTerminal() {
    return isatty(fileno(stderr)) ? stderr : nullptr;
}
