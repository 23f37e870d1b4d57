/*
 * Loads the fake library with QLibrary and turns its exported functions into plain function
 * pointers that a test calls like methods. Opening the file the driver opens matters because both
 * then share one loaded copy, with its recorded commands and stored callbacks. The constructor
 * reports no failure, so loaded() has to be asked before a pointer is used.
 */
#pragma once

// The fake library's test hooks, resolved from the same file the driver loads.
#include <QLibrary>
#include <QStringList>

class FakeJabra {
public:
    explicit FakeJabra(const QString& path) : m_library(path)
    {
        m_library.load();
        attach = reinterpret_cast<void (*)(unsigned short)>(m_library.resolve("fakeJabra_attach"));
        remove = reinterpret_cast<void (*)(unsigned short)>(m_library.resolve("fakeJabra_remove"));
        press = reinterpret_cast<void (*)(unsigned short, int, bool)>(m_library.resolve("fakeJabra_press"));
        setAutoEcho = reinterpret_cast<void (*)(bool)>(m_library.resolve("fakeJabra_setAutoEcho"));
        setInitializeResult = reinterpret_cast<void (*)(bool)>(m_library.resolve("fakeJabra_setInitializeResult"));
        clearCommands = reinterpret_cast<void (*)()>(m_library.resolve("fakeJabra_clearCommands"));
        initializeCount = reinterpret_cast<int (*)()>(m_library.resolve("fakeJabra_initializeCount"));
        initializeConsistent = reinterpret_cast<bool (*)()>(m_library.resolve("fakeJabra_initializeConsistent"));
        m_commands = reinterpret_cast<int (*)(char*, int)>(m_library.resolve("fakeJabra_commands"));
    }

    // One symbol stands for the rest; both builds of the fake export it.
    bool loaded() const { return m_commands != nullptr; }

    QStringList commands() const
    {
        // The first call only asks for the length. One byte more makes room for the ending zero,
        // as the fake copies only into a buffer larger than the text: "Mute 3 1" with its newline
        // needs 9, so 10.
        QByteArray buffer(m_commands(nullptr, 0) + 1, '\0');
        m_commands(buffer.data(), buffer.size());
        return QString::fromLatin1(buffer.constData()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    void (*attach)(unsigned short) = nullptr;
    void (*remove)(unsigned short) = nullptr;
    void (*press)(unsigned short, int, bool) = nullptr;
    void (*setAutoEcho)(bool) = nullptr;
    void (*setInitializeResult)(bool) = nullptr;
    void (*clearCommands)() = nullptr;
    int (*initializeCount)() = nullptr;
    bool (*initializeConsistent)() = nullptr;

private:
    QLibrary m_library;
    int (*m_commands)(char*, int) = nullptr;
};
