/*
 * Extends QApplication; argc and argv must outlive the application object.
 */
#pragma once

#include <QApplication>

class talvoraApp : public QApplication {
    Q_OBJECT
public:
    talvoraApp(int& argc, char** argv);
};
