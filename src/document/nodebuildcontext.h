#pragma once

#include "nativeattributes.h"
#include "picturelink.h"

#include <QString>

#include <memory>

// What building the nodes of a design needs from the program around it: the
// defaults for print parameters an element lacks, the pixel budget of the
// design's pictures, the folder its linked pictures are found in, and where to
// count what cannot be honoured. A model without one uses zero defaults, a
// budget of its own for each picture, no folder, and counts nothing.
class NodeBuildContext
{
public:
    virtual ~NodeBuildContext() = default;

    virtual DefaultParameters defaultParameters() const = 0;
    virtual std::shared_ptr<PictureBudget> pictureBudget() const = 0;
    virtual QString designFolder() const = 0;
    virtual void noteNotHonoured(const QString &kind) = 0;
};
