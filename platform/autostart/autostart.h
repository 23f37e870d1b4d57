#pragma once

#include <QString>

// The program's entry among the programs the desktop session starts at
// sign-in: an XDG autostart file "<name>.desktop" in
// $XDG_CONFIG_HOME/autostart (~/.config/autostart when the variable is unset
// or not absolute).
namespace startupEntry {

// The folder the session reads autostart entries from.
QString folder();
// The entry file of that name.
QString filePath(const QString& name);

// Writes the entry, atomically, so that the session starts program with no
// arguments. Its Exec line is the one of the program's installed desktop
// entry ("ravu %u"; the session passes no link). False when it could not be
// written.
bool set(const QString& name, const QString& program);
// The command that starts program: its bare name when the search path finds
// this very program under it (an installed program), else its path.
QString command(const QString& program);
// Removes the entry; true when none is left.
bool remove(const QString& name);

// One argument of an Exec line, quoted by the Desktop Entry rules: put in
// double quotes when it holds a reserved character, with '"', '`', '$' and
// '\' escaped inside; '%' doubled.
QString quoteExecArgument(const QString& argument);
// The same argument as it is written in the file: the value's own escapes
// (backslash, line feed, tab, carriage return) applied on top.
QString execValue(const QString& program);

} // namespace startupEntry
