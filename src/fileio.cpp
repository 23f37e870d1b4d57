#include "fileio.h"

FileIO::FileIO(QObject* parent) : QObject(parent) {}
