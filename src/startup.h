#pragma once

#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <future>

// Pieces of start-up that need no running program, kept apart so that they
// can be checked on their own.
namespace startup {

extern const char* const kApplicationName; // "Talvora"
extern const char* const kVersion;         // "1.3.1"
extern const char* const kBuildNumber;     // "4568"
extern const char* const kBranch;          // "stable"
extern const char* const kBrandFolder;     // "marovel"
extern const char* const kOrganisationDomain;

QString applicationVersionText(const QString& version, const QString& build);

// The number to call: the "call" option, else the one argument of a command
// line with exactly one (with a "tel:" or "callto:" prefix cut and the rest
// percent-decoded). An option given as that one argument ("--opengl=soft")
// is not a number.
QString numberFromCommandLine(const QString& callOption, const QStringList& arguments,
                              const QStringList& positionalArguments);

enum class OpenGl { None, Desktop, Es, Software, Invalid };
struct OpenGlChoice {
    OpenGl kind = OpenGl::None;
    bool store = false;  // whether "main/opengl" is written
    QString storedValue; // what is written
    QString logLine;
};
OpenGlChoice openGlChoice(const QString& choice);
QString openGlWarningText(const QString& choice, const QString& helpText);

// The "opengl" value of a raw command line, read before the application
// object exists (the attribute has no effect once it does); empty when the
// option is absent or the command line does not parse.
QString openGlOptionFromArguments(const QStringList& arguments);
// The value stored under "main/opengl" in the settings file at the path,
// read without keeping the file open.
QString storedOpenGlChoice(const QString& settingsFile);
// Sets the application attribute for the choice; must run before the
// application object is built.
void applyOpenGlAttribute(const OpenGlChoice& choice);
// Graphics surface and allocator defaults; must run before the application
// object and any thread exist.
void applyProcessDefaults();

// Starts loading the graphics driver on a thread of its own, so that the
// first window does not load it on the GUI thread; wait for the result
// before the first window is made. Nothing is started where the scene graph
// does not draw with OpenGL on X11.
std::future<void> preloadGraphicsDriver();

// Adds the interface's text faces from the resources to the font database;
// the family of each, by its resource path.
QVariantMap registerResourceFonts();

double defaultScale(const QSize& screen, bool portrait);

// Registers the QML types of "yod.components" and "yod.types".
void registerQmlTypes();

// Sets up the logger: console and daily rolling yod.log in the data directory.
void setupLogging(const QString& dataPath);

} // namespace startup

int qMain(int argc, char** argv);
