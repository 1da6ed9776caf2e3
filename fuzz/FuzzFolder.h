#pragma once

#include "platform/TextFiles.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDir>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace trv::fuzz {

// The folder the working files go into: a memory file system where there is one, since every input is written
// to files and read back (on a disk the targets spend most of their time waiting for it). TRV_FUZZ_TMP names
// another.
inline QString workRoot() {
    if (const QByteArray chosen = qgetenv("TRV_FUZZ_TMP"); !chosen.isEmpty())
        return QString::fromLocal8Bit(chosen);
    if (QDir(QStringLiteral("/dev/shm")).exists())
        return QStringLiteral("/dev/shm");
    return QDir::tempPath();
}

// One temporary program folder for the whole run: the readers under test read files, so each input is written
// to a file of the name they expect.
inline const std::filesystem::path& folder() {
    static QTemporaryDir dir(workRoot() + QStringLiteral("/trv-fuzz-XXXXXX"));
    static const std::filesystem::path path = [] {
        if (!dir.isValid())
            __builtin_trap(); // no working folder: no point fuzzing on
        return TextFiles::toPath(dir.path());
    }();
    return path;
}

// A plain write: the program's own whole-file write goes through a temporary file and a rename, which would make
// every input take several file-system round trips. The name is used as its bytes stand (names of stored files come
// from the input and need not be text).
inline std::filesystem::path writeFile(const std::filesystem::path& file, QByteArrayView bytes) {
    std::FILE* f = std::fopen(file.c_str(), "wb");
    const bool written = f && std::fwrite(bytes.data(), 1, size_t(bytes.size()), f) == size_t(bytes.size());
    if (!f || std::fclose(f) != 0 || !written)
        __builtin_trap(); // the harness itself failed: no point fuzzing on
    return file;
}

inline std::filesystem::path writeInput(const char* name, const uint8_t* data, size_t size) {
    return writeFile(folder() / name, QByteArrayView(data, qsizetype(size)));
}

// An empty folder of that name in the fuzz folder (what an earlier input left in it removed); an absolute path must
// lie inside the fuzz folder.
inline std::filesystem::path emptyFolder(const std::filesystem::path& relative) {
    const std::filesystem::path path = folder() / relative;
    const auto inside = path.lexically_relative(folder());
    if (inside.empty() || inside == "." || *inside.begin() == "..")
        __builtin_trap();
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
    std::filesystem::create_directories(path, ec);
    if (ec)
        __builtin_trap();
    return path;
}

// The whole file as bytes; empty when it cannot be read.
inline QByteArray fileBytes(const std::filesystem::path& file) {
    QByteArray bytes;
    if (std::FILE* f = std::fopen(file.c_str(), "rb")) {
        char buffer[65536];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
            bytes.append(buffer, qsizetype(n));
        std::fclose(f);
    }
    return bytes;
}

// A stated property of the code under test does not hold: a finding.
#define TRV_FUZZ_ASSERT(condition)                                                                                     \
    do {                                                                                                               \
        if (!(condition)) {                                                                                            \
            fprintf(stderr, "property failed: %s (%s:%d)\n", #condition, __FILE__, __LINE__);                          \
            __builtin_trap();                                                                                          \
        }                                                                                                              \
    } while (false)

} // namespace trv::fuzz
