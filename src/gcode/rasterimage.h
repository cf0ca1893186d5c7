#pragma once

#include <QImage>
#include <QString>

// Tone and power choices of one picture. The neutral values change nothing.
struct PictureTone
{
    double brightness = 0; // -100..100: added as that share of full white
    double contrast = 0;   // -100..100: 0 keeps, -100 flattens to mid grey, 100 doubles the slope
    double gamma = 1;      // 0.1..10: mid-tones lighten above 1
    bool negative = false; // dark becomes light, after the adjustments above
    // Grey engraving only: the darkest grey burns at maxPower, the lightest
    // non-white grey just above minPower (percent of the item's power); white
    // stays unburned so that the background never burns.
    double minPower = 0;
    double maxPower = 100;

    bool adjustsTone() const;
    bool mapsPower() const;
};

// Re-encodes an embedded picture for engraving. Each function takes the picture
// as data URI text ("data:image/png;base64,..."; everything before the first
// comma is removed from the caller's string in place), scales it to
// trunc(width) x trunc(height) pixels ignoring the aspect ratio, reduces it to
// grey (transparent areas become white) and returns the prepared picture as
// Base64 PNG text without a data URI prefix.
//
// A picture that cannot be decoded, a size below one pixel, a non-finite size
// or a size beyond the raster limit gives an empty text.

// Grey levels kept as they are.
QString grayBase64(QString &dataUri, double width, double height);

// Black and white: grey above 128 becomes white, the rest black.
QString bwBase64(QString &dataUri, double width, double height);

// Halftone of 3 x 3 dot cells, one cell per 3 x 3 block of the scaled picture.
QString halftoneBase64(QString &dataUri, double width, double height);

// How a picture is turned into what burns.
enum class PictureMode {
    Grey,
    BlackWhite,
    Halftone,
    FloydSteinberg,
    JarvisJudiceNinke,
    Stucki,
    Atkinson,
    Sierra,
    Bayer,
};

// Any picture mode, with the tone applied to the grey picture first and, for
// grey engraving, the power range. Grey, black and white and halftone with a
// neutral tone give exactly what their own functions above give.
QString preparePictureBase64(QString &dataUri, double width, double height, PictureMode mode,
                             const PictureTone &tone);

// The same preparation on a picture already decoded, as a grey image (255
// white); a null image when preparePictureBase64 would give an empty text.
QImage preparePicture(const QImage &picture, double width, double height, PictureMode mode,
                      const PictureTone &tone);
