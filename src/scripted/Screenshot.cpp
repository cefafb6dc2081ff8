/*
 * Draws a frame, reads its pixels back and encodes them as a PNG; when the read-back fails, the &&
 * skips the writing.
 */
#include "scripted/Screenshot.h"

#include "platform/FrameReadback.h"
#include "png/PNGWriter.h"

#include <vector>

static const int channels = 3;

bool writeScreenshot(const std::string& fileName, int width, int height, void (*drawFrame)(),
                     const std::vector<PNGText>& texts) {
    drawFrame();
    std::vector<unsigned char> topDown;
    return readFrame(width, height, topDown) &&
           writePNG(fileName, width, height, channels, topDown.data(), texts);
}
