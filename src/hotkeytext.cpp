/*
 * Converts hotkey texts to and from their percent-encoded stored form.
 */
#include "hotkeytext.h"

#include "functions.h"

#include <QTextCodec>

QString hotkeyTextToStored(const QString& text)
{
    return QString::fromLatin1(percentEncode(text));
}

QString hotkeyTextFromStored(const QVariant& stored, const QString& defaultText)
{
    if (!stored.isValid())
        return defaultText;
    const QByteArray bytes = percentDecode(stored.toString());
    QTextCodec::ConverterState state;
    const QString text = QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(), bytes.size(), &state);
    // A sequence cut off at the end counts only as remaining, not invalid: a lone Latin-1 byte DC
    // needs the second test to become "Ü".
    if (state.invalidChars > 0 || state.remainingChars > 0)
        return QString::fromLatin1(bytes);
    return text;
}
