#pragma once

#include "platform/Result.h"
#include "platform/TextCodec.h"

#include <QList>
#include <QString>

#include <filesystem>
#include <optional>

namespace trv {

/// Reading and writing one key of an INI file, as the Windows profile functions do.
namespace ProfileFile {

/// The key's value, or the default when the file, the section or the key is missing or the file cannot
/// be read. The value is never cut here: callers that keep a buffer size cut it themselves.
QString read(const std::filesystem::path& file, const QString& section, const QString& key,
             const QString& defaultValue);
/// The key's value, or nullopt when the file, the section or the key is missing or unreadable.
std::optional<QString> read(const std::filesystem::path& file, const QString& section, const QString& key);

/// The encoding a write leaves the file in: the one it is read in, Windows-1250 for a new (or unreadable) file.
TextEncoding encoding(const std::filesystem::path& file);

/// Writes one key: creates the file, the section and the key as needed and keeps every other line. A value the
/// file's encoding cannot hold is refused as IniDocument::save refuses it; the file stays as it was.
Status write(const std::filesystem::path& file, const QString& section, const QString& key, const QString& value);

/// One key of a write of several keys.
struct Entry {
    QString section, key, value;
};
/// Writes the keys, in their order, as one change of the file: either every key is written, or, when any of them
/// cannot be (a name or value the file cannot hold, the file unreadable, the disk full), none is and the file stays
/// as it was; the error names the file and the cause. A later key of the same name wins.
Status write(const std::filesystem::path& file, const QList<Entry>& entries);

} // namespace ProfileFile
} // namespace trv
