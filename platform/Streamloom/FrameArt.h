#pragma once

#include <QImage>
#include <QRect>
#include <QString>

#include <cstdint>

namespace Streamloom {

// The simulated camera picture. Every frame shows a test pattern, a marker whose place follows
// the record time (so motion and its direction show), the camera name, the record time as text,
// and along the bottom a strip of black and white blocks coding record second and frame, which
// tests and clip readers decode from the picture alone (also when it was scaled).
class CFrameArt {
public:
    static constexpr int kWidth = 704;
    static constexpr int kHeight = 576;
    static constexpr int kFramesPerSecond = 25;

    struct Stamp {
        int64_t i64Second = 0; // record time, seconds since 1970
        int iFrame = 0;        // 0 .. 24 within that second
    };

    // Where the camera name and time stand: on the dark band below the bars (a recording), or
    // on a dark band near the top (a live picture under a window's own buttons, which sit along
    // its bottom), below a strip of the bars that leaves the window's labels along its top on a
    // light picture.
    enum class Caption { BelowBars, AtTop };
    // The frame's band that holds the caption, in frame pixels.
    static QRect CaptionBand(Caption caption);

    // Draws the frame of record time recordMs (milliseconds since 1970) into image, which is
    // made kWidth x kHeight RGB32 when it is not already.
    static void Draw(QImage& image, const QString& cameraName, int64_t recordMs, Caption caption = Caption::BelowBars);
    static QImage Make(const QString& cameraName, int64_t recordMs, Caption caption = Caption::BelowBars);
    // Reads the block strip back; false when the strip is not there or its check fails.
    static bool Decode(const QImage& image, Stamp& stamp);
    static Stamp StampOf(int64_t recordMs);
    // Horizontal centre of the moving marker for a record time, in frame pixels.
    static int MarkerX(int64_t recordMs);
};

} // namespace Streamloom
