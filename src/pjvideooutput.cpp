#include "pjvideooutput.h"

PJVideoOutput::PJVideoOutput(QQuickItem* parent) : QQuickItem(parent) {}
