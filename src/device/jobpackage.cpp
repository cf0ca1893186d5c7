/*
 * Cuts a job into parts of whole lines, each compressed into one zlib stream, and builds the text
 * of the package dialogue. A takePart overload draws lines either from a record list or from a
 * JobQueue and hands the text to compress. The sizes left in the Part are what announcement
 * reports before the payload is sent.
 */
#include "device/devicelog.h"
#include "device/jobpackage.h"

#include <QtDebug>
#include <zlib.h>

namespace JobPackage {

QByteArray recordLine(const GCodeBuffer &record)
{
    return gcodeBuffer2Str(record).toLatin1();
}

int compress(const QByteArray &text, QByteArray *out)
{
    // compressBound gives the worst-case size; compress2 then writes the actual length back into
    // `bound`. With 10 bytes already in `out`, a bound of 1000 and 300 compressed bytes, `out`
    // grows to 1010 and shrinks to 310, returning 300.
    uLongf bound = compressBound(static_cast<uLong>(text.size()));
    const int oldSize = out->size();
    out->resize(oldSize + static_cast<int>(bound));
    const int status = compress2(reinterpret_cast<Bytef *>(out->data() + oldSize), &bound,
                                 reinterpret_cast<const Bytef *>(text.constData()),
                                 static_cast<uLong>(text.size()), Z_DEFAULT_COMPRESSION);
    if (status != Z_OK) {
        // Restoring the old size leaves `out` exactly as it was before the call.
        out->resize(oldSize);
        qCWarning(lcDevice) << "compress error" << status;
        return -1;
    }
    out->resize(oldSize + static_cast<int>(bound));
    return static_cast<int>(bound);
}

bool takePart(QList<GCodeBuffer> *jobList, Part *part)
{
    // The Part is reset first, so a false return leaves it empty; records already taken stay
    // removed even when compression fails.
    part->payload.clear();
    part->uncompressedSize = 0;
    part->records = 0;
    if (jobList->isEmpty())
        return false;

    QByteArray text;
    text.reserve(PackageMinimumText + 128);
    while (!jobList->isEmpty()) {
        text += recordLine(jobList->takeFirst());
        ++part->records;
        // The check comes after appending, so a part passes the minimum by less than one line;
        // with 100-byte lines it holds 1536 records, and the last part may be shorter.
        if (text.size() >= PackageMinimumText)
            break;
    }
    part->uncompressedSize = text.size();
    return compress(text, &part->payload) >= 0;
}

bool takePart(JobQueue *queue, Part *part)
{
    part->payload.clear();
    part->uncompressedSize = 0;
    part->records = 0;
    if (queue->isEmpty())
        return false;

    QByteArray text;
    text.reserve(PackageMinimumText + 256);
    while (!queue->isEmpty()) {
        text += queue->front();
        queue->pop();
        ++part->records;
        if (text.size() >= PackageMinimumText)
            break;
    }
    part->uncompressedSize = text.size();
    return compress(text, &part->payload) >= 0;
}

QByteArray announcement(int partNumber, int compressedSize, int uncompressedSize)
{
    // Part 1 with 300 compressed and 153650 text bytes gives
    // "$@file@name=part1.gzip@size=300@uncompress_size=153650\n".
    return "$@file@name=part" + QByteArray::number(partNumber) + ".gzip@size="
        + QByteArray::number(compressedSize) + "@uncompress_size=" + QByteArray::number(uncompressedSize)
        + '\n';
}

} // namespace JobPackage
