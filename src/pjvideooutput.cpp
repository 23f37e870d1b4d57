#include "pjvideooutput.h"

#include <QPainter>

PJVideoOutput::PJVideoOutput(QQuickItem* parent) : QQuickPaintedItem(parent) {}

void PJVideoOutput::paint(QPainter* painter)
{
    // the square keeps its size whatever the item's
    painter->fillRect(QRect(0, 0, 400, 400), QBrush(QColor(QStringLiteral("#FF0000"))));
}
