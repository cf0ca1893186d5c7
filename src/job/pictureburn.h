#pragma once

// How the picture of an "image" element is turned into what burns, shared by
// the job and the canvas (which shows the picture as it will burn).

#include <QDomElement>
#include <QImage>
#include <QString>

// Prepares the picture text `href` (a data URI; its prefix is stripped in
// place) in the element's picture mode and tone for a picture of width x
// height design units, as Base64 PNG text in *prepared. Dithers are prepared
// at one pixel per raster line of the element (lumacraft:scanAccuracy, else
// defaultSpacing, in mm), the other modes at one pixel per design unit.
// False, with *prepared untouched, for a mode the program does not burn.
bool prepareElementPicture(const QDomElement &image, QString &href, double width, double height,
                           double defaultSpacing, QString *prepared);

// The picture as prepareElementPicture makes it, for a picture shown at
// width x height design units; a null image for an unknown mode or a picture
// that cannot be prepared.
QImage pictureAsBurned(const QDomElement &image, const QImage &picture, double width, double height,
                       double defaultSpacing);

// A painted shape whose look is not one flat opaque colour: a gradient fill,
// a colour or fill that is partly transparent (its own opacity or a group's),
// or content under a mask or a filter. Such a shape is engraved as its look
// is, through the picture path, not burned solid over its whole area.
bool isTonedFill(const QDomElement &element);

// The picture mode a toned shape is engraved in: its own "lumacraft:image"
// when it names one, else halftone.
QString tonedFillMode(const QDomElement &element);

// What burns of a toned shape. `look` is the shape painted as it looks (its
// colours and opacity) over transparency, one pixel per design unit of a
// width x height area. The look over white gives the grey levels, which are
// prepared in the shape's picture mode; the result, drawn where the look was,
// gives over white exactly the prepared grey (burn dots opaque black, the
// rest the shape's own share of white, clear outside it), so it covers what
// lies below as the shape does. A null image when nothing can be prepared.
QImage toneAsBurned(const QDomElement &element, const QImage &look, double defaultSpacing);
