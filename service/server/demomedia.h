#pragma once

#include <QByteArray>
#include <QString>

namespace ravuservice {

// Media of the demo company, made in code when first asked for and kept.
// Every function may be called from any thread.

// A short melody around toneHz: 16-bit mono PCM in a RIFF/WAVE file.
QByteArray demoWav(int toneHz, int seconds);
// The same melody as MPEG-1 Layer III (44.1 kHz mono), encoded with the
// system's LAME library; silent MPEG frames when that library is missing.
QByteArray demoMp3(int toneHz, int seconds);
// A 96 x 96 picture in the colour of hue (0-359): a head and shoulders on a
// round background, as PNG.
QByteArray demoPng(int hue);
// An installer file of that size for that version: the same bytes on every run.
QByteArray demoInstaller(const QString& version, int size);

} // namespace ravuservice
