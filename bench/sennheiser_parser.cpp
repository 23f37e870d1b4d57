// The headset service link's parser: one read of many small messages, and
// the same stream in the chunks a socket hands over.
#include "benchutil.h"
#include "headset/sennheisersocket.h"

#include <QCoreApplication>

#include <memory>

namespace {

// Only whole copies go in, so the stream never ends inside a message: the 12 bytes of <EvtOnHook/>
// fit 5461 times into 65536, which gives 65532 bytes. The message must not be empty, as the loop
// ends only because the text grows.
QByteArray repeated(const QByteArray& message, int bytes)
{
    QByteArray out;
    out.reserve(bytes + message.size());
    while (out.size() + message.size() <= bytes)
        out += message;
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    bench::prepareEnvironment();
    QCoreApplication app(argc, argv);
    bench::quietMessages();

    const QByteArray onHook("<EvtOnHook/>");
    const QByteArray full("<?xml version=\"1.0\" encoding=\"UTF-8\"?><EvtCallEnded><SFID>7</SFID><CallID>5</CallID>"
                          "<ConfID>0</ConfID><HeadsetPath>usb1</HeadsetPath></EvtCallEnded>\n");

    bench::table out(QStringLiteral("Sennheiser link parser, n bytes of messages"));
    struct Case {
        const char* name;
        QByteArray message;
        int bytes;
        int chunk; // bytes per read; 0 = all in one read
    };
    const Case cases[] = {
        {"<EvtOnHook/> repeated, one read", onHook, 64 * 1024, 0},
        {"<EvtOnHook/> repeated, one read", onHook, 1024 * 1024, 0},
        {"<EvtOnHook/> repeated, 4 KiB reads", onHook, 1024 * 1024, 4096},
        {"full EvtCallEnded documents, one read", full, 1024 * 1024, 0},
        {"full EvtCallEnded documents, 1 KiB reads", full, 1024 * 1024, 1024},
    };
    for (const Case& c : cases) {
        const QByteArray stream = repeated(c.message, c.bytes);
        // Divides without a remainder, since the stream is made of whole copies.
        const int messages = stream.size() / c.message.size();
        int emitted = 0;
        std::unique_ptr<SennheiserSocket> socket;
        const auto times = bench::timeRuns(
            [&] {
                if (c.chunk == 0) {
                    socket->parse(stream);
                } else {
                    // A read may end inside a message: 4096 bytes hold 341 messages of 12 bytes
                    // and the first 4 bytes of the next, so the parser has to keep that rest until
                    // the following call. mid() shortens the last chunk to what is left.
                    for (int at = 0; at < stream.size(); at += c.chunk)
                        socket->parse(stream.mid(at, c.chunk));
                }
            },
            [&] {
                // A new socket starts without text left over from an earlier run. Both signals
                // feed one counter, so the same set-up serves either kind of message.
                socket = std::make_unique<SennheiserSocket>();
                emitted = 0;
                QObject::connect(socket.get(), &SennheiserSocket::evtOnHook, [&emitted](EvtOnHook) { ++emitted; });
                QObject::connect(socket.get(), &SennheiserSocket::evtCallEnded,
                                 [&emitted](EvtCallEnded) { ++emitted; });
            },
            [&] {
                // A parser that drops messages could look fast, so a wrong count is printed along
                // with the times.
                if (emitted != messages)
                    std::printf("!! %s: %d of %d messages emitted\n", c.name, emitted, messages);
                socket.reset();
            });
        out.row(QString::fromLatin1(c.name), stream.size(), times, QStringLiteral("%1 messages").arg(messages));
    }
    return 0;
}
