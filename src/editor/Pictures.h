#pragma once

// The pictures of the message dialog, the welcome window and the About window,
// drawn by code so they scale cleanly and need no image files.

#include <QPixmap>
#include <QRectF>

class QPainter;

namespace px3 {

// The 40 x 40 warning (0), error (1) or information (2) picture; a null pixmap
// for any other kind.
QPixmap messageIcon(int kind, qreal devicePixelRatio = 1.0);

// A front view of the relay: housing, terminal rows, LCD and keys, fitted into rect.
void paintProductPicture(QPainter &painter, const QRectF &rect);

} // namespace px3
