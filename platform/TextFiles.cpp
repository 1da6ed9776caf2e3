#include "platform/TextFiles.h"

#include "platform/FolderListing.h"
#include "platform/Progress.h"
#include "platform/SystemErrors.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <string>
#include <system_error>

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace trv::TextFiles {

namespace fs = std::filesystem;

namespace {

QString reasonOf(const std::error_code& ec) {
    return SystemErrors::describe(ec);
}

Status fileError(const QString& operation, const fs::path& file, const QString& reason) {
    return Status::fail(QStringLiteral("%1 %2: %3").arg(operation, toQString(file), reason));
}

const QString kCannotRead = QStringLiteral("Nelze číst soubor");
const QString kCannotSave = QStringLiteral("Nelze uložit soubor");

QString alreadyExists() {
    return QStringLiteral("soubor již existuje");
}

QString notFound() {
    return QStringLiteral("soubor neexistuje");
}

QString sourceNotFound() {
    return QStringLiteral("zdrojový soubor neexistuje");
}

QString isFolder() {
    return QStringLiteral("je to složka, ne soubor");
}

// Whether Qt's file classes, which take a name as text, open this very path. A name whose bytes are not valid in
// the system's encoding (written by another machine) decodes lossily and would open another file: such a path is
// opened by its own bytes instead.
bool qtOpens(const fs::path& file) {
#ifdef Q_OS_WIN
    Q_UNUSED(file);
    return true;
#else
    return toPath(toQString(file)) == file;
#endif
}

// Opens the file by its own bytes, whatever its name holds. Gives the reason of a failure.
std::optional<QString> openFile(QFile& f, const fs::path& file, QIODevice::OpenMode mode) {
#ifndef Q_OS_WIN
    if (!qtOpens(file)) {
        int flags = O_CLOEXEC;
        // As Qt opens by mode: read and write keeps what the file holds, write alone empties it unless it appends.
        if (mode & QIODevice::WriteOnly)
            flags |= ((mode & QIODevice::ReadOnly) ? O_RDWR : O_WRONLY) | O_CREAT |
                     ((mode & QIODevice::Append) ? O_APPEND : (mode & QIODevice::ReadOnly) ? 0 : O_TRUNC);
        else
            flags |= O_RDONLY;
        const int fd = ::open(file.c_str(), flags, 0666);
        if (fd < 0)
            return SystemErrors::describe(errno);
        if (!f.open(fd, mode, QFileDevice::AutoCloseHandle)) {
            ::close(fd);
            return SystemErrors::describe(f, 0);
        }
        return std::nullopt;
    }
#endif
    f.setFileName(toQString(file));
    errno = 0;
    if (!f.open(mode))
        return SystemErrors::describe(f, errno);
    return std::nullopt;
}

// The reason of a failed write. A write cut short (disk full, file too large) leaves no error on the
// device, so the system's errno is what tells why.
QString writeFailure(const QFileDevice& f, int savedErrno) {
    return SystemErrors::describe(f, savedErrno);
}

// Hands a file's bytes to `put` piece by piece; stops and gives false as soon as `put` gives false.
using Producer = std::function<bool(const ByteSink& put)>;

// Has the system write a file's bytes to the disk while the next ones are still made: the sync that ends a save
// then finds little left to write, rather than all of a file of hundreds of megabytes, through which the program
// would not answer. At most two steps of bytes wait unwritten at a time. A hint only: where the system cannot take
// it, the sync at the end writes them all as before.
class WriteBehind {
public:
    explicit WriteBehind(int fd) : m_fd(fd) {}
    void written(qint64 bytes) {
#ifdef Q_OS_LINUX
        m_written += bytes;
        if (m_fd < 0 || m_written - m_asked < kStep)
            return;
        // This step's bytes started on their way; the step before it waited for, its pages clean before more come.
        ::sync_file_range(m_fd, m_asked, m_written - m_asked, SYNC_FILE_RANGE_WRITE);
        if (m_asked > m_waited)
            ::sync_file_range(m_fd, m_waited, m_asked - m_waited,
                              SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER);
        m_waited = m_asked;
        m_asked = m_written;
#else
        Q_UNUSED(bytes);
#endif
    }

private:
    static constexpr qint64 kStep = qint64(2) << 20;
    int m_fd;
    qint64 m_written = 0; // bytes written so far
    qint64 m_asked = 0;   // the bytes before this are on their way to the disk
    qint64 m_waited = 0;  // the bytes before this are on the disk
};

// Writes every piece of the producer to the open file; the reason of the first failed write, or of a producer that
// gave up before its end (the file is then incomplete and must not replace the old one).
std::optional<QString> writePieces(QFileDevice& f, const Producer& produce) {
    std::optional<QString> failure;
    WriteBehind behind(f.handle());
    const bool whole = produce([&](QByteArrayView piece) {
        errno = 0;
        if (f.write(piece.data(), piece.size()) != piece.size()) {
            failure = writeFailure(f, errno);
            return false;
        }
        behind.written(piece.size());
        return true;
    });
    if (!whole && !failure)
        failure = QStringLiteral("text souboru nebyl vytvořen");
    return failure;
}

// Why a whole-file replace could not make its new file: the replace writes a new file beside the target and renames
// it over the old one, so a folder that takes no new file stops it even where the file itself could be written. Such
// a failure names the folder; a file that refuses writing itself, or a folder that does not exist, keeps `reason`.
QString newFileRefused(const fs::path& file, const QString& reason) {
    std::error_code ec;
    const fs::path folder = file.parent_path().empty() ? fs::current_path(ec) : file.parent_path();
    if (!fs::is_directory(folder, ec))
        return reason;
#ifndef Q_OS_WIN
    // As the user the program runs as: the file refuses its writer itself.
    if (fs::exists(file, ec) && ::faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) != 0)
        return SystemErrors::describe(errno);
#endif
    return QStringLiteral("do složky %1 nelze zapsat nový soubor, který uložení potřebuje: %2")
        .arg(toQString(folder), reason);
}

// replaceFile for a path that Qt cannot open by its text (a name in bytes not valid in the system's encoding):
// the same steps by the path's own bytes, a temporary file beside the target renamed over it when complete.
std::optional<QString> replaceByOwnBytes(const fs::path& file, const Producer& produce) {
    fs::path staged = file;
    staged += ".~trv" + std::to_string(QCoreApplication::applicationPid()) + ".tmp";
    std::error_code ec;
    {
        QFile f;
        if (const auto reason = openFile(f, staged, QIODevice::WriteOnly | QIODevice::Unbuffered))
            return newFileRefused(file, *reason);
        if (const auto reason = writePieces(f, produce)) {
            f.close();
            fs::remove(staged, ec);
            return reason;
        }
#ifndef Q_OS_WIN
        if (::fsync(f.handle()) != 0) {
            const QString reason = SystemErrors::describe(errno);
            f.close();
            fs::remove(staged, ec);
            return reason;
        }
#endif
    }
    fs::rename(staged, file, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(staged, ignored);
        return reasonOf(ec);
    }
    return std::nullopt;
}

// Writes to a temporary file beside the target, renamed over it only when complete, so that a failure
// at any point leaves the old file as it was. Gives the reason of a failure.
std::optional<QString> replaceFile(const fs::path& file, const Producer& produce) {
    std::error_code ec;
    if (fs::is_directory(file, ec))
        return isFolder();
    if (!qtOpens(file))
        return replaceByOwnBytes(file, produce);
    QSaveFile f(toQString(file));
    f.setDirectWriteFallback(false);
    // Unbuffered: a buffered write cut short is only half noticed at commit, which then renames a
    // truncated file over the old one and reports success.
    errno = 0;
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return newFileRefused(file, writeFailure(f, errno));
    if (const auto reason = writePieces(f, produce)) {
        f.cancelWriting();
        return reason;
    }
    errno = 0;
    if (!f.commit())
        return writeFailure(f, errno);
    return std::nullopt;
}

std::optional<QString> replaceFile(const fs::path& file, const QByteArray& bytes) {
    return replaceFile(file, [&bytes](const auto& put) { return put(QByteArrayView(bytes)); });
}

} // namespace

QString toQString(const fs::path& p) {
#ifdef Q_OS_WIN
    return QDir::toNativeSeparators(QString::fromStdWString(p.native()));
#else
    return QFile::decodeName(QByteArray::fromStdString(p.native()));
#endif
}

fs::path toPath(const QString& s) {
#ifdef Q_OS_WIN
    return fs::path(s.toStdWString());
#else
    return fs::path(QFile::encodeName(s).toStdString());
#endif
}

namespace {

// The path as the file system resolves it; as written, made absolute, when it cannot.
fs::path resolved(const fs::path& p) {
    std::error_code ec;
    fs::path canonical = fs::weakly_canonical(p, ec);
    if (!ec)
        return canonical;
    fs::path absolute = fs::absolute(p, ec);
    return (ec ? p : absolute).lexically_normal();
}

} // namespace

bool sameFile(const fs::path& a, const fs::path& b) {
    if (a.empty() || b.empty())
        return false;
    std::error_code ec;
    if (fs::equivalent(a, b, ec))
        return true;
    return resolved(a) == resolved(b);
}

bool exists(const fs::path& p) {
    std::error_code ec;
    return fs::exists(p, ec);
}

Status createFolder(const fs::path& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec)
        return fileError(QStringLiteral("Nelze vytvořit složku"), folder, reasonOf(ec));
    return Status::success();
}

namespace {

// Opens a file to read it; only files are read.
Status openToRead(QFile& f, const fs::path& file) {
    std::error_code ec;
    const fs::file_status st = fs::status(file, ec);
    if (fs::is_directory(st))
        return fileError(kCannotRead, file, isFolder());
    // Opening a FIFO waits for a writer that never comes, and a device never ends: only files are read.
    if (fs::exists(st) && !fs::is_regular_file(st))
        return fileError(kCannotRead, file, QStringLiteral("není to obyčejný soubor"));
    if (const auto reason = openFile(f, file, QIODevice::ReadOnly))
        return fileError(kCannotRead, file, *reason);
    return Status::success();
}

#ifndef Q_OS_WIN
// The whole file by the system's own calls, by its bytes: a search reads hundreds of thousands of small files, and
// each costs little more than the calls it needs. As openToRead, it looks at what the name is before opening it.
Result<QByteArray> readWhole(const fs::path& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            return fileError(kCannotRead, file, isFolder()).error();
        if (!S_ISREG(st.st_mode))
            return fileError(kCannotRead, file, QStringLiteral("není to obyčejný soubor")).error();
    }
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return fileError(kCannotRead, file, SystemErrors::describe(errno)).error();
    // One byte more than the size: the read that finds the end then needs no room of its own.
    QByteArray bytes(qsizetype(std::max<off_t>(st.st_size, 0)) + 1, Qt::Uninitialized);
    qsizetype have = 0;
    for (;;) {
        if (have == bytes.size())
            bytes.resize(bytes.size() * 2);
        const ssize_t got = ::read(fd, bytes.data() + have, size_t(bytes.size() - have));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            const int error = errno;
            ::close(fd);
            return fileError(kCannotRead, file, SystemErrors::describe(error)).error();
        }
        if (got == 0)
            break;
        have += got;
    }
    ::close(fd);
    bytes.resize(have);
    return bytes;
}
#endif

} // namespace

Result<QByteArray> readBytes(const fs::path& file, Progress* progress) {
#ifndef Q_OS_WIN
    if (progress == nullptr)
        return readWhole(file);
#endif
    if (progress == nullptr) {
        QFile f;
        if (const Status opened = openToRead(f, file); !opened.ok())
            return opened.error();
        errno = 0;
        QByteArray bytes = f.readAll();
        if (f.error() != QFileDevice::NoError)
            return fileError(kCannotRead, file, SystemErrors::describe(f, errno)).error();
        return bytes;
    }
    // A piece is read in a few milliseconds: the operator's cancel is heard before the next one.
    std::error_code ec;
    const qint64 size = qint64(fs::file_size(file, ec));
    QByteArray bytes;
    if (!ec)
        bytes.reserve(qsizetype(size));
    bool cancelled = false;
    const Status read = readPieces(file, qsizetype(1) << 20, [&](QByteArrayView piece) {
        bytes.append(piece);
        const qint64 done = bytes.size();
        cancelled = !progress->step(done, std::max(done, ec ? done : size));
        return !cancelled;
    });
    if (!read.ok())
        return read.error();
    if (cancelled)
        return Error{0, Progress::cancelledText()};
    return bytes;
}

Status readPieces(const fs::path& file, qsizetype pieceSize, const std::function<bool(QByteArrayView)>& piece) {
    QFile f;
    if (const Status opened = openToRead(f, file); !opened.ok())
        return opened;
    QByteArray buffer(pieceSize, Qt::Uninitialized);
    for (;;) {
        errno = 0;
        const qint64 got = f.read(buffer.data(), pieceSize);
        if (got < 0)
            return fileError(kCannotRead, file, SystemErrors::describe(f, errno));
        if (got == 0 || !piece(QByteArrayView(buffer.constData(), got)))
            return Status::success();
    }
}

Status writeBytes(const fs::path& file, const QByteArray& bytes) {
    if (const auto reason = replaceFile(file, bytes))
        return fileError(kCannotSave, file, *reason);
    return Status::success();
}

Status writeBytes(const fs::path& file, const std::function<bool(const ByteSink&)>& produce) {
    if (const auto reason = replaceFile(file, produce))
        return fileError(kCannotSave, file, *reason);
    return Status::success();
}

Result<DecodedText> readAll(const fs::path& file) {
    auto bytes = readBytes(file);
    if (!bytes.ok())
        return bytes.error();
    return decodeText(bytes.value());
}

Result<QStringList> readLines(const fs::path& file) {
    auto decoded = readAll(file);
    if (!decoded.ok())
        return decoded.error();
    const QString& text = decoded.value().text;
    QStringList lines;
    forEachLine(QStringView(text), [&](QStringView line) { lines.append(line.toString()); });
    return lines;
}

TextFormat formatOf(const fs::path& file) {
    std::error_code ec;
    if (!fs::exists(file, ec))
        return TextEncoding::Windows1250;
    const auto bytes = readBytes(file);
    return bytes.ok() ? trv::formatOf(findEncoding(bytes.value())) : TextFormat(TextEncoding::Windows1250);
}

Error cannotHold(const QString& operation, const fs::path& file, const QString& where, const QString& character,
                 TextEncoding enc) {
    return fileError(operation, file,
                     QStringLiteral("%1 obsahuje znak „%2“, který kódování souboru (%3) nemá.")
                         .arg(where, character, encodingName(enc)))
        .error();
}

QString boxRefusal(const QString& box, const QString& text, const fs::path& file, TextEncoding enc) {
    const std::optional<QString> character = firstUnencodable(text, enc);
    if (!character)
        return {};
    return QStringLiteral("%1 obsahuje znak „%2“, který soubor %3 (kódování %4) neumí uložit.")
        .arg(box, *character, toQString(file), encodingName(enc));
}

namespace {

Result<QByteArray> encodeAs(const QString& operation, const fs::path& file, const QString& text, TextFormat format,
                            bool atStart) {
    QByteArray bytes;
    TextEncoder encoder(atStart ? format : TextFormat(format.encoding));
    encoder.append(bytes, text);
    encoder.finish(bytes);
    if (const auto& character = encoder.lacking())
        return cannotHold(operation, file, QStringLiteral("text"), *character, format.encoding);
    // UTF-16 text starts with its byte-order mark, which belongs only at the start of the file.
    if (!atStart && (format.encoding == TextEncoding::Utf16LE || format.encoding == TextEncoding::Utf16BE))
        bytes.remove(0, 2);
    return bytes;
}

} // namespace

Result<QByteArray> encode(const fs::path& file, const QString& text, TextFormat format, bool atStart) {
    return encodeAs(kCannotSave, file, text, format, atStart);
}

Status writeAll(const fs::path& file, const QString& text, TextFormat format) {
    const Result<QByteArray> bytes = encode(file, text, format);
    if (!bytes.ok())
        return bytes.error();
    return writeBytes(file, bytes.value());
}

Status writeLines(const fs::path& file, const QStringList& lines, TextFormat format) {
    return writeLines(
        file,
        [&](const LineSink& line) {
            for (const QString& l : lines)
                line(l);
            return true;
        },
        format);
}

Status writeLines(const fs::path& file, const std::function<bool(const LineSink&)>& produceLines, TextFormat format) {
    // Encoded a piece at a time as it is written: a save of tens of thousands of lines never holds the whole
    // text, only a buffer of its bytes.
    constexpr qsizetype kPiece = 1 << 16;
    std::optional<Error> refused;
    const auto produce = [&](const std::function<bool(QByteArrayView)>& put) {
        TextEncoder encoder(format);
        QByteArray buffer;
        buffer.reserve(kPiece + 1024);
        static const QString lineEnd = QStringLiteral("\r\n");
        // UTF-16's byte-order mark is there even when there are no lines.
        encoder.append(buffer, QStringView());
        bool written = true; // once a piece fails, the rest of the lines are not encoded
        qint64 number = 0;
        const bool made = produceLines([&](QStringView line) {
            if (!written)
                return;
            ++number;
            encoder.append(buffer, line);
            encoder.append(buffer, lineEnd); // which settles a surrogate half that ended the line
            if (const auto& character = encoder.lacking()) {
                refused =
                    cannotHold(kCannotSave, file, QStringLiteral("řádek %1").arg(number), *character, format.encoding);
                written = false;
                return;
            }
            if (buffer.size() >= kPiece) {
                written = put(buffer);
                buffer.resize(0);
            }
        });
        if (!made || !written)
            return false;
        encoder.finish(buffer);
        return buffer.isEmpty() || put(buffer);
    };
    const auto reason = replaceFile(file, produce);
    if (refused)
        return *refused;
    if (reason)
        return fileError(kCannotSave, file, *reason);
    return Status::success();
}

Result<QByteArray> withLinesAdded(const fs::path& file, const QByteArray& bytes, const QString& lines) {
    const DecodedText decoded = decodeText(bytes);
    const bool empty = bytes.isEmpty();
    // A last line without its line end would have the first line added glued to it.
    const bool needsBreak = !decoded.text.isEmpty() && !decoded.text.endsWith(u'\n');
    const TextFormat format = empty ? TextFormat() : decoded.format;
    const Result<QByteArray> encoded = encode(file, needsBreak ? QStringLiteral("\r\n") + lines : lines, format, empty);
    if (!encoded.ok())
        return encoded;
    QByteArray out = bytes;
    if (format.trailingByte)
        out.chop(1);
    out += encoded.value();
    if (format.trailingByte)
        out += *format.trailingByte;
    return out;
}

std::optional<QString> openForAppending(QFile& f, const fs::path& file) {
    if (f.isOpen())
        f.close();
    // Not in append mode: a trailing byte is written over, and again after the text added.
    return openFile(f, file, QIODevice::ReadWrite | QIODevice::Unbuffered);
}

std::optional<QString> appendTo(QFile& f, const QByteArray& added, const TextFormat& format) {
    // A device that is no file (a pipe, /dev/full) takes the bytes where it stands.
    const bool file = !f.isSequential();
    const qint64 size = file ? f.size() : 0;
    const bool trailing = file && format.trailingByte && size > 0;
    const qint64 at = size - (trailing ? 1 : 0);
    QByteArray bytes = added;
    if (trailing)
        bytes.append(*format.trailingByte);
    errno = 0;
    if ((file && !f.seek(at)) || f.write(bytes) != bytes.size()) {
        const QString reason = writeFailure(f, errno);
        // No half line left behind for the next reader, and the trailing byte where it stood.
        if (file) {
            f.resize(at);
            if (trailing && f.seek(at))
                f.write(&*format.trailingByte, 1);
        }
        return reason;
    }
    return std::nullopt;
}

Status appendLine(const fs::path& file, const QString& line, TextFormat format) {
    const QString operation = QStringLiteral("Nelze připsat řádek do souboru");
    std::error_code ec;
    if (fs::is_directory(file, ec))
        return fileError(operation, file, isFolder());
    const bool existed = fs::exists(file, ec);
    const bool empty = !existed || fs::file_size(file, ec) == 0;
    // Checked before the file is opened: a refused line leaves no file behind.
    const Result<QByteArray> bytes = encodeAs(operation, file, line + QLatin1String("\r\n"), format, empty);
    if (!bytes.ok())
        return bytes.error();
    QFile f;
    if (const auto reason = openForAppending(f, file))
        return fileError(operation, file, *reason);
    if (const auto reason = appendTo(f, bytes.value(), format)) {
        // No empty file the append created.
        f.close();
        if (!existed)
            fs::remove(file, ec);
        return fileError(operation, file, *reason);
    }
    return Status::success();
}

Status copy(const fs::path& from, const fs::path& to, bool overwrite) {
    const QString operation = QStringLiteral("Nelze zkopírovat soubor %1 do").arg(toQString(from));
    std::error_code ec;
    if (!fs::is_regular_file(from, ec))
        return fileError(operation, to, fs::is_directory(from, ec) ? isFolder() : sourceNotFound());
    if (!overwrite && fs::exists(to, ec))
        return fileError(operation, to, alreadyExists());
    auto bytes = readBytes(from);
    if (!bytes.ok())
        return Status(bytes.error());
    if (const auto reason = replaceFile(to, bytes.value()))
        return fileError(operation, to, *reason);
    return Status::success();
}

Status move(const fs::path& from, const fs::path& to) {
    const QString operation = QStringLiteral("Nelze přesunout soubor %1 do").arg(toQString(from));
    std::error_code ec;
    if (!fs::exists(from, ec))
        return fileError(operation, to, sourceNotFound());
    // As on the original platform, a move never replaces an existing file.
    if (fs::exists(to, ec))
        return fileError(operation, to, alreadyExists());
    fs::rename(from, to, ec);
    if (!ec)
        return Status::success();
    if (ec != std::errc::cross_device_link)
        return fileError(operation, to, reasonOf(ec));
    // Another file system: copy whole, and delete the original only once the copy is complete.
    if (Status st = copy(from, to, false); !st.ok())
        return st;
    fs::remove(from, ec);
    if (ec)
        return fileError(QStringLiteral("Soubor byl zkopírován, ale nelze odstranit původní soubor"), from,
                         reasonOf(ec));
    return Status::success();
}

Status remove(const fs::path& file) {
    const QString operation = QStringLiteral("Nelze odstranit soubor");
    std::error_code ec;
    const auto st = fs::symlink_status(file, ec);
    if (st.type() == fs::file_type::not_found)
        return fileError(operation, file, notFound());
    if (st.type() == fs::file_type::directory)
        return fileError(operation, file, isFolder());
    if (!fs::remove(file, ec) || ec)
        return fileError(operation, file, ec ? reasonOf(ec) : notFound());
    return Status::success();
}

Result<std::vector<fs::path>> listFolder(const fs::path& folder, const QString& pattern) {
    return FolderListing::listPaths(folder, pattern);
}

std::optional<fs::path> findCaseInsensitive(const fs::path& folder, const QString& name) {
    std::error_code ec;
    const fs::path exact = folder / toPath(name);
    if (fs::exists(exact, ec))
        return exact;
    // The listing's order puts, of the names differing only in case, the same one first every time.
    auto matches = FolderListing::list(
        folder, QStringLiteral("*"),
        [&name](const QString& listed) { return QString::compare(listed, name, Qt::CaseInsensitive) == 0; },
        FolderListing::Kind::Any);
    if (!matches.ok() || matches.value().empty())
        return std::nullopt;
    return matches.value().front().path();
}

} // namespace trv::TextFiles
