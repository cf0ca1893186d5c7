#pragma once

#include <QByteArray>
#include <QDomDocument>
#include <QSize>
#include <QString>

#include <memory>

struct DesignReport;

// Most pixels all pictures of one design may take together, decoded and as
// shown (each picture alone may be large, but many of them must not add up
// past what memory holds), and most pixels one picture may have.
#ifndef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
inline constexpr qint64 MaxDesignPicturePixels = 128LL * 1024 * 1024;
inline constexpr qint64 MaxImagePixels = 64LL * 1024 * 1024;
#else
// A fuzzing build checks the same limits at a sixty-fourth: a small picture
// shown at the full budget is scaled and traced for seconds under the
// sanitizers.
inline constexpr qint64 MaxDesignPicturePixels = 2LL * 1024 * 1024;
inline constexpr qint64 MaxImagePixels = 1LL * 1024 * 1024;
#endif
// Largest picture file a design may link to.
inline constexpr qint64 MaxLinkedPictureBytes = 128LL * 1024 * 1024;

// Where the bytes of an <image> come from and what became of reading them.
struct PictureSource
{
    enum class Kind {
        None,       // no reference at all
        Embedded,   // a data: address
        LinkedFile, // a file beside the design (or an absolute path), read
        Missing,    // a linked file that does not exist or cannot be read
        TooLarge,   // a linked file larger than MaxLinkedPictureBytes
        NotLocal,   // any other scheme (http, https, ftp, ...): never fetched
    };
    Kind kind = Kind::None;
    QByteArray bytes;  // the encoded picture, when read
    QString location;  // the file path or address as resolved, for messages
};

// Reads the picture an <image> reference names. A file path (plain or a
// file: address) is resolved against `designFolder`, the folder of the
// design file, never the working directory; with no folder (an unsaved
// design) only absolute paths are found. Nothing is fetched from a network.
PictureSource readPictureReference(const QString &href, const QString &designFolder);

// The report line for a picture that cannot be shown or burned; empty for
// the kinds that are read.
QString pictureProblem(const PictureSource &source);

// The pixels a picture of `decodedSize` takes in the design: decoded, and
// once more when shown scaled to a width and height other than zero (as the
// canvas shows it). -1 when either is larger than MaxImagePixels alone.
qint64 picturePixels(const QSize &decodedSize, double width, double height);

// Brings every <image> of a design to what is shown and burned: a linked
// file is read (see readPictureReference) and embedded; a picture that
// cannot be read, is larger than MaxImagePixels, or would take the design's
// pictures past MaxDesignPicturePixels (counted in document order, as the
// canvas counts them) is removed and counted in `report`. Returns how many
// were removed.
int settlePictures(QDomDocument &document, const QString &designFolder, DesignReport *report);

// The pixels the pictures of one design hold. Each picture claims what it
// decodes and shows and gives it back when it goes; shared, so a picture
// may outlive the document that counted it.
class PictureBudget
{
public:
    // Whether `pixels` more fit within MaxDesignPicturePixels; if so they
    // are counted.
    bool claim(qint64 pixels);
    void release(qint64 pixels);
    qint64 used() const { return m_used; }

private:
    qint64 m_used = 0;
};
