#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace trv::fuzz {

// The input of a target that needs the program's switches or more than one file: four bytes of settings, then
// the files, one after another, each ended by a line "--8<--" (the last needs none):
//   byte 0, 1  customer switches turned over from those the installation loaded (see Installation::begin)
//   byte 2     state of the receipt and the checks (document kind, validity check, AutoDupl)
//   byte 3     the target's own choices
// An input shorter than the settings has them all 0: the installation as it loaded.
struct FuzzInput {
    std::array<uint8_t, 4> settings{};
    std::vector<QByteArrayView> parts;

    static constexpr QByteArrayView kCut{"\n--8<--\n"};

    static FuzzInput parse(const uint8_t* data, size_t size) {
        FuzzInput in;
        const size_t head = size < in.settings.size() ? size : in.settings.size();
        for (size_t i = 0; i < head; ++i)
            in.settings[i] = data[i];
        const QByteArrayView rest(reinterpret_cast<const char*>(data) + head, qsizetype(size - head));
        qsizetype from = 0;
        for (;;) {
            const qsizetype cut = rest.indexOf(kCut, from);
            if (cut < 0) {
                in.parts.push_back(rest.sliced(from));
                break;
            }
            // The line end before the mark belongs to the file.
            in.parts.push_back(rest.sliced(from, cut + 1 - from));
            from = cut + kCut.size();
        }
        return in;
    }

    QByteArrayView part(size_t i) const { return i < parts.size() ? parts[i] : QByteArrayView(); }
    bool bit(size_t byte, int bit) const { return (settings[byte] >> bit) & 1; }
};

// A file of the input that carries its own name on its first line (without the line end): the name as the bytes
// of a file name, with "/" and NUL made "_", at most 100 bytes, "." and ".." and the empty name made "_".
struct NamedFile {
    QByteArray name;
    QByteArrayView content;

    static NamedFile of(QByteArrayView part) {
        NamedFile f;
        const qsizetype eol = part.indexOf('\n');
        QByteArrayView first = eol < 0 ? part : part.first(eol);
        f.content = eol < 0 ? QByteArrayView() : part.sliced(eol + 1);
        if (first.endsWith('\r'))
            first.chop(1);
        f.name = first.first(first.size() < 100 ? first.size() : 100).toByteArray();
        f.name.replace('/', '_').replace('\0', '_');
        if (f.name.isEmpty() || f.name == "." || f.name == "..")
            f.name = "_";
        return f;
    }
};

} // namespace trv::fuzz
