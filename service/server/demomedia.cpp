/*
 * Makes the demo's sounds, pictures and installer files from a few numbers, without reading any
 * media from disk. WAV and MP3 both start from the samples of melody(): demoWav puts a header
 * before them, while demoMp3 hands them to a LAME library loaded at run time and falls back to
 * silent frames when that yields nothing. The PNG is painted pixel by pixel and packed into
 * checksummed chunks, and the installer is a line of text padded with reproducible noise. MP3
 * results stay in a cache; the other kinds are built anew on each call.
 */
#include "demomedia.h"

#include <QHash>
#include <QtEndian>

#include <cmath>
#include <dlfcn.h>
#include <mutex>
#include <vector>

namespace ravuservice {

namespace {

constexpr int kRate = 44100;

// Guards the MP3 cache in demoMp3. As a function-local static it is constructed on first use,
// which the language makes thread-safe.
std::mutex& cacheMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Three notes of a major chord, each with a soft start and end.
std::vector<short> melody(int toneHz, int seconds)
{
    // The length is held to 1 to 30 seconds, so a request for 0 still gives 44100 samples and a
    // huge one cannot exhaust memory.
    const int total = kRate * qBound(1, seconds, 30);
    // A note lasts 0.4 s, which is 17640 samples. The ratios run root, third, fifth and octave and
    // then start over, so 440 Hz plays 440, 550, 660, 880.
    const int note = kRate * 2 / 5;
    const double ratios[] = {1.0, 1.25, 1.5, 2.0};
    std::vector<short> samples(size_t(total), 0);
    for (int i = 0; i < total; ++i) {
        const int index = i / note;
        const int within = i % note;
        const double frequency = toneHz * ratios[index % 4];
        // The volume rises over the first 2205 samples (50 ms) of a note and falls over the last
        // 2205. Without the ramps the jump between two frequencies would be heard as a click.
        const double envelope = std::min(1.0, std::min(within, note - within) / (0.05 * kRate));
        samples[size_t(i)] = short(9000.0 * envelope * std::sin(2.0 * M_PI * frequency * i / kRate));
    }
    return samples;
}

void appendLe32(QByteArray& out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

void appendLe16(QByteArray& out, quint16 value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

void appendBe32(QByteArray& out, quint32 value)
{
    char bytes[4];
    qToBigEndian(value, bytes);
    out.append(bytes, 4);
}

// The LAME encoder, looked up at run time.
struct lame {
    using init_t = void* (*)();
    using setInt_t = int (*)(void*, int);
    using params_t = int (*)(void*);
    using encode_t = int (*)(void*, const short*, const short*, int, unsigned char*, int);
    using flush_t = int (*)(void*, unsigned char*, int);

    // The handle is kept for the life of the process, because the function pointers below point
    // into the library.
    void* library = nullptr;
    init_t init = nullptr;
    setInt_t channels = nullptr, rate = nullptr, bitrate = nullptr, mode = nullptr, quality = nullptr, vbrTag = nullptr,
             id3 = nullptr;
    params_t initParams = nullptr, close = nullptr;
    encode_t encode = nullptr;
    flush_t flush = nullptr;

    // Returns false when the library or a required function is missing. The quality, vbrTag and
    // id3 setters are left out of the final check, so they may be null and callers must test them
    // first.
    bool load()
    {
        library = dlopen("libmp3lame.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!library)
            return false;
        init = reinterpret_cast<init_t>(dlsym(library, "lame_init"));
        channels = reinterpret_cast<setInt_t>(dlsym(library, "lame_set_num_channels"));
        rate = reinterpret_cast<setInt_t>(dlsym(library, "lame_set_in_samplerate"));
        bitrate = reinterpret_cast<setInt_t>(dlsym(library, "lame_set_brate"));
        mode = reinterpret_cast<setInt_t>(dlsym(library, "lame_set_mode"));
        quality = reinterpret_cast<setInt_t>(dlsym(library, "lame_set_quality"));
        vbrTag = reinterpret_cast<setInt_t>(dlsym(library, "lame_set_bWriteVbrTag"));
        id3 = reinterpret_cast<setInt_t>(dlsym(library, "lame_set_write_id3tag_automatic"));
        initParams = reinterpret_cast<params_t>(dlsym(library, "lame_init_params"));
        close = reinterpret_cast<params_t>(dlsym(library, "lame_close"));
        encode = reinterpret_cast<encode_t>(dlsym(library, "lame_encode_buffer"));
        flush = reinterpret_cast<flush_t>(dlsym(library, "lame_encode_flush"));
        return init && channels && rate && bitrate && mode && initParams && close && encode && flush;
    }
};

QByteArray encodeMp3(const std::vector<short>& samples)
{
    // Both statics are set up once, so a failed load is remembered and later calls return empty at
    // once instead of searching for the library again.
    static lame encoder;
    static const bool available = encoder.load();
    if (!available)
        return QByteArray();
    void* state = encoder.init();
    if (!state)
        return QByteArray();
    encoder.channels(state, 1);
    encoder.rate(state, kRate);
    encoder.bitrate(state, 64);
    encoder.mode(state, 3); // mono
    if (encoder.quality)
        encoder.quality(state, 5);
    // The VBR tag frame would have to be rewritten at the start of the stream after encoding, so
    // it is turned off along with the automatic ID3 tag; the output then holds just audio frames.
    if (encoder.vbrTag)
        encoder.vbrTag(state, 0);
    if (encoder.id3)
        encoder.id3(state, 0);
    // The settings above take effect here, so they have to come before this call and the encoding
    // after it.
    if (encoder.initParams(state) < 0) {
        encoder.close(state);
        return QByteArray();
    }
    QByteArray out;
    // LAME's worst case for one encode call is 1.25 bytes per sample plus 7200. One second of
    // sound thus reserves 55125 + 7200 = 62325 bytes.
    std::vector<unsigned char> buffer(samples.size() * 5 / 4 + 7200);
    const int written =
        encoder.encode(state, samples.data(), samples.data(), int(samples.size()), buffer.data(), int(buffer.size()));
    if (written > 0)
        out.append(reinterpret_cast<const char*>(buffer.data()), written);
    // The encoder holds back samples until a frame is full; without the flush the end of the
    // melody would be lost. The buffer can be reused because its earlier content has already been
    // copied to out.
    const int rest = encoder.flush(state, buffer.data(), int(buffer.size()));
    if (rest > 0)
        out.append(reinterpret_cast<const char*>(buffer.data()), rest);
    encoder.close(state);
    // After an encoding error the flushed remainder is thrown away too, so that the caller sees an
    // empty result and uses the silent frames.
    return written < 0 ? QByteArray() : out;
}

// MPEG-1 Layer III, 32 kbit/s, 44.1 kHz, mono frames without audio data.
QByteArray silentMp3(int seconds)
{
    // A frame carries 1152 samples, so at 32 kbit/s it takes 144 * 32000 / 44100 = 104 whole
    // bytes, header included.
    QByteArray frame(104, '\0');
    frame[0] = char(0xFF);
    frame[1] = char(0xFB);
    frame[2] = char(0x10);
    frame[3] = char(0xC0);
    QByteArray out;
    // The extra frame covers the part lost in the division: 10 seconds give 441000 / 1152 = 382,
    // plus 1, so 383 frames.
    const int frames = seconds * kRate / 1152 + 1;
    for (int i = 0; i < frames; ++i)
        out.append(frame);
    return out;
}

// The CRC-32 that PNG chunks need, worked out bytewise from a table that call_once fills, so that
// concurrent first calls cannot see it half built.
quint32 crc32(const QByteArray& data)
{
    static quint32 table[256];
    static std::once_flag once;
    std::call_once(once, [] {
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[n] = c;
        }
    });
    quint32 crc = 0xFFFFFFFFu;
    // The cast to quint8 matters where char is signed: a byte above 0x7F would otherwise be
    // sign-extended.
    for (char byte : data)
        crc = table[(crc ^ quint8(byte)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

// The length counts the data alone, while the checksum covers the type and the data. type must
// point to at least four characters.
void appendChunk(QByteArray& png, const char* type, const QByteArray& data)
{
    appendBe32(png, quint32(data.size()));
    const QByteArray typed = QByteArray(type, 4) + data;
    png.append(typed);
    appendBe32(png, crc32(typed));
}

// Writes three bytes to rgb. Hue 120 at lightness 0.45 gives c = 0.495, x = 0 and m = 0.2025,
// hence the green 52, 178, 52.
void hueToRgb(int hue, double lightness, quint8* rgb)
{
    // HSL with 55 % saturation.
    const double s = 0.55, l = lightness;
    const double c = (1 - std::fabs(2 * l - 1)) * s;
    const double h = (hue % 360) / 60.0;
    const double x = c * (1 - std::fabs(std::fmod(h, 2.0) - 1));
    double r = 0, g = 0, b = 0;
    if (h < 1) {
        r = c;
        g = x;
    } else if (h < 2) {
        r = x;
        g = c;
    } else if (h < 3) {
        g = c;
        b = x;
    } else if (h < 4) {
        g = x;
        b = c;
    } else if (h < 5) {
        r = x;
        b = c;
    } else {
        r = c;
        b = x;
    }
    const double m = l - c / 2;
    rgb[0] = quint8(std::lround(255 * (r + m)));
    rgb[1] = quint8(std::lround(255 * (g + m)));
    rgb[2] = quint8(std::lround(255 * (b + m)));
}

} // namespace

QByteArray demoWav(int toneHz, int seconds)
{
    const std::vector<short> samples = melody(toneHz, seconds);
    QByteArray out;
    const quint32 dataSize = quint32(samples.size() * 2);
    out.append("RIFF");
    // The RIFF size leaves out its own eight leading bytes. One second has 88200 bytes of samples,
    // so 88236 is written here and the file is 88244 bytes long.
    appendLe32(out, 36 + dataSize);
    out.append("WAVEfmt ");
    appendLe32(out, 16);
    appendLe16(out, 1); // PCM
    appendLe16(out, 1); // mono
    appendLe32(out, kRate);
    appendLe32(out, kRate * 2);
    appendLe16(out, 2);
    appendLe16(out, 16);
    out.append("data");
    appendLe32(out, dataSize);
    for (short sample : samples)
        appendLe16(out, quint16(sample));
    return out;
}

// The cache lock is not held while encoding, so a melody already made is returned without waiting
// for another one. Two threads that miss the same key both encode it, and the second insert
// replaces the first.
QByteArray demoMp3(int toneHz, int seconds)
{
    const QString key = QStringLiteral("%1/%2").arg(toneHz).arg(seconds);
    static QHash<QString, QByteArray> cache;
    {
        std::lock_guard<std::mutex> lock(cacheMutex());
        auto it = cache.constFind(key);
        if (it != cache.constEnd())
            return it.value();
    }
    // One encoding at a time: the library's shared tables are set up on first use.
    static std::mutex encoding;
    std::unique_lock<std::mutex> encodingLock(encoding);
    QByteArray mp3 = encodeMp3(melody(toneHz, seconds));
    encodingLock.unlock();
    if (mp3.isEmpty())
        mp3 = silentMp3(seconds);
    // The silent fallback is cached as well, so a missing library costs one attempt per key.
    std::lock_guard<std::mutex> lock(cacheMutex());
    cache.insert(key, mp3);
    return mp3;
}

QByteArray demoPng(int hue)
{
    constexpr int size = 96;
    quint8 background[3], face[3], ring[3];
    hueToRgb(hue, 0.45, background);
    hueToRgb(hue, 0.85, face);
    hueToRgb(hue, 0.3, ring);
    QByteArray raw;
    raw.reserve(size * (size * 3 + 1));
    for (int y = 0; y < size; ++y) {
        raw.append('\0'); // no filter
        for (int x = 0; x < size; ++x) {
            // Coordinates are taken from the pixel's centre relative to the picture's middle, so x
            // runs evenly from -47.5 to 47.5.
            const double cx = x - size / 2.0 + 0.5, cy = y - size / 2.0 + 0.5;
            const double head = std::hypot(cx, cy + 12);
            // Dividing by 1.6 stretches the circle into an ellipse 35.2 wide and 22 high to either
            // side of its centre; the lower part falls outside the picture.
            const double shoulders = std::hypot(cx / 1.6, cy - 34);
            const double edge = std::hypot(cx, cy);
            const quint8* colour = background;
            // The figure is tested before the ring, so the shoulders cover the ring at the bottom.
            // The ring colour also fills the corners.
            if (head < 17 || shoulders < 22)
                colour = face;
            else if (edge > 44)
                colour = ring;
            raw.append(reinterpret_cast<const char*>(colour), 3);
        }
    }
    // The length is given explicitly, so exactly the eight signature bytes are taken.
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QByteArray header;
    appendBe32(header, size);
    appendBe32(header, size);
    header.append(char(8)); // bit depth
    header.append(char(2)); // RGB
    header.append(3, '\0');
    appendChunk(png, "IHDR", header);
    appendChunk(png, "IDAT", qCompress(raw, 9).mid(4)); // the zlib stream without Qt's length prefix
    appendChunk(png, "IEND", QByteArray());
    return png;
}

QByteArray demoInstaller(const QString& version, int size)
{
    QByteArray out = "Talvora " + version.toUtf8() + " demo installer (not a real package)\n";
    // The generator is seeded with a hash of the text, so another version gives other bytes while
    // the same version repeats its own.
    quint32 state = 2166136261u;
    for (const char c : out)
        state = (state ^ quint8(c)) * 16777619u;
    out.reserve(size);
    while (out.size() < size) {
        state = state * 1664525u + 1013904223u;
        // The top byte is used because the low bits of such a generator repeat quickly, the lowest
        // eight after at most 256 steps.
        out.append(char(state >> 24));
    }
    // Needed when size is smaller than the text: the result is then just its first size bytes.
    out.truncate(size);
    return out;
}

} // namespace ravuservice
