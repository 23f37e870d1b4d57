#include "yodwindow.h"

YODWindow::YODWindow(QWindow* parent) : QQuickWindow(parent) {}
