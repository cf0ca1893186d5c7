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
