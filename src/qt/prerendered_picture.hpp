#pragma once

// The program's own SVG pictures, drawn from PNG images rendered from them at
// build time for the sizes the program shows them at (at a scale of 1 and of
// 2). Only another size, or another scale, reads the SVG itself, on the first
// request for it: a start that draws the usual sizes loads no SVG code.

#include <QByteArray>
#include <QIcon>
#include <QImage>
#include <QList>
#include <QString>

namespace tarvo {

// A PNG image read as PNG alone: reading it with the format left to be found
// out asks every image plugin whether it is theirs, which loads them all (the
// SVG one, and the SVG library with it, among them).
QImage readPng(const QString& file);
QImage readPng(const QByteArray& data);

// The image rendered from `svg` for `pixels` by pixels: "a/b.svg" gives
// "a/b-32.png" for 32 (a resource path of either kind).
QString prerenderedFile(const QString& svg, int pixels);

// The picture of the resource `svg` (":/icons/...svg"), whose images for the
// square pixel sizes `rendered` are among the resources beside it.
QIcon prerenderedPicture(const QString& svg, const QList<int>& rendered);

} // namespace tarvo
