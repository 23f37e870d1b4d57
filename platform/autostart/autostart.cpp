/*
 * Writes and removes the desktop entry that makes a Linux session start a program at login, one
 * .desktop file per name in the user's autostart folder. set() builds the entry from the name and
 * an Exec value, which passes through command(), then quoteExecArgument() and execValue(). set()
 * and remove() both get the path from filePath(), so the same name must be given to both. Nothing
 * is cached: the environment and the disk are read on each call.
 */
#include "autostart.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace startupEntry {

QString folder()
{
    const QString configured = qEnvironmentVariable("XDG_CONFIG_HOME");
    // Relative values are invalid by the base-directory rules and are ignored.
    const QString base = (!configured.isEmpty() && QDir::isAbsolutePath(configured))
                             ? configured
                             : QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/autostart");
}

QString filePath(const QString& name)
{
    return folder() + QLatin1Char('/') + name + QStringLiteral(".desktop");
}

// A percent sign is doubled because Exec reads it as the start of a field code. An empty argument
// becomes a pair of quotes, as it would otherwise vanish.
QString quoteExecArgument(const QString& argument)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    bool needsQuotes = argument.isEmpty();
    for (const QChar c : argument) {
        if (reserved.contains(c)) {
            needsQuotes = true;
            break;
        }
    }
    QString out;
    for (const QChar c : argument) {
        if (c == QLatin1Char('%')) {
            out += QStringLiteral("%%");
            continue;
        }
        if (needsQuotes && (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
                            c == QLatin1Char('\\')))
            out += QLatin1Char('\\');
        out += c;
    }
    return needsQuotes ? QLatin1Char('"') + out + QLatin1Char('"') : out;
}

// Adds the escaping of string values on top of the quoting, so a backslash is doubled again:
// /opt/a$b is quoted as "/opt/a\$b" and written as "/opt/a\\$b".
QString execValue(const QString& program)
{
    const QString quoted = quoteExecArgument(program);
    QString out;
    for (const QChar c : quoted) {
        if (c == QLatin1Char('\\'))
            out += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\n'))
            out += QStringLiteral("\\n");
        else if (c == QLatin1Char('\t'))
            out += QStringLiteral("\\t");
        else if (c == QLatin1Char('\r'))
            out += QStringLiteral("\\r");
        else
            out += c;
    }
    return out;
}

// Shortens the path to its bare name only if a search of PATH leads to the same file, with links
// resolved. A program that does not exist keeps the path as given.
QString command(const QString& program)
{
    const QFileInfo info(program);
    const QString found = QStandardPaths::findExecutable(info.fileName());
    if (!found.isEmpty() && !info.canonicalFilePath().isEmpty() &&
        QFileInfo(found).canonicalFilePath() == info.canonicalFilePath())
        return info.fileName();
    return program;
}

bool set(const QString& name, const QString& program)
{
    if (!QDir().mkpath(folder()))
        return false;
    const QString path = filePath(name);
    // A link in place of the entry is replaced, never written through.
    if (QFileInfo(path).isSymLink())
        QFile::remove(path);
    // The text goes to a temporary file that commit() renames into place, so a failed write does
    // not leave half an entry. commit() also reports an earlier write error.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Both values are filled in by one arg() call, so a percent sign inside them is not taken for
    // a placeholder; %u stays as the field code.
    const QString text = QStringLiteral("[Desktop Entry]\n"
                                        "Type=Application\n"
                                        "Name=%1\n"
                                        "Exec=%2 %u\n"
                                        "Terminal=false\n"
                                        "X-GNOME-Autostart-enabled=true\n")
                             .arg(name, execValue(command(program)));
    file.write(text.toUtf8());
    return file.commit();
}

bool remove(const QString& name)
{
    const QString path = filePath(name);
    // exists() follows links and is false for a dangling one, hence the second test. An entry that
    // is already absent counts as success.
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return true;
    return QFile::remove(path);
}

} // namespace startupEntry
