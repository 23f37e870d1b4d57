#include "clipboard.h"

clipboard::clipboard(QObject* parent) : QObject(parent) {}
