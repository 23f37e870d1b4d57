#pragma once

#include <QObject>
#include <QString>

class QClipboard;

// Puts texts on the system clipboard for QML (the caller's number on answer).
class clipboard : public QObject {
    Q_OBJECT
public:
    explicit clipboard(QObject* parent = nullptr);

    // Sets the clipboard and, where the platform has one, the selection.
    Q_INVOKABLE void setText(const QString& text);

private:
    QClipboard* m_clipboard = nullptr;
};
